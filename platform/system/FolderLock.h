#pragma once

#include "system/FileDescriptor.h"

#include <chrono>
#include <string>

// An exclusive lock on a folder (flock on the folder itself, no lock file),
// held while the object lives, and the folder open for the names in it.
//
// It is waited for FolderLock::Wait at most, asked for again every
// millisecond, so that a holder that never lets go cannot hang the caller.
// Asking again and again is not fair by itself: a process that takes the lock
// again the moment it let it go would keep the others out for as long as it
// goes on writing, and they would give up. So a process that has just let a
// folder's lock go waits a little longer than the others' polling interval
// before it asks again, which gives the waiting ones their turn.
class FolderLock {
public:
    static constexpr std::chrono::milliseconds Wait{3000};

    explicit FolderLock(const std::string& directory);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    [[nodiscard]] bool Held() const { return error_ == 0; }
    // Why the lock is not held: the errno of the folder's open, or
    // EWOULDBLOCK when another holder kept it for the whole wait.
    [[nodiscard]] int Error() const { return error_; }
    // The folder, open (O_DIRECTORY) while the object lives.
    [[nodiscard]] int Fd() const { return fd_.Get(); }

private:
    [[nodiscard]] int Acquire() const;

    // Closing the descriptor, after the destructor's body, releases the lock.
    FileDescriptor fd_;
    int error_ = 0;
};
