#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class QFileSystemModel;

// The file list of the open-file dialog. It lists the folders and the files
// that match the dialog's selected name filter and, while that filter names a
// program ending (*.exe, *.com, *.bat, *.pif), every file the user may execute
// as well: programs on this system carry no ending, only an execute bit.
//
// The source must be the dialog's QFileSystemModel. Taking it, this model makes
// the source keep the files that do not match the name filter (as disabled
// rows) and drops here those it does not list. Sorting is the source's own
// (folders first, sizes as numbers), so the rows keep the source's order.
class ExecutableFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ExecutableFilterModel(QObject* parent);

    void setSourceModel(QAbstractItemModel* source) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Whether a dialog whose name filter holds these patterns also lists the
    // executable files.
    [[nodiscard]] static bool ListsExecutables(const QStringList& patterns);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // Listed only because it is executable: a file that does not match the
    // name filter, under a filter that lists programs.
    bool IsAddedProgram(const QModelIndex& sourceIndex) const;

    QFileSystemModel* files_ = nullptr;
};
