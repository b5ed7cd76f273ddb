#include "ShellLaunch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Variables this process changed for itself, with the values the programs it
// starts must see instead (nullopt: the variable did not exist).

std::mutex ownEnvironmentMutex;

std::map<std::string, std::optional<std::string>>& OwnEnvironmentOriginals()
{
    static std::map<std::string, std::optional<std::string>> originals;
    return originals;
}

// The environment for a started program: ours, with our own changes undone.
std::vector<std::string> ChildEnvironment()
{
    const std::lock_guard lock(ownEnvironmentMutex);
    const auto& originals = OwnEnvironmentOriginals();
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (!originals.contains(std::string(text.substr(0, text.find('=')))))
            env.emplace_back(text);
    }
    for (const auto& [name, value] : originals) {
        if (value)
            env.push_back(name + "=" + *value);
    }
    return env;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Sets or adds each "NAME=value" of `extra`.
void SetEntries(std::vector<std::string>& env, std::span<const std::string> extra)
{
    for (const std::string& entry : extra) {
        const auto same = [&](const std::string& e) { return NameOf(e) == NameOf(entry); };
        std::erase_if(env, same);
        env.push_back(entry);
    }
}

std::optional<std::string> ValueIn(const std::vector<std::string>& env, std::string_view name)
{
    for (const std::string& entry : env) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0
            && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Finding what to start.

ShellResult Failure(int error, std::string reason)
{
    return ShellResult{false, error, std::move(reason)};
}

// What an errno means for a file that was to be started, in a few words.
std::string ErrorPhrase(int error)
{
    switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    case ENOEXEC: return "not a program this system can run (a script needs a #! line)";
    case ETXTBSY: return "the file is being written";
    case ENOMEM: return "out of memory";
    case EAGAIN: return "too many processes";
    default: break;
    }
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The same for a folder to be entered.
std::string FolderErrorPhrase(int error)
{
    switch (error) {
    case ENOENT: return "no such folder";
    case ENOTDIR: return "not a folder";
    default: return ErrorPhrase(error);
    }
}

bool IsBareName(std::string_view program)
{
    return program.find_first_of("/:\\") == std::string_view::npos;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// The PATH the started program will see, or the system's default path.
std::string SearchPathOf(const std::vector<std::string>& env)
{
    if (auto path = ValueIn(env, "PATH"))
        return *path;
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.resize(fallback.find('\0'));
    return fallback;
}

// Searches the absolute entries of `searchPath` for an executable `name`.
// Empty and relative entries are skipped: they would name the working
// directory, where a bare name must never be looked up.
std::optional<std::string> FindOnPath(std::string_view name, std::string_view searchPath)
{
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view entry = searchPath.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/') {
            std::string candidate(entry);
            if (candidate.back() != '/')
                candidate += '/';
            candidate += name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The folder a file name lies in: the part before its last "/" ("/" for a
// file in the root); empty without a "/".
std::string FolderOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? std::string("/") : std::string(name.substr(0, slash));
}

// The directory the program starts in; empty means "inherit ours".
std::string LaunchDirectory(std::string_view program, std::string_view directory)
{
    return directory.empty() ? FolderOf(program) : std::string(directory);
}

// The absolute file name of a program or document given with a separator.
// A relative name is taken from the request's directory when one is given,
// else from our working directory (the directory cut from the program itself
// is relative to the same place, so both agree).
std::string AbsoluteFileName(std::string_view program, std::string_view directory,
                             std::error_code& error)
{
    if (program.front() == '/')
        return std::string(program);
    std::filesystem::path base = std::filesystem::current_path(error);
    if (error)
        return {};
    if (!directory.empty())
        base /= std::filesystem::path(std::string(directory));
    return (base / std::filesystem::path(std::string(program))).string();
}

// What one launch execs: the file, its argument vector and environment, the
// directory to enter first (empty: stay where we are), and the one to enter
// when that fails (empty: none, the launch fails).
struct LaunchPlan {
    std::string file;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string directory;
    std::string fallbackDirectory;
};

bool HoldsZeroByte(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

ShellResult Success()
{
    return ShellResult{true, 0, {}};
}

// A program or document named with a separator. A file that is not executable,
// or a folder, goes to the desktop's default application, which gets the
// absolute name: it survives the change of directory and cannot be taken for
// an option. (Parameters would mean nothing to it and are not passed.)
// A given directory that cannot be entered gives way to the file's own folder,
// which exists: the file was just found in it.
ShellResult PlanNamedFile(std::string_view program, std::string_view directory,
                          const std::string& searchPath, LaunchPlan& plan)
{
    std::error_code error;
    std::string absolute = AbsoluteFileName(program, directory, error);
    if (error)
        return Failure(error.value(), "the folder it is relative to is gone");
    struct stat st {};
    if (stat(absolute.c_str(), &st) != 0) {
        const int statError = errno;
        return Failure(statError, ErrorPhrase(statError));
    }
    if (!directory.empty())
        plan.fallbackDirectory = FolderOf(absolute);
    if (IsExecutableFile(absolute)) {
        plan.file = std::move(absolute);
        return Success();
    }
    auto opener = FindOnPath("xdg-open", searchPath);
    if (!opener)
        return Failure(ENOENT, "not executable, and xdg-open is not installed to open it");
    plan.file = std::move(*opener);
    plan.arguments = {"xdg-open", std::move(absolute)};
    return Success();
}

ShellResult PlanLaunch(std::string_view program, std::string_view parameters,
                       std::string_view directory, std::span<const std::string> extraEnvironment,
                       LaunchPlan& plan)
{
    if (program.empty())
        return Failure(ENOENT, "no program set");
    // A zero byte would cut the text short and start something else.
    if (HoldsZeroByte(program) || HoldsZeroByte(parameters) || HoldsZeroByte(directory))
        return Failure(EINVAL, "the text holds a zero byte");

    plan.environment = ChildEnvironment();
    SetEntries(plan.environment, extraEnvironment);
    plan.directory = LaunchDirectory(program, directory);
    plan.arguments = {std::string(program)};
    if (!parameters.empty())
        plan.arguments.emplace_back(parameters);
    const std::string searchPath = SearchPathOf(plan.environment);
    if (!IsBareName(program))
        return PlanNamedFile(program, directory, searchPath, plan);

    auto found = FindOnPath(program, searchPath);
    if (!found)
        return Failure(ENOENT, "not found in the folders of PATH");
    plan.file = std::move(*found);
    return Success();
}

// ---------------------------------------------------------------------------
// Starting it: fork, setsid, fork again, exec. Everything the children need is
// built before the first fork; after it only async-signal-safe calls are made.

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
// and each parent sleeps until its child has exec'd or ended. Each runs on a
// stack of its own, made before the first clone.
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
            return Failure(report.error, "cannot create a process: " + ErrorPhrase(report.error));
        case Stage::Directory:
            return Failure(report.error, "cannot enter the working directory " + directory + ": "
                                             + FolderErrorPhrase(report.error));
        case Stage::Exec:
            // The file was there a moment ago: what is missing is what runs it.
            return Failure(report.error, report.error == ENOENT ? "the file or its interpreter is missing"
                                                                 : ErrorPhrase(report.error));
        }
    }
    if (!intermediateOk || reportSize != 0)
        return Failure(ECHILD, "the launching process failed");
    return Success();
}

// The parent's descriptors for one launch, all above 2 and close-on-exec.
struct LaunchDescriptors {
    int devNull = -1;
    int reportRead = -1;
    int reportWrite = -1;

    ~LaunchDescriptors()
    {
        for (const int fd : {devNull, reportRead, reportWrite}) {
            if (fd >= 0)
                close(fd);
        }
    }
    void CloseInParent(int& fd)
    {
        close(fd);
        fd = -1;
    }
};

// Opens them; returns 0, or the errno of the failure.
int OpenLaunchDescriptors(LaunchDescriptors& fds)
{
    fds.devNull = AboveStandardDescriptors(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (fds.devNull < 0)
        return errno;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return errno;
    fds.reportRead = AboveStandardDescriptors(pipeFds[0]);
    fds.reportWrite = AboveStandardDescriptors(pipeFds[1]);
    return fds.reportRead < 0 || fds.reportWrite < 0 ? errno : 0;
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

ShellResult Spawn(LaunchPlan& plan)
{
    std::vector<char*> argv = PointersTo(plan.arguments);
    std::vector<char*> envp = PointersTo(plan.environment);
    LaunchDescriptors fds;
    if (const int error = OpenLaunchDescriptors(fds))
        return Failure(error, "cannot open /dev/null or a pipe: " + ErrorPhrase(error));

    const auto optional = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    const ExecArguments exec{plan.file.c_str(), argv.data(), envp.data(),
                             optional(plan.directory), optional(plan.fallbackDirectory),
                             fds.devNull, fds.reportWrite, DescriptorLimit()};
    int forkError = 0;
    const pid_t child = ForkIntermediate(exec, forkError);
    // Only the children may hold the write end, so that the read sees its end.
    fds.CloseInParent(fds.reportWrite);
    if (child < 0)
        return Failure(forkError, "cannot create a process: " + ErrorPhrase(forkError));

    const bool intermediateOk = ReapIntermediate(child);
    ChildReport report{};
    const ssize_t reportSize = ReadReport(fds.reportRead, report);
    return ResultOf(reportSize, report, intermediateOk, plan.directory);
}

}  // namespace

ShellResult ShellExecute(std::uintptr_t /*owner*/, const char* /*operation*/,
                         std::string_view program, std::string_view parameters,
                         std::string_view directory, std::int16_t /*showMode*/,
                         std::span<const std::string> extraEnvironment)
{
    try {
        LaunchPlan plan;
        ShellResult planned = PlanLaunch(program, parameters, directory, extraEnvironment, plan);
        if (!planned)
            return planned;
        return Spawn(plan);
    } catch (const std::bad_alloc&) {
        return Failure(ENOMEM, "out of memory");
    } catch (...) {
        return Failure(EIO, "an unexpected failure");
    }
}

void SetOwnEnvironmentVariable(const char* name, const char* value)
{
    if (!name || !*name || std::string_view(name).find('=') != std::string_view::npos)
        return;
    const std::lock_guard lock(ownEnvironmentMutex);
    auto& originals = OwnEnvironmentOriginals();
    if (!originals.contains(name)) {
        const char* previous = getenv(name);
        originals.emplace(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
