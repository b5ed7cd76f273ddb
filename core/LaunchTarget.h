#pragma once

#include "ToolbarSettings.h"

#include <array>
#include <string>

// One of the seven launchable programs. The table ties together a toolbar
// button, a path field of ToolbarSettings, a dialog edit and a browse button.
struct LaunchTarget {
    const char* name;         // accessible name and tooltip, e.g. "WWW Browser"
    const char* button;       // toolbar button, e.g. "NetscapeB"
    std::string ToolbarSettings::*path;
    const char* key;          // key in the "Paths" section
    const char* defaultPath;
    const char* edit;         // dialog edit, e.g. "Edit5"
    const char* browse;       // dialog browse button, e.g. "WWWBrowse"
    int left;                 // left edge on the toolbar, in pixels
    int testOrder;            // place in ButtonClick's comparison order, from 1
};

// In the canonical order: Winsock, Browser, Mail, News, FTP, Telnet, Gopher.
const std::array<LaunchTarget, 7>& LaunchTargets();

// The targets in ButtonClick's comparison order: TCPManB, GopherB, NetscapeB,
// MailB, NewsXPressB, FTPB, TelnetB.
const std::array<const LaunchTarget*, 7>& LaunchTargetsInTestOrder();
