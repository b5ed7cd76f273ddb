#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The installed applications as the open-file dialog lists them for a
// subject: every application a menu would show (ListApplications: one per
// desktop-file ID, Type=Application, not Hidden or NoDisplay, shown on the
// current desktop, its TryExec found), in this order:
//
//   1. the desktop's default application for the subject's URL scheme
//      (x-scheme-handler/<scheme>, MimeApps.h), when it is listed;
//   2. the applications in the subject's menu categories, those of the first
//      category before those of the second;
//   3. the rest;
//
// each group by name in the user's language and collation (case and digits
// compared as a reader would), then by ID. The list is read once, when the
// model is made.
//
// Two columns: the name (the localised Name, with the application's icon)
// and the menu entry (its desktop-file ID). Icons are looked up only when a
// view asks for one, that is for the rows it paints, and kept: an absolute
// Icon is that file, another is a name in the icon theme (QIcon::fromTheme;
// a trailing .png, .svg or .xpm is dropped); an entry without an icon, or
// whose icon is not found, gets the generic application icon: the theme's
// application-x-executable, else the program's own small window.
class ApplicationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, IdColumn, ColumnCount };

    // `scheme` may be empty (no default application); `categories` most
    // fitting first.
    ApplicationListModel(const QString& scheme, const QStringList& categories, QObject* parent);
    ~ApplicationListModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The desktop-file ID on `row`.
    [[nodiscard]] QString Id(int row) const;
    // Whether the first row is the desktop's default application.
    [[nodiscard]] bool FirstIsDefault() const { return firstIsDefault_; }

private:
    struct Row {
        QString id;
        QString name;
        QString icon;
    };

    [[nodiscard]] const QIcon& IconOf(int row) const;
    [[nodiscard]] const QIcon& GenericIcon() const;

    std::vector<Row> rows_;
    bool firstIsDefault_ = false;
    mutable std::vector<std::optional<QIcon>> icons_;
    mutable std::optional<QIcon> generic_;
};
