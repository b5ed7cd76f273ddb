/*
 * Checks that DirectoryOfPath keeps the text before the last backslash or colon; a forward slash
 * never counts, and a path with neither gives an empty string.
 */
#include "launch/DirectoryOfPath.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectoryOfPathTest, DropsTheLastSeparatorAndWhatFollows)
{
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"c:\\www\\netscape.exe", "c:\\www"},
        {"c:\\foo.exe", "c:"},
        {"c:foo.exe", "c"},
        {"c:\\www\\", "c:\\www"},
        {"\\foo.exe", ""},
        {"foo.exe", ""},
        {"", ""},
        {"c:/www/ftp.exe", "c"},
        {"/usr/bin/xterm", ""},
        {"a\\b:c/d", "a\\b"},
    };
    // For example "c:/www/ftp.exe" gives "c": the colon is the last backslash or colon.
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
}

}  // namespace
