// GLib's launcher as an oracle: for entries where GLib follows the
// Desktop Entry Specification, `gio launch FILE` must start the very argument vector
// that EntryLaunch plans (and, for entries with Path, in the same folder).
// A recorder program writes down what it was started with.
//
// Left out, because GLib (2.74) departs from the standard or from our reading
// of it there:
//   - it splits Exec as a shell would: single quotes group, "#" starts a
//     comment, a backslash outside quotes escapes the next character;
//   - an unknown field code is dropped, and so is a "%" before a blank, which
//     joins two arguments ("50% y" gives "50y"); a "%" at the end is kept;
//   - %c inside quotes comes out shell-quoted ('My App'); %i inside a longer
//     argument becomes two ("--x=%i" gives "--x=--icon" and the icon);
//     a quoted "%u" stays as an empty argument;
//   - %k alone disappears (a file loaded by name has no location);
//   - the locale of Name comes from LANGUAGE before LC_ALL;
//   - the last of two equal keys counts, "1" is true, and Hidden=true does
//     not stop `gio launch FILE`;
//   - without Path the program starts in the launcher's folder, and a
//     relative Path is taken from there.

#include "desktop/EntryLaunch.h"

#include "EntryFiles.h"
#include "LaunchRecorder.h"
#include "ScopedVariable.h"
#include "ScopedWorkingDirectory.h"
#include "TestHome.h"
#include "system/ProgramSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Runs `gio launch file` to its end; gives its exit status, or -1.
int GioLaunch(const std::string& gio, const std::string& file, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {gio.c_str(), "launch", file.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, gio.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class GioOracleTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<std::string> found = FindOnPath("gio", LaunchSearchPath());
        if (!found)
            GTEST_SKIP() << "gio is not installed (package libglib2.0-bin): no oracle to compare with";
        gio = *found;
        fs::create_directories(bin);
        fs::create_directories(root + "/my apps");
        LaunchRecorder::Install(bin + "/qrec");
        LaunchRecorder::Install(root + "/my apps/qrec");
        fs::create_directories(work);
    }

    // Launches the entry both ways and compares what started.
    void Compare(const std::string& keys, bool compareDirectory)
    {
        SCOPED_TRACE(keys);
        const std::string file = EntryFiles::WriteEntry(EntryFiles::UserApplications() + "/oracle.desktop",
                                                        "Type=Application\n" + keys);
        const ScopedVariable path("PATH", bin);
        const Outcome<EntryLaunch> planned = PlanEntryLaunch(file, {"PATH=" + bin});
        ASSERT_TRUE(planned) << planned.Reason();
        recorder.Clear();
        ASSERT_EQ(GioLaunch(gio, file, root + "/gio.log"), 0) << "gio launch failed; see " << root << "/gio.log";
        const std::vector<LaunchRecorder::Recording> records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, planned->arguments);
        if (compareDirectory) {
            EXPECT_EQ(records[0].workingDirectory, planned->directory);
        }
    }

    const std::string root = TestHome::Root();
    const std::string bin = root + "/bin";
    const std::string work = root + "/work dir";
    const LaunchRecorder recorder{root + "/records"};
    std::string gio;
};

TEST_F(GioOracleTest, QuotingAndEscapesMatchGlib)
{
    const std::string cases[] = {
        "Exec=qrec a  b\n",
        "Exec=" + bin + "/qrec \"a b\" \"\" plain\n",
        "Exec=\"" + root + "/my apps/qrec\" x\n",
        R"(Exec=qrec "a\\\\b" "\\$HOME" "\\"q\\"" "\\`t\\`" "semi;colon|pipe")" "\n",
        "Exec=qrec --opt=\"a b\"c\n",
        "Exec=qrec\\ttab\\nnewline\n",
    };
    for (const std::string& exec : cases)
        Compare("Name=Oracle\n" + exec, false);
}

TEST_F(GioOracleTest, FieldCodesMatchGlib)
{
    const ScopedVariable language("LANGUAGE", std::nullopt);
    const ScopedVariable all("LC_ALL", "de_DE.UTF-8");
    const std::string cases[] = {
        "Exec=qrec %f %F %u %U end\n",
        "Exec=qrec --opt=%u x%Fy\n",
        "Exec=qrec %d %D %n %N %v %m\n",
        "Exec=qrec %i\nIcon=mail-client\n",
        "Exec=qrec %i\nIcon=/my icons/a b.png\n",
        "Exec=qrec %i end\n",
        "Exec=qrec %c\n",
        "Exec=qrec --name=%c\n",
        "Exec=qrec 100%% %%U \"50%%\"\n",
    };
    for (const std::string& exec : cases)
        Compare("Name=Mail\nName[de]=Elektronische Post\n" + exec, false);
}

TEST_F(GioOracleTest, PathAndTerminalMatchGlib)
{
    Compare("Name=Oracle\nExec=qrec here\nPath=" + work + "\n", true);
    // GLib 2.74 looks for gnome-terminal first and never for the newer or
    // Debian's choices, so only it is installed here.
    LaunchRecorder::Install(bin + "/gnome-terminal");
    const ScopedWorkingDirectory cwd(work);
    Compare("Name=Oracle\nExec=" + bin + "/qrec \"a b\"\nTerminal=true\nPath=" + work + "\n", true);
}

}  // namespace
