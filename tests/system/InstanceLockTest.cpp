#include "TestHome.h"
#include "system/InstanceLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads one byte, or returns -1 at end of file.
int ReadByte(int fd)
{
    char byte = 0;
    return read(fd, &byte, 1) == 1 ? byte : -1;
}

struct Pipe {
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() { CloseWrite(), close(fds[0]); }
    void CloseWrite()
    {
        if (fds[1] >= 0)
            close(fds[1]);
        fds[1] = -1;
    }
    int Read() const { return fds[0]; }
    int Write() const { return fds[1]; }
    int fds[2] = {-1, -1};
};

// Another instance, as a forked process: it waits until `go` closes, tries the
// lock, tells `results` '1' (acquired) or '0' (previous instance), then keeps
// whatever it got until `release` closes or it is killed.
pid_t StartInstance(Pipe& go, Pipe& results, Pipe& release)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    go.CloseWrite();
    release.CloseWrite();
    ReadByte(go.Read());
    const InstanceLock lock("quorvel");
    const char result = lock.PreviousInstance() ? '0' : '1';
    [[maybe_unused]] const ssize_t ignored = write(results.Write(), &result, 1);
    ReadByte(release.Read());
    _exit(0);
}

void Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The descriptor flags of our open descriptor for `path`, or -1.
int DescriptorFlagsFor(const std::string& path)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error).string() == path)
            return fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    return -1;
}

// Where the lock goes for each state of the runtime folder: the runtime
// folder only when it is private to us, otherwise our own private folder in the
// cache, made 0700; never anywhere shared.
TEST(InstanceLockTest, LockFileLivesInAFolderPrivateToTheUser)
{
    const std::string root = TestHome::Root();
    const std::string runtime = root + "/runtime";
    const std::string own = root + "/home/.cache/quorvel";
    const bool root_user = geteuid() == 0;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string expectedDirectory;
    };
    const std::vector<Case> cases = {
        {"private runtime folder", [] {}, runtime},
        {"unset", [] { unsetenv("XDG_RUNTIME_DIR"); }, own},
        {"empty", [] { setenv("XDG_RUNTIME_DIR", "", 1); }, own},
        {"relative", [] { setenv("XDG_RUNTIME_DIR", "runtime", 1); }, own},
        {"missing", [&] { setenv("XDG_RUNTIME_DIR", (root + "/missing").c_str(), 1); }, own},
        {"open to others", [&] { chmod(runtime.c_str(), 01777); }, own},
        {"another user's", [&] {
             if (root_user) {
                 EXPECT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
             }
         }, root_user ? own : runtime},
        {"cache home set", [&] {
             unsetenv("XDG_RUNTIME_DIR");
             setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
         }, root + "/cache/quorvel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("XDG_CACHE_HOME");
        chmod(runtime.c_str(), 0700);
        ASSERT_EQ(chown(runtime.c_str(), geteuid(), getegid()), 0);
        c.arrange();
        EXPECT_EQ(InstanceLock::LockPath("quorvel"), c.expectedDirectory + "/quorvel.lock");
        struct stat st {};
        ASSERT_EQ(stat(c.expectedDirectory.c_str(), &st), 0);
        if (c.expectedDirectory != runtime) {
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
    unsetenv("XDG_CACHE_HOME");
}

// Our cache folder is used only while it is ours and closed to others' writes;
// otherwise there is no private place, and the start goes ahead unlocked.
TEST(InstanceLockTest, AnOwnFolderOthersCanWriteToIsNotUsed)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::string own = TestHome::Root() + "/home/.cache/quorvel";
    fs::create_directories(own);
    chmod(own.c_str(), 0777);
    EXPECT_EQ(InstanceLock::LockPath("quorvel"), "");
    EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
    EXPECT_FALSE(fs::exists(own + "/quorvel.lock"));
}

// Without a usable runtime folder a second start is refused all the same.
TEST(InstanceLockTest, WithoutARuntimeFolderASecondStartIsStillRefused)
{
    for (const char* runtime : {"", "/nonexistent-runtime"}) {
        SCOPED_TRACE(runtime);
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        Pipe go, results, release;
        go.CloseWrite();
        const pid_t holder = StartInstance(go, results, release);
        ASSERT_GT(holder, 0);
        ASSERT_EQ(ReadByte(results.Read()), '1');
        EXPECT_TRUE(InstanceLock("quorvel").PreviousInstance());
        release.CloseWrite();
        Reap(holder);
        EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
    }
}

TEST(InstanceLockTest, HeldLockIsPrivateCloseOnExecAndItsFileOutlivesIt)
{
    const std::string path = InstanceLock::LockPath("quorvel");
    {
        const InstanceLock lock("quorvel");
        ASSERT_FALSE(lock.PreviousInstance());
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        const int flags = DescriptorFlagsFor(path);
        ASSERT_NE(flags, -1) << "the lock is held through an open descriptor";
        EXPECT_TRUE(flags & FD_CLOEXEC);
    }
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(DescriptorFlagsFor(path), -1);
    const InstanceLock again("quorvel");
    EXPECT_FALSE(again.PreviousInstance());
}

TEST(InstanceLockTest, RunningInstanceRefusesOthersUntilItDies)
{
    Pipe go, results, release;
    go.CloseWrite();
    const pid_t holder = StartInstance(go, results, release);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(ReadByte(results.Read()), '1');

    EXPECT_TRUE(InstanceLock("quorvel").PreviousInstance());
    EXPECT_TRUE(InstanceLock("quorvel").PreviousInstance()) << "the holder keeps its lock";

    kill(holder, SIGKILL);
    Reap(holder);
    EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
}

TEST(InstanceLockTest, SimultaneousStartsHaveExactlyOneWinner)
{
    constexpr int starts = 8;
    Pipe go, results, release;
    std::vector<pid_t> pids;
    for (int i = 0; i < starts; ++i)
        pids.push_back(StartInstance(go, results, release));
    results.CloseWrite();
    go.CloseWrite();  // all start at once

    std::string answers;
    for (int byte; answers.size() < starts && (byte = ReadByte(results.Read())) != -1;)
        answers += static_cast<char>(byte);
    release.CloseWrite();
    for (const pid_t pid : pids)
        Reap(pid);

    EXPECT_EQ(answers.size(), static_cast<std::size_t>(starts));
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '1'), 1) << answers;
}

// The holder leaves a short text for a second start, which reads it through
// the same private folder. A new text replaces the old one whole; only the
// holder may publish, and only a short text; a holder that ends takes its
// text away.
TEST(InstanceLockTest, TheHoldersPublishedTextReachesASecondStart)
{
    EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), std::nullopt) << "no lock file yet";
    {
        InstanceLock holder("quorvel");
        ASSERT_FALSE(holder.PreviousInstance());
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), std::nullopt) << "nothing published yet";

        EXPECT_TRUE(holder.Publish("0x3a00007 a longer first text"));
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), "0x3a00007 a longer first text");
        EXPECT_TRUE(holder.Publish("0x3c0000b"));
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), "0x3c0000b");

        InstanceLock second("quorvel");
        ASSERT_TRUE(second.PreviousInstance());
        EXPECT_FALSE(second.Publish("0x1"));
        EXPECT_FALSE(holder.Publish(std::string(InstanceLock::MaxPublished + 1, 'x')));
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), "0x3c0000b");
        const std::string longest(InstanceLock::MaxPublished, 'y');
        EXPECT_TRUE(holder.Publish(longest));
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), longest);
    }
    EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), std::nullopt);

    // More than a holder ever writes is no published text.
    std::ofstream(InstanceLock::LockPath("quorvel")) << std::string(InstanceLock::MaxPublished + 1, 'z');
    EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), std::nullopt);
}

// Only a regular file of ours in the private folder is a lock file: a link
// there is not followed (it could lead to a file someone else holds), a FIFO
// is not waited on. Without a lock file the start goes ahead.
TEST(InstanceLockTest, OnlyARegularFileOfOursIsTheLockFile)
{
    const std::string path = InstanceLock::LockPath("quorvel");
    const std::string elsewhere = TestHome::Root() + "/elsewhere.lock";
    std::ofstream(elsewhere) << "0x1";
    const int other = open(elsewhere.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a link to a held file", [&] { fs::create_symlink(elsewhere, path); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
        EXPECT_EQ(InstanceLock::ReadPublished("quorvel"), std::nullopt);
        fs::remove(path);
    }
    close(other);
}

// The cache folder's name is swapped, over and over, between a link to our
// private folder and a link to a folder anyone may write to, where a lock
// file is held: as another user who can write where the cache lies could do.
// The folder is checked as it was opened and the lock file opened inside it,
// so a start either locks in our folder or finds no private folder and goes
// ahead; it is never sent to the held lock file and refused.
TEST(InstanceLockTest, ALinkSwappedOnTheWayCannotRefuseTheStart)
{
    constexpr int Starts = 2000;
    const std::string root = TestHome::Root();
    const std::string shared = root + "/shared";
    const std::string mine = root + "/mine";
    const std::string theirs = root + "/theirs";
    for (const std::string& folder : {shared, mine, theirs})
        fs::create_directory(folder);
    ASSERT_EQ(chmod(mine.c_str(), 0700), 0);
    ASSERT_EQ(chmod(theirs.c_str(), 0777), 0);
    std::ofstream(theirs + "/quorvel.lock") << "";
    const int held = open((theirs + "/quorvel.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", shared.c_str(), 1);
    fs::create_symlink(mine, shared + "/quorvel");

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        const std::string next = shared + "/next";
        for (bool toTheirs = true; !stop; toTheirs = !toTheirs) {
            symlink((toTheirs ? theirs : mine).c_str(), next.c_str());
            rename(next.c_str(), (shared + "/quorvel").c_str());
        }
    });
    int refused = 0;
    for (int start = 0; start < Starts; ++start)
        refused += InstanceLock("quorvel").PreviousInstance() ? 1 : 0;
    stop = true;
    swapper.join();
    close(held);
    unsetenv("XDG_CACHE_HOME");

    EXPECT_EQ(refused, 0) << "of " << Starts << " starts";
}

// Without a usable lock file nobody can be told apart, and refusing to start
// for good would be the worse mistake.
TEST(InstanceLockTest, NoPrivateFolderAtAllDoesNotRefuseTheStart)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::string blocked = TestHome::Root() + "/blocked";
    { std::ofstream file(blocked); }  // a file where the cache folder would go
    setenv("XDG_CACHE_HOME", blocked.c_str(), 1);
    EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
    EXPECT_FALSE(InstanceLock("quorvel").PreviousInstance());
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
