#pragma once

#include "desktop/MessageLocale.h"
#include "desktop/Outcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One desktop entry (a .desktop file): the keys of its [Desktop Entry] group
// that a launcher and a chooser need. The file is outside input: it is read
// only when it is a regular file of at most MaxDesktopEntryBytes (a FIFO or a
// device is refused before it is opened), and only its first group is parsed.

inline constexpr std::size_t MaxDesktopEntryBytes = 1 << 20;

struct DesktopEntry {
    std::string location;  // the file it was read from, as given

    std::string type;                        // Type; "" when absent
    std::string name;                        // Name, localised; "" when absent
    std::optional<std::string> genericName;  // GenericName, localised
    std::string icon;                        // Icon, localised; "" when absent

    // String values have their escapes undone; Exec keeps its own quoting
    // and field codes for ExecLine.
    std::optional<std::string> exec;
    std::optional<std::string> tryExec;
    std::optional<std::string> path;  // the working directory
    std::string url;                  // URL, for Type=Link

    bool terminal = false;
    std::optional<bool> startupNotify;  // absent, true or false
    std::string startupWmClass;
    bool dbusActivatable = false;
    bool hidden = false;
    bool noDisplay = false;

    std::optional<std::vector<std::string>> onlyShowIn;  // present, even empty, hides by default
    std::vector<std::string> notShowIn;
    std::vector<std::string> categories;
    std::vector<std::string> mimeTypes;
};

// Reads the entry at `file` (ReadOutsideFile). A failure says why: "the menu
// entry does not exist", "the menu entry is not a regular file", "the menu
// entry is larger than 1 MiB", "the menu entry cannot be read: permission
// denied", "the menu entry has no [Desktop Entry] group first".
[[nodiscard]] Outcome<DesktopEntry> ReadDesktopEntry(const std::string& file,
                                                     const MessageLocale& locale = MessageLocale::FromEnvironment());

// The same for text already in memory; `location` becomes the entry's.
[[nodiscard]] Outcome<DesktopEntry> ParseDesktopEntry(std::string text, std::string location,
                                                      const MessageLocale& locale);

// Whether TryExec, when present, names an installed program: an absolute
// name that is an executable file, or a name found on the absolute folders of
// `searchPath`. An entry without TryExec, or with an empty one, passes.
[[nodiscard]] bool TryExecFound(const DesktopEntry& entry, std::string_view searchPath);

// Whether the entry is to be shown on the desktops named in `desktops` (the
// components of $XDG_CURRENT_DESKTOP, in order): the first of them listed in
// OnlyShowIn shows it, in NotShowIn hides it; when none is listed, it is
// shown unless OnlyShowIn is present.
[[nodiscard]] bool ShownIn(const DesktopEntry& entry, const std::vector<std::string>& desktops);

