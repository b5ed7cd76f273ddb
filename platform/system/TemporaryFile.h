#pragma once

#include "system/FileDescriptor.h"

#include <string>
#include <string_view>

// The file that holds an update's new contents until it takes the target's
// name, in the target's folder. It is locked (flock LOCK_EX) from the start,
// open for writing, and only ever made under the folder's lock.
//
// It is made unnamed (O_TMPFILE) where the file system allows it, so that a
// writer killed before the replacement leaves nothing behind, and gets a name
// only for the instant before the replacement. Elsewhere it is made under a
// temporary name at once.
//
// A temporary name is "." + the target's name + ".quorvel-tmp-" + six
// letters or digits, e.g. ".QUORVEL.INI.quorvel-tmp-a8Zq0c": a name nobody
// gives a file of their own, and the only shape RemoveAbandoned removes.
class TemporaryFile {
public:
    // Makes the file in the folder open at folderFd (unnamed when `unnamed`
    // and the file system has such files). Valid() tells whether it was made,
    // Error() the errno when not.
    TemporaryFile(int folderFd, std::string_view targetName, bool unnamed);
    // Removes the temporary name when it still names this file.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] bool Valid() const { return fd_.Valid(); }
    [[nodiscard]] int Error() const { return error_; }
    [[nodiscard]] int Fd() const { return fd_.Get(); }

    // The temporary name; empty while the file is unnamed.
    [[nodiscard]] const std::string& Name() const { return name_; }

    // Links the unnamed file to `name` in the folder, which it never
    // replaces: 0, or the errno (EEXIST when the name is taken; ENOENT or
    // EPERM when this system cannot link an unnamed file at all).
    [[nodiscard]] int LinkAs(const std::string& name) const;

    // Gives the unnamed file a temporary name: 0 or the errno, as LinkAs.
    [[nodiscard]] int GiveName();

    // Whether `name` has the shape of a temporary name for `targetName`.
    [[nodiscard]] static bool IsTemporaryName(std::string_view name, std::string_view targetName);

    // Removes the files under a temporary name for `targetName` in the
    // folder that nobody holds: what writers that died left. Called only
    // under the folder's lock, where no live writer is between creating its
    // file and locking it.
    static void RemoveAbandoned(int folderFd, std::string_view targetName);

private:
    // Tries new temporary names with `make` until one is free.
    template <typename Make>
    int UseFreshName(const Make& make);

    int folderFd_;
    std::string target_;
    FileDescriptor fd_;
    std::string name_;
    int error_ = 0;
};
