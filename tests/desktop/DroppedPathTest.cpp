/*
 * Tests DroppedPath, which takes a dropped list of URIs and returns the value to keep for the
 * first usable item, or nothing. A file URI naming a menu entry inside an applications folder
 * gives that entry's desktop-file ID; any other file URI gives its local path, and another URL is
 * kept whole. The second argument bounds the length of the returned value.
 */
#include "desktop/DroppedPath.h"

#include "EntryFiles.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using EntryFiles::SystemApplications;
using EntryFiles::UserApplications;

// The path is not percent-encoded, so callers pass only paths that need no encoding.
std::string FileUri(const std::string& path) { return "file://" + path; }

TEST(DroppedPathTest, AMenuEntryInAnApplicationsFolderGivesItsIdAnythingElseItself)
{
    const std::string elsewhere = TestHome::Root() + "/elsewhere";
    const struct {
        std::string list;
        std::optional<std::string> path;
    } cases[] = {
        {FileUri(UserApplications() + "/org.example.Mail.desktop") + "\r\n", "org.example.Mail.desktop"},
        {FileUri(SystemApplications(1) + "/vendor/app.desktop") + "\r\n", "vendor-app.desktop"},
        {FileUri(elsewhere + "/org.example.Mail.desktop") + "\r\n", elsewhere + "/org.example.Mail.desktop"},
        {FileUri(UserApplications() + "/notes.txt") + "\r\n", UserApplications() + "/notes.txt"},
        {FileUri(UserApplications()) + "\r\n", UserApplications()},  // a folder
        {"file:///usr/bin/mutt\r\n", "/usr/bin/mutt"},
        {"https://www.example.org/\r\n", "https://www.example.org/"},
        // The first item that gives a path counts.
        {"# from a menu\r\nfile:///opt/%00\r\nrelative\r\nfile:///usr/bin/a\r\nfile:///usr/bin/b\r\n", "/usr/bin/a"},
        {"file:///opt/%2F\r\nfile:///opt/%0A\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DroppedPath(c.list, 255), c.path) << c.list;
}

// The settings keep 255 bytes of a path: a longer one is passed over, not cut,
// while a menu entry deep in its folder keeps its short ID.
TEST(DroppedPathTest, APathLongerThanTheLimitIsPassedOver)
{
    // One slash plus 254 bytes gives exactly 255.
    const std::string fits = "/" + std::string(254, 'p');
    // The 20-byte prefix plus 235 bytes gives exactly 255, so one more byte must be refused.
    const std::string url = "https://example.org/" + std::string(235, 'u');
    const std::string deepEntry = UserApplications() + "/" + std::string(230, 'd') + "/mail.desktop";
    ASSERT_GT(deepEntry.size(), 255u);
    const struct {
        std::string list;
        std::optional<std::string> path;
    } cases[] = {
        {FileUri(fits), fits},
        {FileUri(fits + "q") + "\nfile:///usr/bin/b\n", "/usr/bin/b"},
        {url, url},
        {url + "v", std::nullopt},
        {FileUri(deepEntry), std::string(230, 'd') + "-mail.desktop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DroppedPath(c.list, 255), c.path) << c.list.size();
}

}  // namespace
