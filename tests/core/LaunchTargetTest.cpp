#include "LaunchTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LaunchTargetTest, CanonicalOrderMatchesTheSettings)
{
    const ToolbarSettings defaults;
    std::vector<std::string> buttons;
    for (const LaunchTarget& target : LaunchTargets()) {
        buttons.push_back(target.button);
        EXPECT_EQ(defaults.*target.path, target.defaultPath) << target.key;
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"TCPManB", "NetscapeB", "MailB", "NewsXPressB",
                                                 "FTPB", "TelnetB", "GopherB"}));
    EXPECT_EQ(LaunchTargets()[0].path, &ToolbarSettings::WinsockPath);
    EXPECT_EQ(LaunchTargets()[6].path, &ToolbarSettings::GopherPath);
}

TEST(LaunchTargetTest, TestOrderStartsWithWinsockThenGopher)
{
    std::vector<std::string> buttons;
    for (const LaunchTarget* target : LaunchTargetsInTestOrder())
        buttons.push_back(target->button);
    EXPECT_EQ(buttons, (std::vector<std::string>{"TCPManB", "GopherB", "NetscapeB", "MailB",
                                                 "NewsXPressB", "FTPB", "TelnetB"}));
}

TEST(LaunchTargetTest, ToolbarPlacesBrowserFirstAndWinsockLast)
{
    std::vector<std::string> byPlace(7);
    for (const LaunchTarget& target : LaunchTargets())
        byPlace.at(static_cast<std::size_t>(target.left / 35)) = target.name;
    EXPECT_EQ(byPlace, (std::vector<std::string>{"WWW Browser", "Mail", "News", "FTP", "Telnet",
                                                 "Gopher", "Winsock"}));
}

}  // namespace
