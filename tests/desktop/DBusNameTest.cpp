/*
 * Checks IsWellKnownBusName against a table of accepted and rejected names, including the length
 * bound, and checks that ObjectPathOf turns a name into a path with a leading slash, dots as
 * slashes and dashes as underscores.
 */
#include "desktop/DBusName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DBusNameTest, AnIdWithoutItsSuffixMustBeAWellKnownBusName)
{
    // Per the table, a name needs two or more non-empty elements, none beginning with a digit,
    // with no space or slash; a leading ':' makes it a unique name, which is refused, and 255
    // characters pass while 256 fail.
    const std::pair<std::string, bool> cases[] = {
        {"org.example.Mail", true},
        {"org.example.App-One", true},
        {"org.example._private9", true},
        {"a.b", true},
        {"org", false},               // one element
        {"org..example", false},      // an empty element
        {".org.example", false},
        {"org.example.", false},
        {"org.9example", false},      // an element starting with a digit
        {"org.exa mple", false},
        {"org/example.Mail", false},
        {":1.42", false},             // a unique name
        {"", false},
        {"a." + std::string(253, 'b'), true},   // 255 characters
        {"a." + std::string(254, 'b'), false},  // 256
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(IsWellKnownBusName(name), valid) << name;
}

TEST(DBusNameTest, TheObjectPathReplacesDotsAndDashes)
{
    EXPECT_EQ(ObjectPathOf("org.example.App-One"), "/org/example/App_One");
    EXPECT_EQ(ObjectPathOf("org.gnome.Nautilus"), "/org/gnome/Nautilus");
}

}  // namespace
