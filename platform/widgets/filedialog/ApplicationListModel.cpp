/*
 * Builds a two-column table of installed applications to choose from, showing each name and
 * menu-entry ID in rank order. The constructor ranks the catalog once: the default handler of the
 * given URL scheme first, then applications by the first listed category they carry, then the
 * rest, with each group sorted by name. Icons are looked up only when a view first asks for a
 * row's decoration, and are then kept.
 */
#include "widgets/filedialog/ApplicationListModel.h"

#include "desktop/ApplicationCatalog.h"
#include "desktop/MimeApps.h"
#include "system/ProgramSearch.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <string>

namespace {

// An application with its place in the order.
struct Ranked {
    CatalogItem item;
    // The rank group from GroupOf; lower sorts first.
    qsizetype group;
    QCollatorSortKey key;
};

std::optional<std::string> DefaultApplication(const QString& scheme, const std::vector<InstalledApplication>& installed)
{
    // No scheme, no default.
    if (scheme.isEmpty())
        return std::nullopt;
    return DefaultApplicationFor("x-scheme-handler/" + scheme.toStdString(), installed);
}

// 0 for the default application, 1 + i for one in categories[i] (the first
// that it carries), after those the rest.
qsizetype GroupOf(const CatalogItem& item, const std::optional<std::string>& defaultId,
                  const std::vector<std::string>& categories)
{
    if (defaultId && item.id == *defaultId)
        return 0;
    const auto carried = [&](const std::string& category) {
        return std::find(item.categories.begin(), item.categories.end(), category) != item.categories.end();
    };
    const auto first = std::find_if(categories.begin(), categories.end(), carried);
    // When no category matches, first is the end and the group is 1 + categories.size(), after
    // every category. With categories WebBrowser, Network, an item carrying only Network gets 2
    // and one carrying neither gets 3.
    return 1 + (first - categories.begin());
}

std::vector<Ranked> RankedApplications(const QString& scheme, const QStringList& categories)
{
    // Read once, for the default and the list.
    std::vector<InstalledApplication> installed = InstalledApplications(LaunchSearchPath());
    const std::optional<std::string> defaultId = DefaultApplication(scheme, installed);
    std::vector<std::string> wanted;
    for (const QString& category : categories)
        wanted.push_back(category.toStdString());
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode compares digit runs by value, so a name with 2 goes before one with 10.
    collator.setNumericMode(true);
    std::vector<Ranked> ranked;
    // The installed list is moved in and not used after this.
    for (CatalogItem& item : ListApplications(std::move(installed))) {
        const qsizetype group = GroupOf(item, defaultId, wanted);
        // Folded first: a collator for the C locale would keep the case.
        QCollatorSortKey key = collator.sortKey(QString::fromUtf8(item.name).toCaseFolded());
        ranked.push_back({std::move(item), group, std::move(key)});
    }
    // The catalog comes sorted by ID, which a stable sort keeps for equal names.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.group != b.group)
            return a.group < b.group;
        // Within a group, the case-folded collation key decides.
        return a.key.compare(b.key) < 0;
    });
    return ranked;
}

bool EndsWithImageSuffix(const QString& name)
{
    for (const char* suffix : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QIcon LookUpIcon(const QString& icon, const QIcon& generic)
{
    if (icon.isEmpty())
        return generic;
    // An absolute path counts only if it names an existing file; otherwise the generic icon is
    // used.
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? QIcon(icon) : generic;
    // Some entries name their icon with the picture's suffix, which a theme's
    // icon names never carry.
    return QIcon::fromTheme(EndsWithImageSuffix(icon) ? icon.left(icon.size() - 4) : icon, generic);
}

}  // namespace

ApplicationListModel::ApplicationListModel(const QString& scheme, const QStringList& categories, QObject* parent)
    : QAbstractTableModel(parent)
{
    for (Ranked& ranked : RankedApplications(scheme, categories)) {
        // Only the first ranked row decides, and it is in group 0 only when it is the default
        // application.
        if (rows_.empty())
            firstIsDefault_ = ranked.group == 0;
        rows_.push_back({QString::fromUtf8(ranked.item.id), QString::fromUtf8(ranked.item.name),
                         QFile::decodeName(ranked.item.icon.c_str())});
    }
    // One empty slot per row, filled later by IconOf.
    icons_.resize(rows_.size());
}

ApplicationListModel::~ApplicationListModel() = default;

int ApplicationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ApplicationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and ones outside this model's range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The name column shows the name and the other column the ID; the tool tip repeats the
        // cell.
        return index.column() == NameColumn ? row.name : row.id;
    case Qt::DecorationRole:
        // Only the name column carries an icon.
        return index.column() == NameColumn ? QVariant(IconOf(index.row())) : QVariant();
    default:
        return {};
    }
}

QVariant ApplicationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == NameColumn ? tr("Name") : tr("Menu entry");
}

QString ApplicationListModel::Id(int row) const
{
    // Out of range, including -1, gives an empty string.
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].id : QString();
}

const QIcon& ApplicationListModel::IconOf(int row) const
{
    // The row is not checked here; data passes only valid rows.
    std::optional<QIcon>& icon = icons_[static_cast<std::size_t>(row)];
    if (!icon)
        icon = LookUpIcon(rows_[static_cast<std::size_t>(row)].icon, GenericIcon());
    return *icon;
}

const QIcon& ApplicationListModel::GenericIcon() const
{
    if (!generic_) {
        QIcon window;
        for (const char* size : {"16", "32"})
            window.addFile(QStringLiteral(":/icon/application-%1.png").arg(QLatin1String(size)));
        // The theme's executable icon, or else the two built-in pictures; built once and shared by
        // every row without its own icon.
        generic_ = QIcon::fromTheme(QStringLiteral("application-x-executable"), window);
    }
    return *generic_;
}
