#include "system/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace {

constexpr std::chrono::milliseconds Poll{1};
// How long a process that has just let a lock go waits before it asks again.
constexpr std::chrono::milliseconds TurnPause{2 * Poll};

// When this process last let a folder's lock go.
std::chrono::steady_clock::time_point lastRelease;

}  // namespace

FolderLock::FolderLock(const std::string& directory)
    : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!fd_.Valid()) {
        error_ = errno;
        return;
    }
    const auto sinceRelease = std::chrono::steady_clock::now() - lastRelease;
    if (sinceRelease < TurnPause)
        std::this_thread::sleep_for(TurnPause - sinceRelease);
    error_ = Acquire();
}

FolderLock::~FolderLock()
{
    if (Held())
        lastRelease = std::chrono::steady_clock::now();
}

int FolderLock::Acquire() const
{
    const auto deadline = std::chrono::steady_clock::now() + Wait;
    for (;;) {
        if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return error;
        std::this_thread::sleep_for(Poll);
    }
}
