#include "core/LaunchTarget.h"

const std::array<LaunchTarget, 7>& LaunchTargets()
{
    static const std::array<LaunchTarget, 7> targets{{
        {"Winsock", "TCPManB", &ToolbarSettings::WinsockPath, "WinsockPath", "Edit1", "WinsockBrowse"},
        {"WWW Browser", "NetscapeB", &ToolbarSettings::BrowserPath, "BrowserPath", "Edit5", "WWWBrowse"},
        {"Mail", "MailB", &ToolbarSettings::MailPath, "MailPath", "Edit4", "MailBrowse"},
        {"News", "NewsXPressB", &ToolbarSettings::NewsPath, "NewsPath", "Edit3", "NewsBrowse"},
        {"FTP", "FTPB", &ToolbarSettings::FTPPath, "FTPPath", "Edit2", "FTPBrowse"},
        {"Telnet", "TelnetB", &ToolbarSettings::TelnetPath, "TelnetPath", "Edit7", "TelnetBrowse"},
        {"Gopher", "GopherB", &ToolbarSettings::GopherPath, "GopherPath", "Edit6", "GopherBrowse"},
    }};
    return targets;
}
