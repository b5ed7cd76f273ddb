#include "AtomicFile.h"

#include "FileDescriptor.h"
#include "FileNames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;
constexpr mode_t NewFileMode = 0600;
constexpr std::size_t FirstReadSize = 64 * 1024;

// How long a writer waits for the folder's lock, and how often it asks again.
constexpr std::chrono::milliseconds LockWait{3000};
constexpr std::chrono::milliseconds LockPoll{1};
// How long a process that has just let the lock go waits before it asks again.
constexpr std::chrono::milliseconds TurnPause{2 * LockPoll};

// How often an update is made again because the name changed under it.
constexpr int MaxUpdateTries = 5;

// A relative name without "/" lies in the working directory.
std::string DirectoryOf(const std::string& path)
{
    std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

// Reads to the end, but never more than maxBytes + 1 bytes: one more than
// allowed is enough to know that the file is too large.
FileContents::Status ReadBounded(int fd, std::size_t sizeHint, std::size_t maxBytes, std::string& bytes)
{
    const std::size_t ceiling = maxBytes + 1;
    bytes.resize(std::min(std::max(sizeHint + 1, FirstReadSize), ceiling));
    std::size_t used = 0;
    for (;;) {
        if (used == ceiling)
            return FileContents::Status::TooLarge;
        if (used == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, ceiling));
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileContents::Status::Failed;
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return FileContents::Status::Read;
}

// The contents of the regular file open at fd, whose status is given.
FileContents ReadOpenFile(int fd, const struct stat& status, std::size_t maxBytes)
{
    FileContents contents;
    if (!S_ISREG(status.st_mode)) {
        contents.status = FileContents::Status::Failed;
    } else if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        contents.status = FileContents::Status::TooLarge;
    } else {
        contents.status = ReadBounded(fd, static_cast<std::size_t>(status.st_size), maxBytes, contents.bytes);
    }
    if (contents.status != FileContents::Status::Read)
        contents.bytes.clear();
    return contents;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An exclusive lock on a folder, held while it lives. It waits LockWait at
// most, asking again every LockPoll, so that a writer that never lets go
// cannot hang the caller.
//
// Asking again and again is not fair by itself: a writer that takes the lock
// again the moment it let it go would keep the others out for as long as it
// goes on writing, and they would give up. So a process that has just let the
// lock go waits a little longer than the others' polling interval before it
// asks again, which gives the waiting ones their turn.
class FolderLock {
public:
    explicit FolderLock(const std::string& directory)
        : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const auto sinceRelease = std::chrono::steady_clock::now() - lastRelease;
        if (sinceRelease < TurnPause)
            std::this_thread::sleep_for(TurnPause - sinceRelease);
        held_ = fd_.Valid() && Acquire();
    }
    ~FolderLock()
    {
        if (held_)
            lastRelease = std::chrono::steady_clock::now();
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    int Fd() const { return fd_.Get(); }

private:
    bool Acquire() const
    {
        const auto deadline = std::chrono::steady_clock::now() + LockWait;
        for (;;) {
            if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(LockPoll);
        }
    }

    // When this process last let a folder's lock go.
    static inline std::chrono::steady_clock::time_point lastRelease;

    // Closing the descriptor, after the destructor's body, releases the lock.
    FileDescriptor fd_;
    bool held_ = false;
};

// What the update found at the name: the file, its status and its bytes.
struct OldFile {
    bool exists = false;
    struct stat status {};
    std::string bytes;
};

// Whether a rename may replace this file: only when it could be written in
// place. A file with no write bit is read-only for everyone, root included.
// Root may replace any other file and keeps its owner; anyone else only a file
// of their own that their effective ids may write.
bool MayReplace(const std::string& target, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        return false;
    if (::geteuid() == 0)
        return true;
    return status.st_uid == ::geteuid() && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class Step { Done, Failed, NameChanged };

// Reads what the target names now, provided it may be replaced. Only a
// regular file is opened.
Step ReadOld(const std::string& target, std::size_t maxBytes, OldFile& old)
{
    struct stat named {};
    if (::lstat(target.c_str(), &named) != 0)
        return errno == ENOENT ? Step::Done : Step::Failed;
    if (S_ISLNK(named.st_mode))
        return Step::NameChanged;
    if (!S_ISREG(named.st_mode))
        return Step::Failed;
    const FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return (errno == ENOENT || errno == ELOOP) ? Step::NameChanged : Step::Failed;
    if (::fstat(fd.Get(), &old.status) != 0 || !MayReplace(target, old.status))
        return Step::Failed;
    FileContents contents = ReadOpenFile(fd.Get(), old.status, maxBytes);
    if (contents.status != FileContents::Status::Read)
        return Step::Failed;
    old.exists = true;
    old.bytes = std::move(contents.bytes);
    return Step::Done;
}

// Whether the target still names what ReadOld found there.
bool StillNamesOld(const std::string& target, const OldFile& old)
{
    struct stat now {};
    if (::lstat(target.c_str(), &now) != 0)
        return errno == ENOENT && !old.exists;
    return old.exists && now.st_dev == old.status.st_dev && now.st_ino == old.status.st_ino;
}

bool MatchOldFile(int fd, const OldFile& old)
{
    if (!old.exists)
        return ::fchmod(fd, NewFileMode) == 0;
    // Only root can give a file away; chown before chmod, since a chown can
    // clear set-id bits.
    if (::geteuid() == 0 && (old.status.st_uid != ::geteuid() || old.status.st_gid != ::getegid())) {
        if (::fchown(fd, old.status.st_uid, old.status.st_gid) != 0)
            return false;
    }
    return ::fchmod(fd, old.status.st_mode & 07777) == 0;
}

// Writes the temporary file completely and flushes it; false on any failure.
bool FillTemporary(int fd, std::string_view bytes, const OldFile& old)
{
    return WriteAll(fd, bytes) && MatchOldFile(fd, old) && ::fsync(fd) == 0;
}

bool FlushDirectory(int directoryFd)
{
    // Some file systems cannot flush a directory; the rename stands anyway.
    return ::fsync(directoryFd) == 0 || errno == EINVAL;
}

// Temporary files are "." + the file's name + "." + six characters of mkostemp.
std::string TemporaryPrefix(const std::string& target)
{
    std::string prefix = ".";
    prefix += BaseNameOf(target);
    prefix += '.';
    return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

// Runs under the folder's lock only. A writer holds an exclusive lock on its
// temporary file from creation until the rename, and creates it only under the
// folder's lock, so a temporary file that nobody holds now was left by a writer
// that died (killed, or the power went). Such files are removed; the name is
// only unlinked while it still names the file that was found unheld.
void RemoveAbandonedTemporaries(const std::string& directory, const std::string& prefix)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        const FileDescriptor fd(::openat(dirFd, entry->d_name,
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held {};
        struct stat named {};
        if (!fd.Valid() || ::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode)
            || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0
            || ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0
            || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Fills the temporary file, locked as in use, and checks that the target
// still names what was read.
Step PrepareTemporary(int fd, std::string_view bytes, const std::string& target, const OldFile& old)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !FillTemporary(fd, bytes, old))
        return Step::Failed;
    return StillNamesOld(target, old) ? Step::Done : Step::NameChanged;
}

// Puts `bytes` in place of the target through a temporary file, provided the
// target still names what was read.
Step Replace(const std::string& target, const FolderLock& lock, std::string_view bytes, const OldFile& old)
{
    std::string temporary = DirectoryOf(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
    const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid())
        return Step::Failed;
    const Step prepared = PrepareTemporary(fd.Get(), bytes, target, old);
    if (prepared == Step::Done && ::rename(temporary.c_str(), target.c_str()) == 0)
        return FlushDirectory(lock.Fd()) ? Step::Done : Step::Failed;
    ::unlink(temporary.c_str());
    return prepared == Step::NameChanged ? Step::NameChanged : Step::Failed;
}

// One read, edit and replace of the target, under its folder's lock.
Step UpdateLocked(const std::string& target, const FolderLock& lock, std::size_t maxBytes,
                  const FileEdit& edit)
{
    RemoveAbandonedTemporaries(DirectoryOf(target), TemporaryPrefix(target));
    OldFile old;
    const Step read = ReadOld(target, maxBytes, old);
    if (read != Step::Done)
        return read;
    const std::optional<std::string> bytes =
        edit(old.exists ? std::optional<std::string_view>(old.bytes) : std::nullopt);
    if (!bytes || bytes->size() > maxBytes)
        return Step::Failed;
    return Replace(target, lock, *bytes, old);
}

}  // namespace

FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid())
        return {errno == ENOENT ? FileContents::Status::Absent : FileContents::Status::Failed, {}};
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return {FileContents::Status::Failed, {}};
    return ReadOpenFile(fd.Get(), status, maxBytes);
}

std::optional<std::string> ResolveLinkChain(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0)
            return errno == ENOENT ? std::optional<std::string>(current) : std::nullopt;
        if (!S_ISLNK(status.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) == target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        current = target.starts_with('/') ? target : DirectoryOf(current) + "/" + target;
    }
    return std::nullopt;
}

bool UpdateFileAtomically(const std::string& path, std::size_t maxBytes, const FileEdit& edit)
{
    for (int attempt = 0; attempt < MaxUpdateTries; ++attempt) {
        const std::optional<std::string> target = ResolveLinkChain(path);
        if (!target)
            return false;
        const FolderLock lock(DirectoryOf(*target));
        if (!lock.Held())
            return false;
        // A link of the chain may have changed while the lock was awaited.
        if (ResolveLinkChain(path) != target)
            continue;
        switch (UpdateLocked(*target, lock, maxBytes, edit)) {
        case Step::Done:
            return true;
        case Step::Failed:
            return false;
        case Step::NameChanged:
            break;
        }
    }
    return false;
}
