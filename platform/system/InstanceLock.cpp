#include "InstanceLock.h"

#include "UserDirectories.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace {

// The private folder the lock file goes in, or nothing.
std::string LockDirectory()
{
    if (const std::optional<std::string> runtime = RuntimeDirectory())
        return *runtime;
    const std::string own = CacheHome() + "/quorvel";
    if (MakeDirectories(own) && IsPrivateDirectory(own))
        return own;
    return {};
}

}  // namespace

// Only a lock that another process holds counts as a previous instance. When
// the lock cannot be tried at all (no private folder, a file we may not open,
// no lock support), the program starts: refusing to start forever for want of
// a lock file would be worse than a rare second toolbar.
InstanceLock::InstanceLock(const std::string& name)
{
    const std::string path = LockPath(name);
    if (path.empty()) {
        held_ = true;  // cannot tell: start
        return;
    }
    fd_.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd_.Valid()) {
        held_ = true;  // cannot tell: start
        return;
    }
    int result;
    do {
        result = flock(fd_.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno != EWOULDBLOCK) {
        held_ = true;  // ours, or cannot tell: start
        return;
    }
    fd_.Reset();
}

std::string InstanceLock::LockPath(const std::string& name)
{
    const std::string directory = LockDirectory();
    return directory.empty() ? std::string() : directory + "/" + name + ".lock";
}
