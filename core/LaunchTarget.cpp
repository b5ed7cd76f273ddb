#include "LaunchTarget.h"

const std::array<LaunchTarget, 7>& LaunchTargets()
{
    static const std::array<LaunchTarget, 7> targets{{
        {"Winsock", "TCPManB", &ToolbarSettings::WinsockPath, "WinsockPath", "c:\\www\\tcpman.exe",
         "Edit1", "WinsockBrowse", 210, 1},
        {"WWW Browser", "NetscapeB", &ToolbarSettings::BrowserPath, "BrowserPath",
         "c:\\www\\netscape.exe", "Edit5", "WWWBrowse", 0, 3},
        {"Mail", "MailB", &ToolbarSettings::MailPath, "MailPath", "c:\\www\\weudora.exe", "Edit4",
         "MailBrowse", 35, 4},
        {"News", "NewsXPressB", &ToolbarSettings::NewsPath, "NewsPath", "c:\\www\\newsxprs.exe",
         "Edit3", "NewsBrowse", 70, 5},
        {"FTP", "FTPB", &ToolbarSettings::FTPPath, "FTPPath", "c:\\www\\ftp.exe", "Edit2",
         "FTPBrowse", 105, 6},
        {"Telnet", "TelnetB", &ToolbarSettings::TelnetPath, "TelnetPath", "c:\\www\\telnet.exe",
         "Edit7", "TelnetBrowse", 140, 7},
        {"Gopher", "GopherB", &ToolbarSettings::GopherPath, "GopherPath", "c:\\www\\gopher.exe",
         "Edit6", "GopherBrowse", 175, 2},
    }};
    return targets;
}

const std::array<const LaunchTarget*, 7>& LaunchTargetsInTestOrder()
{
    static const std::array<const LaunchTarget*, 7> order = [] {
        std::array<const LaunchTarget*, 7> sorted{};
        for (const LaunchTarget& target : LaunchTargets())
            sorted[static_cast<std::size_t>(target.testOrder - 1)] = &target;
        return sorted;
    }();
    return order;
}
