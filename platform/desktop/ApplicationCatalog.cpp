/*
 * Finds installed desktop applications and turns them into a sorted catalog. Installed reads one
 * desktop file in the message locale and keeps it only when IsInstalledApplication accepts it.
 * FindInstalledApplication does this for one id; InstalledApplications does it for every listed
 * file, reading the locale once. ListApplications then drops entries without a name, marked not to
 * display, or not shown in the current desktops, and sorts the rest by id.
 */
#include "desktop/ApplicationCatalog.h"

#include "desktop/CurrentDesktop.h"
#include "system/ProgramSearch.h"

#include <algorithm>

namespace {

std::optional<InstalledApplication> Installed(DesktopFile file, const MessageLocale& locale,
                                              std::string_view searchPath)
{
    Outcome<DesktopEntry> entry = ReadDesktopEntry(file.path, locale);
    if (!entry || !IsInstalledApplication(*entry, searchPath))
        return std::nullopt;
    return InstalledApplication{std::move(file), std::move(*entry)};
}

}  // namespace

bool IsInstalledApplication(const DesktopEntry& entry, std::string_view searchPath)
{
    // A program can start from its command line or by D-Bus activation; an Exec key that is
    // present but empty counts as none.
    const bool startable = (entry.exec && !entry.exec->empty()) || entry.dbusActivatable;
    // TryExecFound runs last, only after the cheaper field checks have passed.
    return entry.type == "Application" && !entry.hidden && startable && TryExecFound(entry, searchPath);
}

std::optional<InstalledApplication> FindInstalledApplication(std::string_view id, std::string_view searchPath)
{
    Outcome<DesktopFile> file = FindDesktopFile(id);
    if (!file)
        return std::nullopt;
    return Installed(std::move(*file), MessageLocale::FromEnvironment(), searchPath);
}

std::vector<InstalledApplication> InstalledApplications(std::string_view searchPath)
{
    const MessageLocale locale = MessageLocale::FromEnvironment();
    std::vector<InstalledApplication> applications;
    // Each file is moved out of the list, since it is used once.
    for (DesktopFile& file : ListDesktopFiles()) {
        if (std::optional<InstalledApplication> application = Installed(std::move(file), locale, searchPath))
            applications.push_back(std::move(*application));
    }
    return applications;
}

std::vector<CatalogItem> ListApplications() { return ListApplications(InstalledApplications(LaunchSearchPath())); }

std::vector<CatalogItem> ListApplications(std::vector<InstalledApplication> installed)
{
    const std::vector<std::string> desktops = CurrentDesktops();
    std::vector<CatalogItem> items;
    for (InstalledApplication& application : installed) {
        DesktopEntry& entry = application.entry;
        if (entry.name.empty() || entry.noDisplay || !ShownIn(entry, desktops))
            continue;
        items.push_back({std::move(application.file.id), std::move(application.file.path), std::move(entry.name),
                         std::move(entry.icon), std::move(entry.categories), std::move(entry.mimeTypes)});
    }
    // Sorting by id makes the order independent of the order in which the files were listed.
    std::sort(items.begin(), items.end(), [](const CatalogItem& a, const CatalogItem& b) { return a.id < b.id; });
    return items;
}
