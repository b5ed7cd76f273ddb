#include "InstanceLock.h"

#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string RuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

}  // namespace

// Only a lock that another process holds counts as a previous instance. When
// the lock cannot be tried at all (no runtime directory, a file we may not
// open, no lock support), the program starts: refusing to start forever for
// want of a lock file would be worse than a rare second toolbar.
InstanceLock::InstanceLock(const std::string& name)
{
    const std::string path = LockPath(name);
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        held_ = true;  // cannot tell: start
        return;
    }
    int result;
    do {
        result = flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno != EWOULDBLOCK) {
        held_ = true;  // ours, or cannot tell: start
        return;
    }
    close(fd_);
    fd_ = -1;
}

// Closing the descriptor releases the lock. The file stays: unlinking it would
// let a starting process lock a fresh file while another still holds the old.
InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string InstanceLock::LockPath(const std::string& name)
{
    return RuntimeDirectory() + "/" + name + ".lock";
}
