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

    // The target's subject on the desktop. The URL scheme whose handler is
    // the desktop's default application for it ("http"; empty: none), what
    // the user calls such an application ("web browser"), and the menu
    // categories of the Desktop Menu Specification that such applications
    // carry, most fitting first ("WebBrowser").
    const char* scheme;
    const char* noun;
    std::array<const char*, 2> categories;
};

// In the canonical order: Winsock, Browser, Mail, News, FTP, Telnet, Gopher.
[[nodiscard]] const std::array<LaunchTarget, 7>& LaunchTargets();
