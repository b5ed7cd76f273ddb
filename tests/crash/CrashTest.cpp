// A save killed at random moments: a child process saves the dialog's
// settings in a loop, alternating two sets of values, and is killed with
// SIGKILL a thousand times, each time at a random moment.
//
// The save replaces the whole file once with all eleven entries, so what a
// kill may leave is the old eleven values or the new ones. Anything else (a
// mix of the two, a torn line, a lost or doubled entry, an empty or
// half-written file) is a fault.
//
// A killed writer may leave its own temporary file behind, named
// ".QUORVEL.INI.quorvel-tmp-XXXXXX"; the next write removes it. So at most one
// is there after a kill, none after a save that ran to its end. Where the
// file system has unnamed temporary files (O_TMPFILE) the new file has a name
// only for an instant and a kill seldom leaves one; so the test runs twice,
// the second time as on a file system without them (AtomicFileSeam), where
// the new file is named from the start and a kill that leaves one met a save
// in its middle.

#include "ReadBytes.h"
#include "TestHome.h"
#include "core/SettingsOccasions.h"
#include "core/ToolbarSettings.h"
#include "system/AtomicFileSeam.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Kills = 1000;

// The eleven values in the order the save writes them.
using Values = std::array<std::string, 11>;

const std::array<const char*, 11> Keys = {
    "AlwaysOnTop", "StartWithWindows", "ShowHints", "SaveToolbarPosition", "WinsockPath",
    "BrowserPath", "MailPath", "NewsPath", "FTPPath", "TelnetPath", "GopherPath",
};

ToolbarSettings SettingsOf(const Values& v)
{
    ToolbarSettings s;
    s.AlwaysOnTop = v[0] == "1";
    s.StartWithWindows = v[1] == "1";
    s.ShowHints = v[2] == "1";
    s.SaveToolbarPosition = v[3] == "1";
    s.WinsockPath = v[4];
    s.BrowserPath = v[5];
    s.MailPath = v[6];
    s.NewsPath = v[7];
    s.FTPPath = v[8];
    s.TelnetPath = v[9];
    s.GopherPath = v[10];
    return s;
}

// Two sets that differ in every value, and in the length of every path, so
// that no two states of the file are the same text.
const Values First = {"1", "0", "1", "0", "/opt/a/winsock", "/opt/a/browser", "/opt/a/mail",
                      "/opt/a/news", "/opt/a/ftp", "/opt/a/telnet", "/opt/a/gopher"};
const Values Second = {"0", "1", "0", "1", "/usr/local/bin/second winsock",
                       "/usr/local/bin/second browser", "/usr/local/bin/second mail",
                       "/usr/local/bin/second news", "/usr/local/bin/second ftp",
                       "/usr/local/bin/second telnet", "/usr/local/bin/second gopher"};

// The file as a save of these values into no file writes it.
std::string TextOf(const Values& v)
{
    std::string text = "[General]\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 4)
            text += "\n[Paths]\n";
        text += std::string(Keys[i]) + "=" + v[i] + "\n";
    }
    return text;
}

// The two texts a save may leave, with the values each holds.
std::map<std::string, Values> ReachableStates()
{
    return {{TextOf(First), First}, {TextOf(Second), Second}};
}

std::vector<std::string> TemporaryFiles(const std::string& directory)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name != "QUORVEL.INI")
            found.push_back(name);
    }
    return found;
}

// The child: goes on from whatever the file holds towards the set its last
// value does not have yet, then alternates, until it is killed.
[[noreturn]] void SaveForever(int readyFd)
{
    ToolbarSettings loaded;
    LoadDialogSettings(loaded);
    bool toSecond = loaded.GopherPath != Second[10];
    const ToolbarSettings first = SettingsOf(First);
    const ToolbarSettings second = SettingsOf(Second);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1)
        _exit(2);
    close(readyFd);
    try {
        for (;;) {
            SaveDialogSettings(toSecond ? second : first);
            toSecond = !toSecond;
        }
    } catch (...) {
        _exit(3);
    }
}

// Starts the child and waits until it is about to save.
pid_t StartSaver()
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        SaveForever(ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? child : -1;
}

// A directory on tmpfs when there is one (saves are then quick, so a
// thousand kills take seconds), else the test's home.
class ScratchConfigHome {
public:
    ScratchConfigHome()
    {
        std::string pattern = "/dev/shm/quorvel-crash-XXXXXX";
        if (fs::is_directory("/dev/shm") && mkdtemp(pattern.data())) {
            root_ = pattern;
            setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
            directory_ = root_ + "/quorvel";
        } else {
            directory_ = TestHome::ConfigDir();
        }
    }
    ~ScratchConfigHome()
    {
        if (!root_.empty()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }
    const std::string& Directory() const { return directory_; }

private:
    std::string root_;
    std::string directory_;
};

// Whether the saves may use unnamed temporary files.
class CrashTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { AtomicFileSeam::Set({}, {.renameFlags = true, .unnamedFiles = GetParam()}); }
    void TearDown() override { AtomicFileSeam::Reset(); }
};

TEST_P(CrashTest, KilledSaveLeavesAStateOfTheSaveAndNothingElse)
{
    const bool unnamed = GetParam();
    const ScratchConfigHome home;
    const std::string settingsPath = home.Directory() + "/QUORVEL.INI";
    SaveDialogSettings(SettingsOf(First));
    ASSERT_EQ(ReadBytes(settingsPath), TextOf(First));
    const auto states = ReachableStates();

    // Kills are spread over about two saves' time after the child is ready.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        SaveDialogSettings(SettingsOf(i % 2 ? First : Second));
    const auto oneSave = (std::chrono::steady_clock::now() - begin) / 10;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> delay(
        0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count() + 1);

    int midSave = 0;  // kills that met a save while it was writing
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t saver = StartSaver();
        ASSERT_GT(saver, 0) << "cannot start the saving process";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended by itself: " << status;

        const std::string text = ReadBytes(settingsPath);
        const auto state = states.find(text);
        ASSERT_NE(state, states.end()) << "after kill " << kill << " the file is:\n" << text;
        ToolbarSettings loaded;
        LoadDialogSettings(loaded);
        ASSERT_EQ(loaded, SettingsOf(state->second)) << "after kill " << kill;

        const auto temporaries = TemporaryFiles(home.Directory());
        ASSERT_LE(temporaries.size(), 1u) << "after kill " << kill << " stale files pile up";
        for (const std::string& name : temporaries)
            EXPECT_TRUE(name.starts_with(".QUORVEL.INI.quorvel-tmp-") && name.size() == 31) << name;
        midSave += temporaries.empty() ? 0 : 1;
    }
    // Some kills must have met a save in its middle, or nothing was tested.
    if (!unnamed) {
        EXPECT_GT(midSave, 0);
    }

    SaveDialogSettings(SettingsOf(Second));
    EXPECT_EQ(ReadBytes(settingsPath), TextOf(Second));
    EXPECT_TRUE(TemporaryFiles(home.Directory()).empty());

    std::printf("%d of %d kills left a temporary file (%s)\n", midSave, Kills,
                unnamed ? "unnamed temporary files" : "named temporary files");
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, CrashTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Unnamed" : "Named";
                         });

}  // namespace
