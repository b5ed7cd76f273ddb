#include "widgets/filedialog/ExecutableFilterModel.h"

#include <QFileSystemModel>

namespace {

// The endings by which the filter texts name programs.
const QStringList ProgramPatterns = {QStringLiteral("*.exe"), QStringLiteral("*.com"),
                                     QStringLiteral("*.bat"), QStringLiteral("*.pif")};

}  // namespace

ExecutableFilterModel::ExecutableFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void ExecutableFilterModel::setSourceModel(QAbstractItemModel* source)
{
    files_ = qobject_cast<QFileSystemModel*>(source);
    // The rows the name filter rejects stay in the source, disabled, so that
    // the executable ones among them can be listed here.
    if (files_)
        files_->setNameFilterDisables(true);
    QSortFilterProxyModel::setSourceModel(source);
}

bool ExecutableFilterModel::ListsExecutables(const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (ProgramPatterns.contains(pattern.trimmed(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ExecutableFilterModel::IsAddedProgram(const QModelIndex& sourceIndex) const
{
    if (!files_ || files_->flags(sourceIndex).testFlag(Qt::ItemIsEnabled))
        return false;  // listed anyway: a folder, or a match of the name filter
    if (!ListsExecutables(files_->nameFilters()))
        return false;
    const QFileInfo info = files_->fileInfo(sourceIndex);
    return info.isFile() && info.isExecutable();
}

bool ExecutableFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!files_)
        return true;
    const QModelIndex index = files_->index(sourceRow, 0, sourceParent);
    return files_->isDir(index) || files_->flags(index).testFlag(Qt::ItemIsEnabled) ||
           IsAddedProgram(index);
}

Qt::ItemFlags ExecutableFilterModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    return IsAddedProgram(mapToSource(index)) ? flags | Qt::ItemIsEnabled : flags;
}

void ExecutableFilterModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
}
