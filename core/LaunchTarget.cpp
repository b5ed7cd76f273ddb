#include "core/LaunchTarget.h"

const std::array<LaunchTarget, 7>& LaunchTargets()
{
    static const std::array<LaunchTarget, 7> targets{{
        {"Winsock", "TCPManB", &ToolbarSettings::WinsockPath, "WinsockPath", "Edit1", "WinsockBrowse", 1},
        {"WWW Browser", "NetscapeB", &ToolbarSettings::BrowserPath, "BrowserPath", "Edit5", "WWWBrowse", 3},
        {"Mail", "MailB", &ToolbarSettings::MailPath, "MailPath", "Edit4", "MailBrowse", 4},
        {"News", "NewsXPressB", &ToolbarSettings::NewsPath, "NewsPath", "Edit3", "NewsBrowse", 5},
        {"FTP", "FTPB", &ToolbarSettings::FTPPath, "FTPPath", "Edit2", "FTPBrowse", 6},
        {"Telnet", "TelnetB", &ToolbarSettings::TelnetPath, "TelnetPath", "Edit7", "TelnetBrowse", 7},
        {"Gopher", "GopherB", &ToolbarSettings::GopherPath, "GopherPath", "Edit6", "GopherBrowse", 2},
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
