#pragma once

#include "desktop/DesktopEntry.h"
#include "desktop/DesktopFileId.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The applications installed in the applications folders (DesktopFileId.h),
// one per desktop-file ID, the first folder's entry winning. Only the
// [Desktop Entry] group of each file is read, each file bounded as
// ReadDesktopEntry reads it; files that cannot be read are passed over.

// An application that can be started: its ID and file, and what the file says.
struct InstalledApplication {
    DesktopFile file;
    DesktopEntry entry;
};

// What a chooser shows of one application.
struct CatalogItem {
    std::string id;
    std::string path;
    std::string name;  // localised
    std::string icon;
    std::vector<std::string> categories;
    std::vector<std::string> mimeTypes;
};

// Whether the entry is an installed application: Type=Application, not
// Hidden, its TryExec (if any) found on `searchPath`, and something to start
// (an Exec line, or D-Bus activation). NoDisplay and OnlyShowIn do not matter
// here: such an application may still be a default handler.
[[nodiscard]] bool IsInstalledApplication(const DesktopEntry& entry, std::string_view searchPath);

// The installed application that the ID names (FindDesktopFile), if any.
[[nodiscard]] std::optional<InstalledApplication> FindInstalledApplication(std::string_view id,
                                                                           std::string_view searchPath);

// Every installed application, in the order of ListDesktopFiles (by folder,
// then by ID).
[[nodiscard]] std::vector<InstalledApplication> InstalledApplications(std::string_view searchPath);

// The applications a chooser offers, sorted by ID: the installed ones that
// have a Name, are not NoDisplay, and are shown on the current desktop
// (ShownIn, CurrentDesktops). TryExec is looked up on LaunchSearchPath().
[[nodiscard]] std::vector<CatalogItem> ListApplications();

// The same among `installed` (InstalledApplications), read by the caller.
[[nodiscard]] std::vector<CatalogItem> ListApplications(std::vector<InstalledApplication> installed);
