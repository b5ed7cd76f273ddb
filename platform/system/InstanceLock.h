#pragma once

#include <string>

// Single-instance detection: an exclusive flock on a lock file in the user's
// runtime directory ($XDG_RUNTIME_DIR, else Qt's runtime location), held for the
// life of the process. The file is opened close-on-exec with mode 0600 and
// never unlinked, so a crashed holder frees it and two starts at the same
// instant cannot both win.
class InstanceLock {
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock.
    bool PreviousInstance() const { return !held_; }

    // The lock file's path for `name`.
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
    bool held_ = false;
};
