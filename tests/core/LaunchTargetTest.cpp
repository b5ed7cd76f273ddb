/*
 * Checks that LaunchTargets lists seven targets in a fixed order. For each it checks the button,
 * settings key, default path, edit and browse controls, URL scheme, and that the first category is
 * set.
 */
#include "DefaultPaths.h"
#include "core/LaunchTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each target's button, key, default path, dialog controls and URL scheme,
// in the canonical order.
TEST(LaunchTargetTest, CanonicalOrderTiesButtonKeyDefaultAndDialogRow)
{
    struct Row {
        std::string button, key, edit, browse, scheme;
    };
    // The rows follow the button order, not the numbers of the Edit controls. The first target has
    // no scheme.
    const std::vector<Row> expected = {
        {"TCPManB", "WinsockPath", "Edit1", "WinsockBrowse", ""},
        {"NetscapeB", "BrowserPath", "Edit5", "WWWBrowse", "http"},
        {"MailB", "MailPath", "Edit4", "MailBrowse", "mailto"},
        {"NewsXPressB", "NewsPath", "Edit3", "NewsBrowse", "news"},
        {"FTPB", "FTPPath", "Edit2", "FTPBrowse", "ftp"},
        {"TelnetB", "TelnetPath", "Edit7", "TelnetBrowse", "telnet"},
        {"GopherB", "GopherPath", "Edit6", "GopherBrowse", "gopher"},
    };
    const ToolbarSettings defaults;
    ASSERT_EQ(LaunchTargets().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LaunchTarget& target = LaunchTargets()[i];
        EXPECT_EQ(target.button, expected[i].button);
        EXPECT_EQ(target.key, expected[i].key);
        // `path` points to a member of ToolbarSettings. A default-constructed ToolbarSettings must
        // hold the default that ExpectedDefaultPaths gives for this button, and at() throws if the
        // button has no entry.
        EXPECT_EQ(defaults.*target.path, ExpectedDefaultPaths().at(target.button)) << target.key;
        EXPECT_EQ(target.edit, expected[i].edit);
        EXPECT_EQ(target.browse, expected[i].browse);
        EXPECT_EQ(target.scheme, expected[i].scheme);
        EXPECT_NE(target.categories[0], nullptr) << target.key;
    }
}

}  // namespace
