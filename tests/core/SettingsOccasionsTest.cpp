#include "core/SettingsOccasions.h"

#include "ScratchMount.h"
#include "TestHome.h"
#include "core/LaunchTarget.h"
#include "core/SettingsWriteError.h"
#include "system/FolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Settings that differ from the defaults in every field.
ToolbarSettings Changed()
{
    ToolbarSettings s;
    s.AlwaysOnTop = false;
    s.StartWithWindows = true;
    s.ShowHints = false;
    s.SaveToolbarPosition = false;
    s.PositionTop = -1;
    s.PositionLeft = -2;
    for (std::string* path : {&s.WinsockPath, &s.BrowserPath, &s.MailPath, &s.NewsPath, &s.FTPPath,
                              &s.TelnetPath, &s.GopherPath})
        *path = "unset";
    return s;
}

// The lines that SaveDialogSettings writes for the defaults, in its order.
const std::vector<std::string> SavedLines = {
    "AlwaysOnTop=1",
    "StartWithWindows=0",
    "ShowHints=1",
    "SaveToolbarPosition=1",
    "WinsockPath=c:\\www\\tcpman.exe",
    "BrowserPath=c:\\www\\netscape.exe",
    "MailPath=c:\\www\\weudora.exe",
    "NewsPath=c:\\www\\newsxprs.exe",
    "FTPPath=c:\\www\\ftp.exe",
    "TelnetPath=c:\\www\\telnet.exe",
    "GopherPath=c:\\www\\gopher.exe",
};

// What the first `steps` writes of SaveDialogSettings add to a file that is
// not empty.
std::string SavedAfter(std::size_t steps)
{
    std::string text;
    for (std::size_t i = 0; i < steps; ++i) {
        if (i == 0)
            text += "\n[General]\n";
        if (i == 4)
            text += "\n[Paths]\n";
        text += SavedLines[i] + "\n";
    }
    return text;
}

std::size_t CountIgnoringCase(std::string text, std::string word)
{
    const auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(text);
    lower(word);
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(SettingsOccasionsTest, NoFileGivesEveryDefaultAndMakesNoFile)
{
    ToolbarSettings toolbar = Changed();
    LoadToolbarSettings(toolbar);
    EXPECT_EQ(toolbar, ToolbarSettings{});

    ToolbarSettings dialog = Changed();
    LoadDialogSettings(dialog);
    ToolbarSettings expected;
    expected.PositionTop = -1;  // the dialog leaves the positions alone
    expected.PositionLeft = -2;
    EXPECT_EQ(dialog, expected);

    EXPECT_FALSE(fs::exists(TestHome::ConfigDir()));
}

TEST(SettingsOccasionsTest, FirstRunLeavesTheDocumentedFile)
{
    SaveDialogSettings(ToolbarSettings{});
    ToolbarSettings toolbar;
    StoreWindowPosition(toolbar, 120, 300);
    EXPECT_EQ(TestHome::ReadSettings(),
              "[General]\n"
              "AlwaysOnTop=1\n"
              "StartWithWindows=0\n"
              "ShowHints=1\n"
              "SaveToolbarPosition=1\n"
              "PositionTop=120\n"
              "PositionLeft=300\n"
              "\n"
              "[Paths]\n"
              "WinsockPath=c:\\www\\tcpman.exe\n"
              "BrowserPath=c:\\www\\netscape.exe\n"
              "MailPath=c:\\www\\weudora.exe\n"
              "NewsPath=c:\\www\\newsxprs.exe\n"
              "FTPPath=c:\\www\\ftp.exe\n"
              "TelnetPath=c:\\www\\telnet.exe\n"
              "GopherPath=c:\\www\\gopher.exe\n");
}

TEST(SettingsOccasionsTest, OtherLetterCaseIsReadAndRewrittenInPlace)
{
    TestHome::WriteSettings(
        "[general]\nalwaysontop=0\nSTARTWITHWINDOWS=1\nshowhints=0\nsavetoolbarposition=0\n"
        "positiontop=-5\npositionleft=70000\n"
        "[PATHS]\nwinsockPATH=w\nbrowserpath=b\nmailpath=m\nnewspath=n\nftppath=f\ntelnetpath=t\n"
        "gopherpath=g\n");
    ToolbarSettings toolbar;
    LoadToolbarSettings(toolbar);
    ToolbarSettings expected = {false, true, false, false, -5, 4464, "w", "b", "m", "n", "f", "t", "g"};
    EXPECT_EQ(toolbar, expected);

    ToolbarSettings dialog;
    LoadDialogSettings(dialog);
    expected.PositionTop = 16;
    expected.PositionLeft = 500;
    EXPECT_EQ(dialog, expected);

    dialog.ShowHints = true;
    dialog.WinsockPath = "W2";
    SaveDialogSettings(dialog);
    const std::string file = TestHome::ReadSettings();
    for (const char* key : {"AlwaysOnTop=", "StartWithWindows=", "ShowHints=", "SaveToolbarPosition=",
                            "WinsockPath=", "BrowserPath=", "MailPath=", "NewsPath=", "FTPPath=",
                            "TelnetPath=", "GopherPath="})
        EXPECT_EQ(CountIgnoringCase(file, key), 1u) << key;
    EXPECT_NE(file.find("showhints=1\n"), std::string::npos);
    EXPECT_NE(file.find("winsockPATH=W2\n"), std::string::npos);
}

TEST(SettingsOccasionsTest, PathsReadAsStoredCutTo255)
{
    const std::string long300(300, 'x');
    TestHome::WriteSettings("[Paths]\nMailPath=" + long300 + "\n");
    ToolbarSettings toolbar;
    LoadToolbarSettings(toolbar);
    ToolbarSettings dialog;
    LoadDialogSettings(dialog);
    EXPECT_EQ(toolbar.MailPath, long300.substr(0, 255));
    EXPECT_EQ(dialog.MailPath, long300.substr(0, 255));
}

TEST(SettingsOccasionsTest, EmptyPathsStayEmpty)
{
    ToolbarSettings saved;
    saved.MailPath.clear();
    saved.GopherPath.clear();
    SaveDialogSettings(saved);
    EXPECT_NE(TestHome::ReadSettings().find("\nMailPath=\n"), std::string::npos);

    ToolbarSettings toolbar;
    LoadToolbarSettings(toolbar);
    ToolbarSettings dialog;
    LoadDialogSettings(dialog);
    EXPECT_EQ(toolbar.MailPath, "");
    EXPECT_EQ(toolbar.GopherPath, "");
    EXPECT_EQ(dialog.MailPath, "");
    EXPECT_EQ(dialog.BrowserPath, "c:\\www\\netscape.exe");
}

TEST(SettingsOccasionsTest, StoreWindowPositionObeysTheFileNotTheCopy)
{
    const struct {
        const char* file;
        bool copy;
        bool writes;
    } cases[] = {
        {"[General]\nSaveToolbarPosition=0\n", true, false},
        {"[General]\nSaveToolbarPosition=1\n", false, true},
        {"", false, true},
        {"[General]\nSaveToolbarPosition=yes\n", false, true},
    };
    for (const auto& c : cases) {
        TestHome::WriteSettings(c.file);
        ToolbarSettings toolbar;
        toolbar.SaveToolbarPosition = c.copy;
        StoreWindowPosition(toolbar, -20, -300);
        EXPECT_EQ(toolbar.SaveToolbarPosition, c.writes) << c.file;
        const std::string expected =
            c.writes ? std::string(c.file) + (*c.file ? "" : "[General]\n") + "PositionTop=-20\nPositionLeft=-300\n"
                     : std::string(c.file);
        EXPECT_EQ(TestHome::ReadSettings(), expected) << c.file;
    }

    // Positions off the screen's edge read back with their sign.
    ToolbarSettings toolbar;
    LoadToolbarSettings(toolbar);
    EXPECT_EQ(toolbar.PositionTop, -20);
    EXPECT_EQ(toolbar.PositionLeft, -300);
}

TEST(SettingsOccasionsTest, PositionsReachTheToolbarBeforeThePathsAreRead)
{
    TestHome::WriteSettings("[General]\nShowHints=0\nPositionTop=70000\nPositionLeft=-4\n"
                            "[Paths]\nMailPath=before\n");
    ToolbarSettings toolbar = Changed();
    int calls = 0;
    LoadToolbarSettings(toolbar, [&](std::int16_t top, std::int16_t left) {
        ++calls;
        EXPECT_EQ(top, 4464);
        EXPECT_EQ(left, -4);
        EXPECT_FALSE(toolbar.ShowHints);
        EXPECT_TRUE(toolbar.AlwaysOnTop);
        EXPECT_EQ(toolbar.PositionTop, 4464);
        EXPECT_EQ(toolbar.MailPath, "unset");
        // The occasion read the file once, at its first read: a change made
        // now is not seen by the path reads.
        TestHome::WriteSettings("[General]\nShowHints=1\n[Paths]\nMailPath=after\n");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(toolbar.ShowHints);
    EXPECT_EQ(toolbar.MailPath, "before");
}

// A save that cannot be made changes nothing: the file stays byte for byte
// as it was and no temporary file is left. One SettingsWriteError says
// "Unable to write to QUORVEL.INI" and, for standard error, the file's full
// path and why.
TEST(SettingsOccasionsTest, AFailedSaveChangesNothingAndSaysWhy)
{
    constexpr std::size_t Page = 4096;
    // Room for the first three entries of a save in the file's one page, not
    // for all eleven.
    const std::string padded = ";" + std::string(Page - SavedAfter(3).size() - 2, '-') + "\n";
    const struct {
        const char* what;
        std::string file;
        std::function<std::unique_ptr<ScratchMount>(std::string& whyNot)> arrange;
        std::function<void(ToolbarSettings&)> change;
        const char* reason;
    } cases[] = {
        {"a path with a line feed", "[General]\nAlwaysOnTop=0\n", {},
         [](ToolbarSettings& s) { s.FTPPath = "c:\\ftp.exe\n[General]\nAlwaysOnTop=0"; },
         "the value holds a line feed"},
        {"a read-only file", "[General]\nAlwaysOnTop=0\n",
         [](std::string&) {
             fs::permissions(TestHome::SettingsPath(), fs::perms::owner_read | fs::perms::group_read);
             return std::unique_ptr<ScratchMount>();
         },
         {}, "the file is read-only"},
        {"a full disk", padded,
         [&](std::string& whyNot) {
             auto mount = ScratchMount::Tmpfs(TestHome::ConfigDir(), 2 * Page, whyNot);
             if (mount)
                 TestHome::WriteSettings(padded);
             return mount;
         },
         {}, "no space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome::WriteSettings(c.file);
        std::string whyNot;
        const auto mount = c.arrange ? c.arrange(whyNot) : nullptr;
        if (!whyNot.empty()) {
            std::printf("skipped %s: %s\n", c.what, whyNot.c_str());
            continue;
        }
        ToolbarSettings settings;
        if (c.change)
            c.change(settings);

        int raised = 0;
        try {
            SaveDialogSettings(settings);
        } catch (const SettingsWriteError& error) {
            ++raised;
            EXPECT_STREQ(error.what(), "Unable to write to QUORVEL.INI");
            EXPECT_EQ(error.Detail(), TestHome::SettingsPath() + ": " + c.reason);
        }
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(TestHome::ReadSettings(), c.file);
        EXPECT_EQ(std::distance(fs::directory_iterator(TestHome::ConfigDir()), fs::directory_iterator()), 1)
            << "a temporary file was left";
        fs::permissions(TestHome::SettingsPath(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A drop stores one path: its target's key changes in place, spelt as the
// file spells it, or is added to [Paths]; every other byte stays.
TEST(SettingsOccasionsTest, StoreTargetPathWritesThatKeyAlone)
{
    const std::string file = "; hand-made\n[General]\nAlwaysOnTop=0\n\n[paths]\nwinsockpath=old\nMailPath=m\n";
    const struct {
        std::size_t target;
        std::string stored;
    } cases[] = {
        {0, "; hand-made\n[General]\nAlwaysOnTop=0\n\n[paths]\nwinsockpath=/opt/caf\xe9\nMailPath=m\n"},
        {2, "; hand-made\n[General]\nAlwaysOnTop=0\n\n[paths]\nwinsockpath=old\nMailPath=/opt/caf\xe9\n"},
        {6, file + "GopherPath=/opt/caf\xe9\n"},
    };
    for (const auto& c : cases) {
        const LaunchTarget& target = LaunchTargets().at(c.target);
        SCOPED_TRACE(target.key);
        TestHome::WriteSettings(file);
        StoreTargetPath(target, "/opt/caf\xe9");
        EXPECT_EQ(TestHome::ReadSettings(), c.stored);
    }
}

// The folder's lock is held elsewhere for longer than a write waits for it,
// but not twice as long: the save waits once, then fails as a whole and
// leaves the file as it was. (A save that went on to write its entries one
// by one would have found the lock free the second time.)
TEST(SettingsOccasionsTest, ASaveWaitsForTheFoldersLockOnce)
{
    const std::string before = "[General]\nAlwaysOnTop=0\n";
    TestHome::WriteSettings(before);
    const int other = open(TestHome::ConfigDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    std::thread letGo([other] {
        std::this_thread::sleep_for(FolderLock::Wait * 3 / 2);
        flock(other, LOCK_UN);
    });

    try {
        SaveDialogSettings(ToolbarSettings{});
        ADD_FAILURE() << "the save did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.Detail(), TestHome::SettingsPath() + ": another program holds the folder's lock");
    }
    EXPECT_EQ(TestHome::ReadSettings(), before);
    letGo.join();
    close(other);
}

// Lines that end in CR CR LF, and a CR inside a path: the dialog shows what
// the file says, and OK with nothing changed writes it back byte for byte.
TEST(SettingsOccasionsTest, SavingWhatWasLoadedKeepsTheFile)
{
    const std::string file =
        "[General]\r\r\nAlwaysOnTop=0\r\r\nStartWithWindows=1\r\r\nShowHints=0\r\r\n"
        "SaveToolbarPosition=0\r\r\n\r\r\n[Paths]\r\r\nWinsockPath=/opt/w\r\r\nBrowserPath=/opt/a\rb\r\r\n"
        "MailPath=/opt/m\r\r\nNewsPath=/opt/n\r\r\nFTPPath=/opt/f\r\r\nTelnetPath=/opt/t\r\r\n"
        "GopherPath=/opt/g\r\r\n";
    TestHome::WriteSettings(file);
    ToolbarSettings dialog;
    LoadDialogSettings(dialog);
    const ToolbarSettings expected = {false, true,        false,      false,      16,         500,       "/opt/w",
                                      "/opt/a\rb", "/opt/m", "/opt/n", "/opt/f", "/opt/t", "/opt/g"};
    EXPECT_EQ(dialog, expected);

    EXPECT_NO_THROW(SaveDialogSettings(dialog));
    EXPECT_EQ(TestHome::ReadSettings(), file);
}

// A sparse file of 64 GiB: loading gives the defaults at once, without an
// error; writing fails and leaves the file as it was.
TEST(SettingsOccasionsTest, HugeFileReadsAsAbsentAndIsNotWritten)
{
    constexpr off_t Huge = off_t{64} << 30;
    TestHome::WriteSettings("[General]\nSaveToolbarPosition=1\nShowHints=0\n");
    ASSERT_EQ(truncate(TestHome::SettingsPath().c_str(), Huge), 0);

    ToolbarSettings toolbar = Changed();
    EXPECT_NO_THROW(LoadToolbarSettings(toolbar));
    EXPECT_EQ(toolbar, ToolbarSettings{});
    EXPECT_THROW(StoreWindowPosition(toolbar, 1, 2), SettingsWriteError);
    EXPECT_THROW(SaveDialogSettings(toolbar), SettingsWriteError);
    EXPECT_EQ(fs::file_size(TestHome::SettingsPath()), static_cast<std::uintmax_t>(Huge));
    std::ifstream in(TestHome::SettingsPath(), std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, "[General]\nSa");
}

TEST(SettingsOccasionsTest, SettingsFileThatIsADirectory)
{
    fs::create_directories(TestHome::SettingsPath());
    ToolbarSettings toolbar = Changed();
    LoadToolbarSettings(toolbar);
    EXPECT_EQ(toolbar, ToolbarSettings{});
    EXPECT_THROW(SaveDialogSettings(toolbar), SettingsWriteError);
    EXPECT_THROW(StoreWindowPosition(toolbar, 1, 2), SettingsWriteError);
    EXPECT_TRUE(fs::is_directory(TestHome::SettingsPath()));
}

}  // namespace
