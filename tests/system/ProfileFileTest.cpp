#include "ProfileFile.h"

#include "ScratchMount.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Name = "QUORVEL.INI";

std::string Read(const char* section, const char* key)
{
    return GetPrivateProfileString(section, key, "default", Name);
}

TEST(ProfileFileTest, BareNameLivesInTheConfigHome)
{
    const std::string home = TestHome::Root() + "/home";
    struct Case {
        const char* configHome;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"/somewhere/cfg", "/somewhere/cfg/quorvel/QUORVEL.INI"},
        {nullptr, home + "/.config/quorvel/QUORVEL.INI"},
        {"", home + "/.config/quorvel/QUORVEL.INI"},
        {"relative/cfg", home + "/.config/quorvel/QUORVEL.INI"},
    };
    for (const Case& c : cases) {
        if (c.configHome)
            setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(ProfileFilePath(Name), c.expected) << (c.configHome ? c.configHome : "(unset)");
    }
}

TEST(ProfileFileTest, FirstWriteMakesThePrivateDirectory)
{
    unsetenv("XDG_CONFIG_HOME");
    const std::string directory = TestHome::Root() + "/home/.config/quorvel";
    ASSERT_FALSE(fs::exists(TestHome::Root() + "/home/.config"));

    EXPECT_EQ(Read("General", "ShowHints"), "default");
    EXPECT_FALSE(fs::exists(TestHome::Root() + "/home/.config"));

    ASSERT_TRUE(WritePrivateProfileString("General", "ShowHints", "0", Name));
    struct stat status {};
    ASSERT_EQ(stat(directory.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(Read("general", "showhints"), "0");
}

TEST(ProfileFileTest, ReadsGiveTheDefaultWhenTheNameIsNoReadableFile)
{
    fs::create_directories(TestHome::SettingsPath());
    EXPECT_EQ(Read("General", "ShowHints"), "default");
    fs::remove(TestHome::SettingsPath());

    // A FIFO must not block the reader.
    ASSERT_EQ(mkfifo(TestHome::SettingsPath().c_str(), 0600), 0);
    EXPECT_EQ(Read("General", "ShowHints"), "default");
}

TEST(ProfileFileTest, WritesFailWhenTheNameIsNoRegularFile)
{
    fs::create_directories(TestHome::SettingsPath() + "/inside");
    EXPECT_FALSE(WritePrivateProfileString("General", "ShowHints", "0", Name));
    EXPECT_TRUE(fs::is_directory(TestHome::SettingsPath() + "/inside"));
    fs::remove_all(TestHome::SettingsPath());

    ASSERT_EQ(mkfifo(TestHome::SettingsPath().c_str(), 0600), 0);
    EXPECT_FALSE(WritePrivateProfileString("General", "ShowHints", "0", Name));
    EXPECT_TRUE(fs::is_fifo(TestHome::SettingsPath()));
}

TEST(ProfileFileTest, LineFeedsAndBrokenNamesAreRefusedAndTheFileIsUntouched)
{
    const std::string before = "[General]\r\nShowHints=1\r\n";
    TestHome::WriteSettings(before);
    for (const char* value : {"0\n[Paths]\nWinsockPath=evil", "0\n", "\n"})
        EXPECT_FALSE(WritePrivateProfileString("General", "ShowHints", value, Name));
    EXPECT_FALSE(WritePrivateProfileString("General", "Show\rHints", "0", Name));
    EXPECT_FALSE(WritePrivateProfileString("General\r", "ShowHints", "0", Name));
    EXPECT_EQ(TestHome::ReadSettings(), before);
}

// CRs at a line's end are part of its line break, whatever their number; a CR
// inside a value is part of the value. What is read is written back as it was.
TEST(ProfileFileTest, CarriageReturnsReadBackAsTheyWere)
{
    TestHome::WriteSettings("[General]\r\r\nShowHints=0\r\r\n[Paths]\r\r\nBrowserPath=/opt/a\rb\r\r\n");
    EXPECT_EQ(Read("General", "ShowHints"), "0");
    EXPECT_EQ(Read("Paths", "BrowserPath"), "/opt/a\rb");

    const std::string before = TestHome::ReadSettings();
    ASSERT_TRUE(WritePrivateProfileString("General", "ShowHints", Read("General", "ShowHints"), Name));
    ASSERT_TRUE(WritePrivateProfileString("Paths", "BrowserPath", Read("Paths", "BrowserPath"), Name));
    EXPECT_EQ(TestHome::ReadSettings(), before);

    // A value ending in CR goes inside quotes, or the CR would read as noise.
    ASSERT_TRUE(WritePrivateProfileString("Paths", "MailPath", "/opt/m\r", Name));
    EXPECT_EQ(Read("Paths", "MailPath"), "/opt/m\r");
}

TEST(ProfileFileTest, ReadOnlyFileSystemFailsTheWrite)
{
    const std::string before = "[General]\nShowHints=1\n";
    TestHome::WriteSettings(before);
    std::string whyNot;
    const auto mount = ScratchMount::ReadOnly(TestHome::ConfigDir(), whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;

    EXPECT_FALSE(WritePrivateProfileString("General", "ShowHints", "0", Name));
    EXPECT_EQ(TestHome::ReadSettings(), before);
    EXPECT_EQ(Read("General", "ShowHints"), "1");
}

TEST(ProfileFileTest, AWriteIsSeenByTheNextRead)
{
    TestHome::WriteSettings("; mine\n[Paths]\nMailPath=old\n");
    ASSERT_TRUE(WritePrivateProfileString("Paths", "MailPath", "new", Name));
    ASSERT_TRUE(WritePrivateProfileString("General", "ShowHints", "0", Name));
    EXPECT_EQ(Read("PATHS", "mailpath"), "new");
    EXPECT_EQ(Read("General", "ShowHints"), "0");
    EXPECT_EQ(TestHome::ReadSettings(), "; mine\n[Paths]\nMailPath=new\n\n[General]\nShowHints=0\n");
}

TEST(ProfileFileTest, EntriesWrittenTogetherGoInAllOrNone)
{
    TestHome::WriteSettings("[General]\nAlwaysOnTop=1\n");
    const ProfileEntry refused[] = {{"General", "AlwaysOnTop", "0"}, {"Paths", "MailPath", "a\nb=c"}};
    EXPECT_FALSE(WritePrivateProfileStrings(refused, Name));
    EXPECT_EQ(TestHome::ReadSettings(), "[General]\nAlwaysOnTop=1\n");

    const ProfileEntry stored[] = {{"General", "AlwaysOnTop", "0"}, {"Paths", "MailPath", "/bin/mail"}};
    EXPECT_TRUE(WritePrivateProfileStrings(stored, Name));
    EXPECT_EQ(TestHome::ReadSettings(), "[General]\nAlwaysOnTop=0\n\n[Paths]\nMailPath=/bin/mail\n");
}

}  // namespace
