#pragma once

#include "system/FileDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Single-instance detection: an exclusive flock on a lock file, held for the
// life of the process. The file is opened close-on-exec with mode 0600 and
// never unlinked, so a crashed holder frees it and two starts at the same
// instant cannot both win.
//
// The lock file lives in a folder private to the user, never in a shared or
// world-writable place: the runtime folder $XDG_RUNTIME_DIR when it is usable
// (ours, closed to others), else $XDG_CACHE_HOME/quorvel (by default
// ~/.cache/quorvel), which is made with mode 0700 when missing and used only
// while it is ours and nobody else may write to it. The folder is opened once
// and checked as opened; the lock file is opened inside that very folder, not
// by following its path again, and only as a regular file of ours (no link is
// followed). So nobody can swap a link on the way in between and send the
// lock somewhere else.
//
// The holder may leave a short text in its lock file (Publish), such as its
// window's id, for a second start to read (ReadPublished).
class InstanceLock {
public:
    // The longest text Publish takes and ReadPublished gives.
    static constexpr std::size_t MaxPublished = 256;

    explicit InstanceLock(const std::string& name);
    // Empties the lock file when this holder published a text in it.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock.
    [[nodiscard]] bool PreviousInstance() const { return !held_; }

    // Writes `text` into the lock file, replacing what was there. False when
    // this object holds no lock file (another process holds it, or there was
    // none to be had), when the text is longer than MaxPublished, or when the
    // write fails.
    [[nodiscard]] bool Publish(std::string_view text);

    // What the holder of the lock `name` published, read from its lock file in
    // the same checked private folder. Nothing when there is no private
    // folder or no lock file of ours in it, when nothing is published, or when
    // the file holds more than MaxPublished bytes (then it is no text of a
    // holder's). A holder that crashed leaves its text behind: ask only while
    // PreviousInstance() says that another process holds the lock.
    [[nodiscard]] static std::optional<std::string> ReadPublished(const std::string& name);

    // The lock file's path for `name`, making the private fallback folder when
    // it is needed; empty when there is no private folder to be had.
    [[nodiscard]] static std::string LockPath(const std::string& name);

private:
    // Open for the life of the object: closing it releases the lock. The file
    // itself stays, for unlinking it would let a starting process lock a fresh
    // file while another still holds the old one.
    FileDescriptor fd_;
    bool held_ = false;
    bool published_ = false;
};
