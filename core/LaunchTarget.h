#pragma once

#include "core/ToolbarSettings.h"

#include <array>
#include <string>

// One of the seven launchable programs. The table ties together a toolbar
// button, a path field of ToolbarSettings (whose default is the target's
// default path), a dialog edit and a browse button; the windows find their
// controls by these object names.
struct LaunchTarget {
    const char* name;         // accessible name and tooltip, e.g. "WWW Browser"
    const char* button;       // toolbar button, e.g. "NetscapeB"
    std::string ToolbarSettings::*path;
    const char* key;          // key in the "Paths" section
    const char* edit;         // dialog edit, e.g. "Edit5"
    const char* browse;       // dialog browse button, e.g. "WWWBrowse"
};

// In the canonical order: Winsock, Browser, Mail, News, FTP, Telnet, Gopher.
[[nodiscard]] const std::array<LaunchTarget, 7>& LaunchTargets();
