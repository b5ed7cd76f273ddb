/*
 * Holds the table of the seven launch targets. It is built once, on the first call, as a
 * function-local static and is returned by reference, so every caller sees the same rows in the
 * same order. Each row ties a button, a settings field and its key, dialog controls, and the
 * target's desktop subject together.
 */
#include "core/LaunchTarget.h"

const std::array<LaunchTarget, 7>& LaunchTargets()
{
    // Row order is the canonical order; loops over this table read and write paths in it. A
    // nullptr second category means the target has only one.
    static const std::array<LaunchTarget, 7> targets{{
        {"Winsock", "TCPManB", &ToolbarSettings::WinsockPath, "WinsockPath", "Edit1", "WinsockBrowse",
         "", "network program", {"Dialup", "Network"}},
        {"WWW Browser", "NetscapeB", &ToolbarSettings::BrowserPath, "BrowserPath", "Edit5", "WWWBrowse",
         "http", "web browser", {"WebBrowser", nullptr}},
        {"Mail", "MailB", &ToolbarSettings::MailPath, "MailPath", "Edit4", "MailBrowse",
         "mailto", "mail program", {"Email", nullptr}},
        {"News", "NewsXPressB", &ToolbarSettings::NewsPath, "NewsPath", "Edit3", "NewsBrowse",
         "news", "news reader", {"News", "Feed"}},
        {"FTP", "FTPB", &ToolbarSettings::FTPPath, "FTPPath", "Edit2", "FTPBrowse",
         "ftp", "FTP program", {"FileTransfer", nullptr}},
        {"Telnet", "TelnetB", &ToolbarSettings::TelnetPath, "TelnetPath", "Edit7", "TelnetBrowse",
         "telnet", "Telnet program", {"RemoteAccess", "TerminalEmulator"}},
        // Gopher has no menu category of its own; a web browser is the nearest.
        {"Gopher", "GopherB", &ToolbarSettings::GopherPath, "GopherPath", "Edit6", "GopherBrowse",
         "gopher", "Gopher client", {"WebBrowser", nullptr}},
    }};
    return targets;
}
