#include "system/ProfileFile.h"

#include "ScratchMount.h"
#include "TestHome.h"
#include "system/AtomicFileSeam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* reason;
    } cases[] = {
        {"General", "ShowHints", "0\n[Paths]\nWinsockPath=evil", "the value holds a line feed"},
        {"General", "ShowHints", "0\n", "the value holds a line feed"},
        {"General", "ShowHints", "\n", "the value holds a line feed"},
        {"General", "Show\rHints", "0", "a section or key name holds a line break"},
        {"General\r", "ShowHints", "0", "a section or key name holds a line break"},
        {"General", " ShowHints", "0", "a section or key name would not read back"},
    };
    for (const auto& c : cases) {
        const WriteResult result = WritePrivateProfileString(c.section, c.key, c.value, Name);
        EXPECT_FALSE(result) << c.value;
        EXPECT_EQ(result.Reason(), c.reason) << c.value;
    }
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

// Sparse files, so no disk space is used. A file over the limit reads as if it
// were absent and is never written: it was not read, so it is not replaced.
// One at the limit is read and written, but no write makes it larger.
TEST(ProfileFileTest, AFileOverTheSizeLimitIsNeitherReadNorWritten)
{
    const std::string head = "[General]\nShowHints=0\n";
    for (const off_t size : {static_cast<off_t>(MaxProfileFileSize) + 1, off_t{64} << 30}) {
        TestHome::WriteSettings(head);
        ASSERT_EQ(truncate(TestHome::SettingsPath().c_str(), size), 0);
        struct stat before {};
        ASSERT_EQ(stat(TestHome::SettingsPath().c_str(), &before), 0);

        EXPECT_EQ(Read("General", "ShowHints"), "default") << size;
        EXPECT_FALSE(WritePrivateProfileString("General", "ShowHints", "1", Name)) << size;
        EXPECT_FALSE(WritePrivateProfileString("Paths", "MailPath", "m", Name)) << size;

        struct stat after {};
        ASSERT_EQ(stat(TestHome::SettingsPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << size;
        EXPECT_EQ(after.st_size, size);
        EXPECT_EQ(after.st_blocks, before.st_blocks) << size;
        std::ifstream in(TestHome::SettingsPath(), std::ios::binary);
        std::string start(head.size(), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, head) << size;
    }

    TestHome::WriteSettings(head);
    ASSERT_EQ(truncate(TestHome::SettingsPath().c_str(), static_cast<off_t>(MaxProfileFileSize)), 0);
    EXPECT_EQ(Read("General", "ShowHints"), "0");
    EXPECT_TRUE(WritePrivateProfileString("General", "ShowHints", "1", Name));
    EXPECT_EQ(Read("General", "ShowHints"), "1");
    EXPECT_FALSE(WritePrivateProfileString("General", "AlwaysOnTop", "1", Name));
    EXPECT_EQ(fs::file_size(TestHome::SettingsPath()), MaxProfileFileSize);
    EXPECT_EQ(Read("General", "AlwaysOnTop"), "default");
}

constexpr uid_t Nobody = 65534;
// A group that user 65534 is made a member of for a write.
constexpr gid_t Team = 4242;

// Who the test writer runs as: this process's user, or user and group 65534,
// members of no other group or of Team besides.
enum class Writer { Self, Nobody, NobodyInTeam };

// The test writer program, started with these arguments as `writer`.
pid_t StartWriter(const std::vector<std::string>& args, Writer writer)
{
    std::vector<std::string> command;
    if (writer != Writer::Self) {
        command = {"setpriv", "--reuid=65534", "--regid=65534"};
        command.push_back(writer == Writer::NobodyInTeam ? "--groups=" + std::to_string(Team) : "--clear-groups");
    }
    command.push_back(QUORVEL_PROFILE_WRITER);
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Its exit status, or -1 when it could not be run.
int ExitStatusOf(pid_t child)
{
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunWriter(const std::vector<std::string>& args, Writer writer)
{
    return ExitStatusOf(StartWriter(args, writer));
}

// Why the writer cannot run as `writer` here, or "" when it can.
std::string WhyNotAs(Writer writer)
{
    if (geteuid() != 0)
        return "running the writer as another user needs root";
    const int probe = ExitStatusOf(StartWriter({}, writer));
    if (probe != 2)
        return "setpriv cannot start the writer as user 65534 here (status " + std::to_string(probe) + ")";
    return "";
}

// A config folder of user 65534's own, reachable for them.
void GiveTheConfigFolderToNobody()
{
    ASSERT_EQ(chmod(TestHome::Root().c_str(), 0711), 0);
    fs::create_directories(TestHome::ConfigDir());
    ASSERT_EQ(chown(TestHome::ConfigDir().c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chmod(TestHome::ConfigDir().c_str(), 0700), 0);
}

// Run as an ordinary user (65534) in a folder of their own: a file that they
// cannot write in place is left as it is, though the folder would let a
// rename replace it. Their own writable file is written and keeps its mode.
TEST(ProfileFileTest, AFileTheUserMayNotWriteIsLeftAlone)
{
    const std::string whyNot = WhyNotAs(Writer::Nobody);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    GiveTheConfigFolderToNobody();

    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool written;
    } cases[] = {
        {"their own file", Nobody, Nobody, 0640, true},
        {"read-only for everyone", Nobody, Nobody, 0444, false},
        {"not writable by its owner", Nobody, Nobody, 0464, false},
        {"another user's file their group may write", 0, Nobody, 0660, false},
        {"another user's file anyone may write", 1234, 1234, 0666, false},
    };
    const std::string before = "[General]\nShowHints=1\n";
    for (const auto& c : cases) {
        TestHome::WriteSettings(before);
        ASSERT_EQ(chown(TestHome::SettingsPath().c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(TestHome::SettingsPath().c_str(), c.mode), 0);

        EXPECT_EQ(RunWriter({"General", "ShowHints", "0"}, Writer::Nobody), c.written ? 0 : 1) << c.what;

        EXPECT_EQ(TestHome::ReadSettings(), c.written ? "[General]\nShowHints=0\n" : before) << c.what;
        struct stat status {};
        ASSERT_EQ(stat(TestHome::SettingsPath().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(status.st_uid, c.owner) << c.what;
        EXPECT_EQ(status.st_gid, c.group) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(TestHome::ConfigDir()), fs::directory_iterator()), 1)
            << c.what << ": a temporary file was left";
        fs::remove(TestHome::SettingsPath());
    }
}

// Run as user 65534, a member of Team too: a write keeps the file's group
// when the writer is one of its members, so that the group's other members
// keep their access. A group the writer is not in cannot be kept; the file
// then gets the writer's own, without the rights the old group had (they were
// given to other people), and is written all the same. The mode stays
// otherwise.
TEST(ProfileFileTest, AWriteKeepsTheFilesGroupWhereTheWriterMay)
{
    const std::string whyNot = WhyNotAs(Writer::NobodyInTeam);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    GiveTheConfigFolderToNobody();
    const struct {
        const char* what;
        gid_t group;
        mode_t mode;
        gid_t after;
        mode_t modeAfter;
    } cases[] = {
        {"a group the writer is in", Team, 0660, Team, 0660},
        {"with the set-group-id bit", Team, 02660, Team, 02660},
        {"the writer's own group", Nobody, 0640, Nobody, 0640},
        {"a group the writer is not in", 4343, 0640, Nobody, 0600},
        {"a group the writer is not in, with set-group-id", 4343, 02664, Nobody, 0604},
    };
    for (const auto& c : cases) {
        TestHome::WriteSettings("[General]\nShowHints=1\n");
        ASSERT_EQ(chown(TestHome::SettingsPath().c_str(), Nobody, c.group), 0);
        ASSERT_EQ(chmod(TestHome::SettingsPath().c_str(), c.mode), 0);

        EXPECT_EQ(RunWriter({"General", "ShowHints", "0"}, Writer::NobodyInTeam), 0) << c.what;

        EXPECT_EQ(TestHome::ReadSettings(), "[General]\nShowHints=0\n") << c.what;
        struct stat status {};
        ASSERT_EQ(stat(TestHome::SettingsPath().c_str(), &status), 0);
        EXPECT_EQ(status.st_gid, c.after) << c.what;
        EXPECT_EQ(status.st_mode & 07777, c.modeAfter) << c.what;
        fs::remove(TestHome::SettingsPath());
    }
}

// A hand edit that replaces the file while a write is under way, in the
// instant before the new file would take its place: the edit is kept, and
// the write is made again on it, so its other keys stay too.
TEST(ProfileFileTest, AHandEditMadeDuringAWriteIsKept)
{
    TestHome::WriteSettings("[General]\nShowHints=1\n");
    bool edited = false;
    AtomicFileSeam::Set(
        [&] {
            if (std::exchange(edited, true))
                return;
            fs::remove(TestHome::SettingsPath());
            TestHome::WriteSettings("; by hand\n[General]\nShowHints=0\nAlwaysOnTop=0\n");
        },
        {});
    const WriteResult result = WritePrivateProfileString("Paths", "MailPath", "/usr/bin/mutt", Name);
    AtomicFileSeam::Reset();

    ASSERT_TRUE(result) << result.Reason();
    EXPECT_TRUE(edited);
    EXPECT_EQ(TestHome::ReadSettings(),
              "; by hand\n[General]\nShowHints=0\nAlwaysOnTop=0\n\n[Paths]\nMailPath=/usr/bin/mutt\n");
}

// Three processes store a few hundred entries each at the same time, every
// entry with a write of its own: every write succeeds, and every entry, and
// what the file held before, is in the file at the end.
TEST(ProfileFileTest, WritersAtTheSameTimeLoseNothing)
{
    constexpr int Writers = 3;
    constexpr int Entries = 300;
    TestHome::WriteSettings("; mine\n[General]\nShowHints=0\n");
    std::vector<pid_t> writers;
    for (int w = 0; w < Writers; ++w) {
        const std::string name = "Writer" + std::to_string(w);
        writers.push_back(
            StartWriter({"Paths", name + "Key", name + "Value", std::to_string(Entries)}, Writer::Self));
    }
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(ExitStatusOf(writers[w]), 0) << "writer " << w << " had failed writes";

    const std::string text = TestHome::ReadSettings();
    int kept = 0;
    for (int w = 0; w < Writers; ++w) {
        const std::string name = "Writer" + std::to_string(w);
        for (int n = 0; n < Entries; ++n) {
            const std::string suffix = std::to_string(n);
            kept += GetProfileString(text, "Paths", name + "Key" + suffix, "") == name + "Value" + suffix;
        }
    }
    EXPECT_EQ(kept, Writers * Entries);
    EXPECT_EQ(GetProfileString(text, "General", "ShowHints", ""), "0");
    EXPECT_TRUE(text.starts_with("; mine\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(TestHome::ConfigDir()), fs::directory_iterator()), 1);
}

}  // namespace
