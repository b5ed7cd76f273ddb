#include "LaunchRecorder.h"
#include "ScopedVariable.h"
#include "ScopedWorkingDirectory.h"
#include "TestHome.h"
#include "launch/PathPlan.h"
#include "system/InstanceLock.h"
#include "system/LaunchEnvironment.h"
#include "system/ProcessSpawn.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Plans a path in a given working directory, with the toolbar's environment
// and `extraEnvironment` on top, and spawns the plan: the launch below the
// startup notification and the notice. A failure of the plan has no errno.
class LaunchTest : public testing::Test {
protected:
    ShellResult Launch(std::string_view program, std::string_view directory = {},
                       const Strings& extraEnvironment = {})
    {
        Outcome<LaunchAction> planned = PlanPath({}, program, directory, LaunchEnvironment(extraEnvironment));
        if (!planned)
            return ShellResult{false, 0, planned.Reason()};  // known before any process: no errno
        return Spawn(planned->plan);
    }

    // A fresh directory under the test's home.
    std::string Dir(const std::string& name) const
    {
        const std::string path = root + "/" + name;
        fs::create_directories(path);
        return path;
    }

    std::string MarkersIn(const std::string& directory) const
    {
        std::string found;
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().filename().string().starts_with("MARK"))
                found += entry.path().string() + " ";
        }
        return found;
    }

    const std::string root = TestHome::Root();
    const LaunchRecorder recorder{root + "/records"};
};

// The classic rule: the given working directory, else the program's own
// folder. A program in a folder of PATH starts in the home folder instead.
TEST_F(LaunchTest, StartsTheProgramInItsDirectoryOrInTheHomeFolder)
{
    const std::string bin = Dir("bin");
    const std::string other = Dir("other");
    const std::string work = Dir("work");
    const std::string elsewhere = Dir("elsewhere");
    const std::string home = std::getenv("HOME");
    LaunchRecorder::Install(bin + "/qrec");
    LaunchRecorder::Install(other + "/qrec");
    Dir("work/sub");
    LaunchRecorder::Install(work + "/sub/qrec");
    LaunchRecorder::Install(work + "/a:b\\c");
    const ScopedVariable path("PATH", bin + ":/usr/bin:/bin");
    const ScopedWorkingDirectory cwd(elsewhere);

    struct Case {
        std::string program, directory;
        Strings arguments;
        std::string workingDirectory;
    };
    const Case cases[] = {
        {other + "/qrec", work, {other + "/qrec"}, work},  // the given directory
        {other + "/qrec", "", {other + "/qrec"}, other},   // the program's own
        {"../other/qrec", "", {"../other/qrec"}, other},   // relative to ours
        {"sub/qrec", work, {"sub/qrec"}, work},             // relative to given
        {"a:b\\c", work, {"a:b\\c"}, work},                 // ":" and "\" in a name
        {"qrec", "", {"qrec"}, home},                       // found on PATH: home
        {"qrec", work, {"qrec"}, home},
        {bin + "/qrec", work, {bin + "/qrec"}, home},       // named in a folder of PATH: home
        {bin + "//qrec", "", {bin + "//qrec"}, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " in [" + c.directory + "]");
        const ShellResult result = Launch(c.program, c.directory);
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(result.error, 0);
        const auto records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, c.arguments);
        EXPECT_EQ(records[0].workingDirectory, fs::canonical(c.workingDirectory).string());
        recorder.Clear();
    }
}

TEST_F(LaunchTest, OddProgramNamesRunAsThemselvesAndNothingElse)
{
    const std::string odd = Dir("odd");
    const std::string longName = std::string(255 - odd.size() - 2, 'n') + "Z";
    const Strings names = {
        "with space",
        "quote's \"double\"",
        "semi;colon|pipe&amp>out<in",
        "$(touch MARK1)",
        "`touch MARK2`",
        "-x",
        "new\nline *?[a]",
        "latin1 \xe9\xff\xfe",
        "a b; touch MARK3 | touch MARK4 && $(touch MARK5) `touch MARK6` 'q\"",
        longName,
    };
    const ScopedWorkingDirectory cwd(root);
    for (const std::string& name : names) {
        const std::string program = odd + "/" + name;
        SCOPED_TRACE(program);
        LaunchRecorder::Install(program);
        const ShellResult result = Launch(program);
        ASSERT_TRUE(result) << result.reason;
        const auto records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, Strings{program});
        EXPECT_EQ(records[0].workingDirectory, odd);
        recorder.Clear();
    }
    EXPECT_EQ((odd + "/" + longName).size(), 255u);
    EXPECT_EQ(MarkersIn(odd), "");
    EXPECT_EQ(MarkersIn(root), "");
}

TEST_F(LaunchTest, FailuresAreReportedAndStartNothing)
{
    const std::string bin = Dir("bin");
    const std::string qrec = bin + "/qrec";
    LaunchRecorder::Install(qrec);
    LaunchRecorder::Install(root + "/qrec");
    {
        std::ofstream(root + "/plain file") << "text\n";
        std::ofstream(bin + "/no-interpreter") << "touch MARK1\n";
        fs::permissions(bin + "/no-interpreter", fs::perms::owner_all);
    }
    // Empty and relative entries lead from the working directory to a qrec.
    const ScopedVariable path("PATH", ":.:bin:");
    const ScopedWorkingDirectory cwd(root);

    {
        std::ofstream(bin + "/lost-interpreter") << "#!/nonexistent/sh\n";
        fs::permissions(bin + "/lost-interpreter", fs::perms::owner_all);
    }

    struct Case {
        std::string program, directory;
        int error;
        std::string reason;  // what the user is told
    };
    const Case cases[] = {
        {"", "", 0, "no program set"},
        {root + "/missing", "", 0, "no such file"},
        {root + "/plain file/x", "", 0, "a part of the path is not a folder"},
        {"qrec", "", 0, "not found in the folders of PATH"},  // not on PATH, only near us
        {"qrec", bin, 0, "not found in the folders of PATH"},
        {"c:\\www\\netscape.exe", "c:\\www", 0, "no such file"},
        {root + "/plain file", "", 0, "not executable, and xdg-open is not installed to open it"},
        {qrec + std::string("\0/x", 3), "", 0, "the text holds a zero byte"},  // would start qrec if cut
        {"xterm -e telnet", "", 0,  // a blank: arguments, which a path does not take
         "a path takes no arguments: put the command in a menu entry, or use Run in a terminal in Browse..."},
        {root + "/qrec --help", "", 0,
         "a path takes no arguments: put the command in a menu entry, or use Run in a terminal in Browse..."},
        {bin + "/no-interpreter", "", ENOEXEC,  // no shell to fall back on
         "not a program this system can run (a script needs a #! line)"},
        {bin + "/lost-interpreter", "", ENOENT, "the file or its interpreter is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.program + "] in [" + c.directory + "]");
        const ShellResult result = Launch(c.program, c.directory);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error) << result.reason;
        EXPECT_EQ(result.reason, c.reason);
    }
    // Every failure above is known before the launch returns, so nothing can
    // still be on its way.
    EXPECT_TRUE(recorder.Recorded().empty());
    EXPECT_EQ(MarkersIn(bin), "");
    EXPECT_EQ(MarkersIn(root), "");
}

// A given working directory that cannot be entered gives way to the program's
// own folder; a program found on PATH starts in the home folder anyway.
TEST_F(LaunchTest, AWorkingDirectoryThatCannotBeEnteredGivesWayToTheProgramsFolder)
{
    const std::string bin = Dir("bin");
    const std::string other = Dir("other");
    const std::string work = Dir("work");
    const std::string colon = Dir("app:2");   // "/app:2/run" cut at ":" gives ".../app"
    const std::string docs = Dir("docs");
    const std::string home = std::getenv("HOME");
    LaunchRecorder::Install(bin + "/qrec");
    LaunchRecorder::Install(other + "/qrec");
    LaunchRecorder::Install(colon + "/run");
    LaunchRecorder::Install(bin + "/xdg-open");
    std::ofstream(root + "/plain file") << "text\n";
    std::ofstream(docs + "/page.html") << "text\n";
    const ScopedVariable path("PATH", bin + ":/usr/bin:/bin");
    const ScopedWorkingDirectory cwd(work);

    struct Case {
        std::string program, directory;
        std::string workingDirectory;
    };
    const std::string missing = root + "/app";
    const Case cases[] = {
        {other + "/qrec", work, work},                   // enterable: used as given
        {other + "/qrec", root + "/no such dir", other}, // missing: the program's folder
        {other + "/qrec", root + "/plain file", other},  // not a folder: the same
        {colon + "/run", missing, colon},
        {docs + "/page.html", missing, docs},            // a document: its folder
        {"qrec", missing, home},                         // a bare name: home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.program + "] in [" + c.directory + "]");
        const ShellResult result = Launch(c.program, c.directory);
        ASSERT_TRUE(result) << result.reason;
        const auto records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].workingDirectory, c.workingDirectory);
        recorder.Clear();
    }
    EXPECT_TRUE(recorder.Recorded().empty());
}

// The startup id of one launch reaches that program, in place of any the
// launcher itself was started with; the rest of the environment is as before.
TEST_F(LaunchTest, ExtraEnvironmentReachesThatProgramOnly)
{
    const std::string qrec = Dir("bin") + "/qrec";
    LaunchRecorder::Install(qrec);
    const ScopedVariable stale("DESKTOP_STARTUP_ID", "launcher-of-quorvel_TIME1");
    const std::string id = "quorvel-42-host-qrec-0_TIME123456";

    ASSERT_TRUE(Launch(qrec, {}, {"DESKTOP_STARTUP_ID=" + id, "QV_EXTRA=a=b"}));
    auto records = recorder.Wait(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].environment.at("DESKTOP_STARTUP_ID"), id);
    EXPECT_EQ(records[0].environment.at("QV_EXTRA"), "a=b");
    EXPECT_EQ(records[0].environment.at("QUORVEL_RECORDER_DIR"), root + "/records");
    EXPECT_EQ(std::getenv("QV_EXTRA"), nullptr);
    recorder.Clear();

    ASSERT_TRUE(Launch(qrec));
    records = recorder.Wait(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].environment.contains("QV_EXTRA"));
}

TEST_F(LaunchTest, DocumentsAndFoldersOpenWithTheDesktopDefault)
{
    const std::string fakeBin = Dir("fakebin");
    const std::string docs = Dir("docs");
    LaunchRecorder::Install(fakeBin + "/xdg-open");
    Dir("docs/folder");
    std::ofstream(docs + "/read me.txt") << "text\n";
    std::ofstream(docs + "/-notes.txt") << "text\n";
    const ScopedVariable path("PATH", fakeBin + ":/usr/bin:/bin");

    struct Case {
        std::string program, directory, opened;
    };
    const Case cases[] = {
        {docs + "/read me.txt", "", docs + "/read me.txt"},
        {docs + "/folder", "", docs + "/folder"},
        {"./-notes.txt", docs, docs + "/./-notes.txt"},  // absolute: no option, no cwd mix-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const ShellResult result = Launch(c.program, c.directory);
        ASSERT_TRUE(result) << result.reason;
        const auto records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, (Strings{"xdg-open", c.opened}));
        EXPECT_EQ(records[0].workingDirectory, docs);
        recorder.Clear();
    }

    const ScopedVariable noOpener("PATH", "/nonexistent");
    const ShellResult result = Launch(docs + "/read me.txt");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "not executable, and xdg-open is not installed to open it");
}

// Opens descriptors without close-on-exec, holds the instance lock, blocks and
// ignores signals; the started program must see none of it.
TEST_F(LaunchTest, ProgramInheritsOnlyStandardDescriptorsAndDefaultSignals)
{
    const std::string qrec = Dir("bin") + "/qrec";
    LaunchRecorder::Install(qrec);
    const InstanceLock lock("quorvel");
    ASSERT_FALSE(lock.PreviousInstance());
    const int extra = open("/dev/null", O_RDONLY);
    ASSERT_EQ(dup2(extra, 100), 100);
    int leakyPipe[2];
    ASSERT_EQ(pipe(leakyPipe), 0);
    const int savedStdin = dup(STDIN_FILENO);
    ASSERT_EQ(dup2(leakyPipe[0], STDIN_FILENO), STDIN_FILENO);  // not /dev/null

    sigset_t blocked;
    sigset_t oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);
    const auto oldUsr2 = signal(SIGUSR2, SIG_IGN);
    const auto oldPipe = signal(SIGPIPE, SIG_IGN);
    const auto oldHup = signal(SIGHUP, SIG_IGN);

    const ShellResult result = Launch(qrec);

    sigset_t maskAfter;
    pthread_sigmask(SIG_SETMASK, &oldMask, &maskAfter);
    signal(SIGUSR2, oldUsr2);
    signal(SIGPIPE, oldPipe);
    signal(SIGHUP, oldHup);
    dup2(savedStdin, STDIN_FILENO);
    for (const int fd : {savedStdin, extra, 100, leakyPipe[0], leakyPipe[1]})
        close(fd);

    ASSERT_TRUE(result) << result.reason;
    EXPECT_TRUE(sigismember(&maskAfter, SIGUSR1)) << "our own mask must be restored";
    const auto records = recorder.Wait(1);
    ASSERT_EQ(records.size(), 1u);
    const auto& seen = records[0];
    std::set<int> descriptors;
    for (const auto& [fd, target] : seen.descriptors)
        descriptors.insert(fd);
    EXPECT_EQ(descriptors, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(seen.descriptors.at(0), "/dev/null");
    EXPECT_EQ(seen.blockedSignals, "0000000000000000");
    EXPECT_EQ(seen.ignoredSignals, "0000000000000000");
}

// The strongest form of "not inherited": the program still runs when we let
// go of the lock, and a new holder gets it.
TEST_F(LaunchTest, StartedProgramDoesNotKeepTheInstanceLock)
{
    const std::string qrec = Dir("bin") + "/qrec";
    LaunchRecorder::Install(qrec);
    const ScopedVariable linger("QUORVEL_RECORDER_LINGER", "1");
    auto lock = std::make_unique<InstanceLock>("quorvel");
    ASSERT_FALSE(lock->PreviousInstance());

    ASSERT_TRUE(Launch(qrec));
    const auto records = recorder.Wait(1);
    ASSERT_EQ(records.size(), 1u);
    lock.reset();
    const InstanceLock next("quorvel");
    EXPECT_FALSE(next.PreviousInstance());
    kill(records[0].pid, SIGKILL);
}

TEST_F(LaunchTest, OwnEnvironmentChangesAreHiddenFromStartedPrograms)
{
    const std::string qrec = Dir("bin") + "/qrec";
    LaunchRecorder::Install(qrec);
    const ScopedVariable kept("QV_SHELL_KEPT", "before");
    const ScopedVariable dropped("QV_SHELL_DROPPED", "before");
    unsetenv("QV_SHELL_ADDED");

    SetOwnEnvironmentVariable("QV_SHELL_KEPT", "own");
    SetOwnEnvironmentVariable("QV_SHELL_KEPT", "own again");
    SetOwnEnvironmentVariable("QV_SHELL_DROPPED", nullptr);
    SetOwnEnvironmentVariable("QV_SHELL_ADDED", "own");
    EXPECT_STREQ(std::getenv("QV_SHELL_KEPT"), "own again");
    EXPECT_EQ(std::getenv("QV_SHELL_DROPPED"), nullptr);
    EXPECT_STREQ(std::getenv("QV_SHELL_ADDED"), "own");

    ASSERT_TRUE(Launch(qrec));
    const auto records = recorder.Wait(1);
    ASSERT_EQ(records.size(), 1u);
    const auto& env = records[0].environment;
    EXPECT_EQ(env.at("QV_SHELL_KEPT"), "before");
    EXPECT_EQ(env.at("QV_SHELL_DROPPED"), "before");
    EXPECT_FALSE(env.contains("QV_SHELL_ADDED"));
    EXPECT_EQ(env.at("QUORVEL_RECORDER_DIR"), root + "/records");  // the rest is passed on
}

// Zombie children of this process, by pid.
std::set<int> ZombieChildren()
{
    std::set<int> zombies;
    const std::string me = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; comm may hold spaces, so parse after ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (state == "Z" && ppid == me)
            zombies.insert(std::stoi(line));
    }
    return zombies;
}

TEST_F(LaunchTest, ManyLaunchesLeaveNoChildBehind)
{
    int started = 0;
    for (int i = 0; i < 200; ++i)
        started += static_cast<bool>(Launch("/bin/true"));
    EXPECT_EQ(started, 200);
    EXPECT_TRUE(ZombieChildren().empty());
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "a child of ours is still there";
    EXPECT_EQ(errno, ECHILD);
}

// Makes this process the reaper of every orphan below it for one test: a
// program started through an intermediate process, and anything a shell or
// the program might start, ends up as our child, so what we reap is all that
// was started.
class ScopedSubreaper {
public:
    ScopedSubreaper() { ok_ = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
    ~ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Waits for every child there is; their pids.
std::set<int> ReapAllChildren()
{
    std::set<int> reaped;
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, 0)) > 0 || errno == EINTR;) {
        if (pid > 0)
            reaped.insert(pid);
    }
    return reaped;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat x {};
    struct stat y {};
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev
        && x.st_ino == y.st_ino;
}

TEST_F(LaunchTest, HostileNameStartsThatFileAsTheOnlyProcess)
{
    const std::string dir = Dir("hostile");
    const Strings names = {
        "|", "&", ";", "$(touch MARK1)", "`touch MARK2`", "-", "-c", "'", "\"",
        "a b|c&d;e $(f) `g` 'h\"", "\x80\xfe\xc3(", std::string(255 - dir.size() - 1, 'L'),
    };
    const ScopedVariable linger("QUORVEL_RECORDER_LINGER", "1");
    const ScopedWorkingDirectory cwd(dir);
    const ScopedSubreaper subreaper;
    ASSERT_TRUE(subreaper.Ok());
    ASSERT_TRUE(ReapAllChildren().empty());
    for (const std::string& name : names) {
        const std::string program = dir + "/" + name;
        SCOPED_TRACE(program);
        LaunchRecorder::Install(program);
        ASSERT_TRUE(Launch(program));
        const auto records = recorder.Wait(1);
        ASSERT_EQ(records.size(), 1u);
        const int pid = records[0].pid;
        EXPECT_TRUE(SameFile("/proc/" + std::to_string(pid) + "/exe", program));
        EXPECT_EQ(records[0].arguments, Strings{program});
        kill(pid, SIGKILL);
        EXPECT_EQ(ReapAllChildren(), std::set<int>{pid});
        recorder.Clear();
    }
    EXPECT_EQ((dir + "/" + names.back()).size(), 255u);
    EXPECT_EQ(MarkersIn(dir), "");
}

}  // namespace
