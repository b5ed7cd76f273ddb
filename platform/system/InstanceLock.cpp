#include "system/InstanceLock.h"

#include "system/UserDirectories.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t LockFileMode = 0600;

// The private folder the lock file goes in, open, and its path.
struct LockFolder {
    FileDescriptor fd;  // invalid when there is no private folder
    std::string path;
};

LockFolder OpenLockFolder()
{
    if (FileDescriptor runtime = OpenRuntimeDirectory(); runtime.Valid())
        return {std::move(runtime), std::getenv("XDG_RUNTIME_DIR")};
    std::string own = CacheHome() + "/quorvel";
    if (!MakeDirectories(own))
        return {};
    FileDescriptor folder = OpenOwnDirectory(own, NoWritesByOthers);
    if (!folder.Valid())
        return {};
    return {std::move(folder), std::move(own)};
}

std::string LockFileName(const std::string& name) { return name + ".lock"; }

// The lock file in the open folder, when it is a regular file of ours: a link
// is never followed (O_NOFOLLOW), and a FIFO or device never waited on.
FileDescriptor OpenLockFile(const LockFolder& folder, const std::string& name, int flags)
{
    if (!folder.fd.Valid())
        return FileDescriptor();
    FileDescriptor file(::openat(folder.fd.Get(), LockFileName(name).c_str(),
                                 flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, LockFileMode));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_uid != ::geteuid())
        return FileDescriptor();
    return file;
}

// 0 when taken, else the errno (EWOULDBLOCK: another process holds it).
int TryLock(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

}  // namespace

// Only a lock that another process holds counts as a previous instance. When
// the lock cannot be tried at all (no private folder, a file we may not open,
// no lock support), the program starts: refusing to start forever for want of
// a lock file would be worse than a rare second toolbar.
InstanceLock::InstanceLock(const std::string& name)
{
    fd_ = OpenLockFile(OpenLockFolder(), name, O_RDWR | O_CREAT);
    if (!fd_.Valid()) {
        held_ = true;  // cannot tell: start
        return;
    }
    const int error = TryLock(fd_.Get());
    if (error != EWOULDBLOCK) {
        held_ = true;  // ours, or cannot tell: start
        return;
    }
    fd_.Reset();
}

InstanceLock::~InstanceLock()
{
    // Nothing is left to do when this fails: the text is then stale, as a
    // crashed holder's is.
    if (published_) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd_.Get(), 0);
    }
}

bool InstanceLock::Publish(std::string_view text)
{
    if (!held_ || !fd_.Valid() || text.size() > MaxPublished)
        return false;
    if (::ftruncate(fd_.Get(), 0) != 0)
        return false;
    published_ = true;
    const ssize_t written = ::pwrite(fd_.Get(), text.data(), text.size(), 0);
    return written == static_cast<ssize_t>(text.size());
}

std::optional<std::string> InstanceLock::ReadPublished(const std::string& name)
{
    const FileDescriptor file = OpenLockFile(OpenLockFolder(), name, O_RDONLY);
    if (!file.Valid())
        return std::nullopt;
    std::string text(MaxPublished + 1, '\0');
    ssize_t got;
    do {
        got = ::pread(file.Get(), text.data(), text.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0 || static_cast<std::size_t>(got) > MaxPublished)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::string InstanceLock::LockPath(const std::string& name)
{
    const LockFolder folder = OpenLockFolder();
    return folder.fd.Valid() ? folder.path + "/" + LockFileName(name) : std::string();
}
