#include "system/ProcessSpawn.h"

#include "system/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Stage : int { Fork = 1, Directory, Exec };

// Sent by a child through the close-on-exec report pipe when it fails. An exec
// that succeeds closes the pipe without a word.
struct ChildReport {
    Stage stage;
    int error;
};

struct ExecArguments {
    const char* file;
    char* const* argv;
    char* const* envp;
    const char* directory;  // nullptr: stay
    const char* fallbackDirectory;  // when `directory` cannot be entered; nullptr: fail
    int devNull;
    int reportFd;
    int descriptorLimit;    // for the close_range fallback
};

std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void Report(int fd, Stage stage, int error)
{
    const ChildReport report{stage, error};
    [[maybe_unused]] const ssize_t ignored = write(fd, &report, sizeof report);
}

void ResetSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &action, nullptr);  // fails harmlessly for KILL and STOP
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Every descriptor above 2 closes at exec, whoever opened it and how.
void CloseOnExecFrom3(int descriptorLimit)
{
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = 3; fd < descriptorLimit; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void RunProgram(const ExecArguments& exec)
{
    ResetSignals();
    dup2(exec.devNull, STDIN_FILENO);  // devNull > 2, so this always copies
    CloseOnExecFrom3(exec.descriptorLimit);
    if (exec.directory && chdir(exec.directory) != 0) {
        const int error = errno;  // the given directory's, the one to report
        if (!exec.fallbackDirectory || chdir(exec.fallbackDirectory) != 0) {
            Report(exec.reportFd, Stage::Directory, error);
            _exit(127);
        }
    }
    execve(exec.file, exec.argv, exec.envp);
    Report(exec.reportFd, Stage::Exec, errno);
    _exit(127);
}

// The children share our memory (CLONE_VM | CLONE_VFORK): nothing is copied,
// and each parent sleeps until its child has exec'd or ended. Two plain forks
// copied the page tables of the whole Qt process (some 30 MB in over 400
// mappings) twice and tore both copies down again; measured from the click to
// the program's first instruction, that took 3.4 times as long as a bare
// posix_spawn from a minimal Qt program, and sharing the memory brought it to
// about 1.2 times (1.1 ms against 0.94 ms). Each child runs on a stack of its
// own, made before the first clone.
constexpr std::size_t ChildStackSize = 64 * 1024;

struct CloneStacks {
    void* memory = MAP_FAILED;
    CloneStacks() { memory = mmap(nullptr, 2 * ChildStackSize, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0); }
    ~CloneStacks() { if (memory != MAP_FAILED) munmap(memory, 2 * ChildStackSize); }
    char* Top(int which) const { return static_cast<char*>(memory) + (which + 1) * ChildStackSize; }
};

struct CloneArguments {
    const ExecArguments* exec;
    char* grandchildStackTop;
};

[[noreturn]] int RunGrandchild(void* arg)
{
    RunProgram(*static_cast<const ExecArguments*>(arg));
}

// The intermediate child: a new session, then the program in a grandchild
// that init adopts, so nobody has to wait for it.
int RunIntermediate(void* arg)
{
    const auto* args = static_cast<const CloneArguments*>(arg);
    setsid();
    const pid_t grandchild = clone(RunGrandchild, args->grandchildStackTop, CLONE_VM | CLONE_VFORK | SIGCHLD,
                                   const_cast<ExecArguments*>(args->exec));
    if (grandchild < 0)
        Report(args->exec->reportFd, Stage::Fork, errno);
    _exit(0);
}

// Moves a descriptor above 2, so that it can never be taken for the started
// program's standard input, output or error.
int AboveStandardDescriptors(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

int DescriptorLimit()
{
    constexpr rlim_t cap = 1 << 20;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return static_cast<int>(cap);
    return static_cast<int>(std::min(limit.rlim_cur, cap));
}

// Reaps the intermediate child; false when it did not end normally. Should a
// SIGCHLD handler elsewhere have reaped it already, the report pipe decides.
bool ReapIntermediate(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return errno == ECHILD;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the report, if any: 0 bytes means the program was exec'd.
ssize_t ReadReport(int fd, ChildReport& report)
{
    ssize_t total = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    while (total < static_cast<ssize_t>(sizeof report)) {
        const ssize_t got = read(fd, bytes + total, sizeof report - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

ShellResult ResultOf(ssize_t reportSize, const ChildReport& report, bool intermediateOk,
                     const std::string& directory)
{
    if (reportSize == sizeof report) {
        switch (report.stage) {
        case Stage::Fork:
            return ShellResult::Failed(report.error, "cannot create a process: " + ErrorPhrase(report.error));
        case Stage::Directory:
            return ShellResult::Failed(report.error, "cannot enter the working directory " + directory + ": "
                                             + FolderErrorPhrase(report.error));
        case Stage::Exec:
            // The file was there a moment ago: what is missing is what runs it.
            return ShellResult::Failed(report.error, report.error == ENOENT ? "the file or its interpreter is missing"
                                                                 : ErrorPhrase(report.error));
        }
    }
    if (!intermediateOk || reportSize != 0)
        return ShellResult::Failed(ECHILD, "the launching process failed");
    return ShellResult::Started();
}

// The parent's descriptors for one launch, all above 2 and close-on-exec.
struct LaunchDescriptors {
    FileDescriptor devNull;
    FileDescriptor reportRead;
    FileDescriptor reportWrite;
};

// Opens them; returns 0, or the errno of the failure.
int OpenLaunchDescriptors(LaunchDescriptors& fds)
{
    fds.devNull.Reset(AboveStandardDescriptors(open("/dev/null", O_RDONLY | O_CLOEXEC)));
    if (!fds.devNull.Valid())
        return errno;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return errno;
    fds.reportRead.Reset(AboveStandardDescriptors(pipeFds[0]));
    fds.reportWrite.Reset(AboveStandardDescriptors(pipeFds[1]));
    return fds.reportRead.Valid() && fds.reportWrite.Valid() ? 0 : errno;
}

// Forks the intermediate child, with every signal blocked across the fork so
// that no handler of ours runs in a child before it resets them.
pid_t ForkIntermediate(const ExecArguments& exec, int& error)
{
    CloneStacks stacks;
    if (stacks.memory == MAP_FAILED) {
        error = errno;
        return -1;
    }
    CloneArguments args{&exec, stacks.Top(1)};
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = clone(RunIntermediate, stacks.Top(0), CLONE_VM | CLONE_VFORK | SIGCHLD, &args);
    error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return child;
}

}  // namespace

ShellResult Spawn(LaunchPlan& plan)
{
    std::vector<char*> argv = PointersTo(plan.arguments);
    std::vector<char*> envp = PointersTo(plan.environment);
    LaunchDescriptors fds;
    if (const int error = OpenLaunchDescriptors(fds))
        return ShellResult::Failed(error, "cannot open /dev/null or a pipe: " + ErrorPhrase(error));

    const auto optional = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    const ExecArguments exec{plan.file.c_str(), argv.data(), envp.data(),
                             optional(plan.directory), optional(plan.fallbackDirectory),
                             fds.devNull.Get(), fds.reportWrite.Get(), DescriptorLimit()};
    int forkError = 0;
    const pid_t child = ForkIntermediate(exec, forkError);
    // Only the children may hold the write end, so that the read sees its end.
    fds.reportWrite.Reset();
    if (child < 0)
        return ShellResult::Failed(forkError, "cannot create a process: " + ErrorPhrase(forkError));

    const bool intermediateOk = ReapIntermediate(child);
    ChildReport report{};
    const ssize_t reportSize = ReadReport(fds.reportRead.Get(), report);
    return ResultOf(reportSize, report, intermediateOk, plan.directory);
}
