#include "core/SettingsFile.h"

#include "TestHome.h"
#include "core/SettingsWriteError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A SettingsFile lives for one occasion: each use here is one of its own.
SettingsFile File() { return SettingsFile("QUORVEL.INI"); }

// What ReadNumber gives for a value as the file holds it; quotes in the file
// let blanks reach the number parser.
std::int32_t NumberFor(const std::string& stored, std::int32_t defaultValue = 16)
{
    TestHome::WriteSettings("[General]\nPositionTop=" + stored + "\n");
    return File().ReadNumber("General", "PositionTop", defaultValue);
}

TEST(SettingsFileTest, ReadNumberTakesOnlyWholeNumbers)
{
    const struct {
        const char* stored;
        std::int32_t value;
    } cases[] = {
        {"0x7B", 123}, {"$7B", 123},   {"0X7b", 123},       {"-20", -20},        {"\" 5\"", 5},
        {"\"5 \"", 16}, {"12px", 16},  {"", 16},            {"2147483648", 16},  {"-0x10", 16},
        {"70000", 70000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFor(c.stored), c.value) << c.stored;

    TestHome::WriteSettings("[General]\nPositionLeft=1\n");
    EXPECT_EQ(File().ReadNumber("General", "PositionTop", 16), 16);
}

TEST(SettingsFileTest, ReadFlagIsTrueForAnyOtherNumberThanZero)
{
    const struct {
        const char* stored;
        std::optional<bool> value;  // nothing: the caller's default
    } cases[] = {
        {"1", true},   {"2", true},   {"-1", true}, {"0x1", true}, {"0x10", true},
        {"0", false},  {"$0", false}, {"true", {}}, {"yes", {}},   {"on", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        TestHome::WriteSettings("[General]\nStartWithWindows=" + std::string(c.stored) + "\n");
        for (const bool defaultValue : {false, true}) {
            EXPECT_EQ(File().ReadFlag("General", "StartWithWindows", defaultValue),
                      c.value.value_or(defaultValue))
                << c.stored << " with default " << defaultValue;
        }
    }
}

TEST(SettingsFileTest, TextsAreCutTo255)
{
    const std::string path300(300, 'p');
    TestHome::WriteSettings("[Paths]\nMailPath=" + path300 + "\nNewsPath=\n");
    EXPECT_EQ(File().ReadText("Paths", "MailPath", "x"), path300.substr(0, 255));
    EXPECT_EQ(File().ReadText("Paths", "NewsPath", "x"), "");
    EXPECT_EQ(File().ReadText("Paths", "FTPPath", path300), path300.substr(0, 255));

    // A cut that would split "é" leaves the whole character out.
    const std::string accented = std::string(254, 'a') + "\xC3\xA9";
    File().WriteText("Paths", "GopherPath", accented);
    EXPECT_EQ(File().ReadText("Paths", "GopherPath", ""), std::string(254, 'a'));

    File().WriteText("Paths", "TelnetPath", path300);
    EXPECT_NE(TestHome::ReadSettings().find("TelnetPath=" + path300.substr(0, 255) + "\n"),
              std::string::npos);
}

TEST(SettingsFileTest, WritesNumbersAndSwitchesAsText)
{
    File().WriteNumber("General", "PositionTop", -20);
    File().WriteNumber("General", "PositionLeft", 0);
    File().WriteFlag("General", "ShowHints", false);
    File().WriteFlag("General", "AlwaysOnTop", true);
    EXPECT_EQ(TestHome::ReadSettings(),
              "[General]\nPositionTop=-20\nPositionLeft=0\nShowHints=0\nAlwaysOnTop=1\n");
}

// The message names the bare file; the detail, for standard error, its full
// path and why the write failed.
TEST(SettingsFileTest, FailedWriteNamesTheBareFileAndTellsWhy)
{
    fs::create_directories(TestHome::SettingsPath());
    EXPECT_EQ(File().ReadText("Paths", "MailPath", "default"), "default");
    try {
        File().WriteText("Paths", "MailPath", "x");
        FAIL() << "the write did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to QUORVEL.INI");
        EXPECT_EQ(error.Path(), TestHome::SettingsPath());
        EXPECT_EQ(error.Reason(), "it is not a regular file");
        EXPECT_EQ(error.Detail(), TestHome::SettingsPath() + ": it is not a regular file");
    }
}

// An LF would start a line of its own; a CR is kept, also at the value's end.
TEST(SettingsFileTest, LineFeedsAreRefusedCarriageReturnsKept)
{
    const std::string before = "[Paths]\nMailPath=m\n";
    TestHome::WriteSettings(before);
    EXPECT_THROW(File().WriteText("Paths", "MailPath", "m\n[General]\nAlwaysOnTop=0"), SettingsWriteError);
    EXPECT_EQ(TestHome::ReadSettings(), before);

    for (const char* value : {"m\r", "a\rb", "\r"}) {
        File().WriteText("Paths", "MailPath", value);
        EXPECT_EQ(File().ReadText("Paths", "MailPath", "x"), value);
    }
}

// One occasion reads the file once: what others change while it reads is not
// seen, its own writes are.
TEST(SettingsFileTest, ReadsTheFileOnceUntilItsNextWrite)
{
    TestHome::WriteSettings("[General]\nShowHints=0\n");
    const SettingsFile file("QUORVEL.INI");
    EXPECT_FALSE(file.ReadFlag("General", "ShowHints", true));
    TestHome::WriteSettings("[General]\nShowHints=1\nAlwaysOnTop=0\n");
    EXPECT_FALSE(file.ReadFlag("General", "ShowHints", true));
    EXPECT_TRUE(file.ReadFlag("General", "AlwaysOnTop", true));

    file.WriteNumber("General", "PositionTop", 7);
    EXPECT_EQ(file.ReadNumber("General", "PositionTop", 16), 7);
    EXPECT_TRUE(file.ReadFlag("General", "ShowHints", false));
    EXPECT_FALSE(file.ReadFlag("General", "AlwaysOnTop", true));

    file.WriteTogether({{"General", "PositionTop", "8"}});
    EXPECT_EQ(file.ReadNumber("General", "PositionTop", 16), 8);
}

}  // namespace
