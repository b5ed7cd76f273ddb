#include "system/AtomicFile.h"

#include "system/AtomicFileSeam.h"
#include "system/FileDescriptor.h"
#include "system/FileNames.h"
#include "system/FolderLock.h"
#include "system/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;
constexpr mode_t NewFileMode = 0600;
constexpr std::size_t FirstReadSize = 64 * 1024;

// How often an update is made again because the file changed under it.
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

// The contents of the regular file open at fd, whose status is given. When
// it fails, errno says why.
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

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// "16 MiB", "4 KiB" or "1000 bytes".
std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t KiB = 1024;
    if (bytes >= KiB * KiB && bytes % (KiB * KiB) == 0)
        return std::to_string(bytes / (KiB * KiB)) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0)
        return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What one try of an update came to. NameChanged: the name no longer holds
// the file that was read, or that file was changed meanwhile; the update is
// made again from a fresh read. CannotName: an unnamed new file cannot be
// linked here; the update is made again with a named one.
struct Try {
    enum class Kind { Done, Failed, NameChanged, CannotName };

    Kind kind = Kind::Done;
    WriteResult result = WriteResult::Done();

    static Try Done() { return {}; }
    static Try NameChanged() { return {Kind::NameChanged, WriteResult::Done()}; }
    static Try CannotName() { return {Kind::CannotName, WriteResult::Done()}; }
    static Try Failed(WriteResult why) { return {Kind::Failed, std::move(why)}; }
    static Try Failed(int error, std::string reason) { return Failed(WriteResult::Failed(error, std::move(reason))); }
    static Try FromErrno(int error) { return Failed(WriteResult::FromErrno(error)); }
};

Try NotARegularFile() { return Try::Failed(EINVAL, "it is not a regular file"); }

// The file an update found at the name. Its descriptor stays open until the
// replacement is done: while it is open the file's inode number cannot be
// given to another file, so comparing the name with it is exact.
struct OldFile {
    FileDescriptor fd;  // not valid when there was no file
    struct stat status {};
    std::string bytes;

    [[nodiscard]] bool Exists() const { return fd.Valid(); }
};

// An update in one folder, under that folder's lock: the target is a name in
// the folder, and every call is relative to the folder's descriptor.
class LockedUpdate {
public:
    LockedUpdate(const FolderLock& lock, std::string name, std::size_t maxBytes)
        : folder_(lock.Fd()), name_(std::move(name)), maxBytes_(maxBytes)
    {
    }

    // One read, edit and replacement.
    [[nodiscard]] Try Run(const FileEdit& edit, bool unnamed);

private:
    [[nodiscard]] Try ReadOld();
    [[nodiscard]] WriteResult MayReplace() const;
    [[nodiscard]] Try Replace(std::string_view bytes, bool unnamed);
    [[nodiscard]] int Fill(int fd, std::string_view bytes) const;
    [[nodiscard]] int MatchOldFile(int fd) const;
    [[nodiscard]] Try PutNewInPlace(TemporaryFile& temporary);
    [[nodiscard]] Try SwapInPlaceOfOld(TemporaryFile& temporary);
    [[nodiscard]] Try AfterSwap(const TemporaryFile& temporary);
    [[nodiscard]] Try RenameAfterCheck(const TemporaryFile& temporary);
    [[nodiscard]] bool NameHoldsOld() const;
    [[nodiscard]] bool OldChangedInPlace() const;
    [[nodiscard]] Try Finish() const;

    int folder_;
    std::string name_;
    std::size_t maxBytes_;
    OldFile old_;
};

Try LockedUpdate::Run(const FileEdit& edit, bool unnamed)
{
    TemporaryFile::RemoveAbandoned(folder_, name_);
    const Try read = ReadOld();
    if (read.kind != Try::Kind::Done)
        return read;
    const std::optional<std::string> bytes =
        edit(old_.Exists() ? std::optional<std::string_view>(old_.bytes) : std::nullopt);
    if (!bytes)
        return Try::Failed(EINVAL, "the change could not be made");
    if (bytes->size() > maxBytes_)
        return Try::Failed(EFBIG, "the file would grow larger than " + SizeText(maxBytes_));
    return Replace(*bytes, unnamed);
}

// Reads what the name holds now, provided it may be replaced. Only a regular
// file is opened, and never in a way that could block.
Try LockedUpdate::ReadOld()
{
    struct stat named {};
    if (::fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Try::Done() : Try::FromErrno(errno);
    if (S_ISLNK(named.st_mode))
        return Try::NameChanged();
    if (!S_ISREG(named.st_mode))
        return NotARegularFile();
    old_.fd.Reset(::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!old_.fd.Valid())
        return (errno == ENOENT || errno == ELOOP) ? Try::NameChanged() : Try::FromErrno(errno);
    if (::fstat(old_.fd.Get(), &old_.status) != 0)
        return Try::FromErrno(errno);
    if (!S_ISREG(old_.status.st_mode))
        return NotARegularFile();
    if (const WriteResult allowed = MayReplace(); !allowed)
        return Try::Failed(allowed);
    FileContents contents = ReadOpenFile(old_.fd.Get(), old_.status, maxBytes_);
    if (contents.status == FileContents::Status::TooLarge)
        return Try::Failed(EFBIG, "the file is larger than " + SizeText(maxBytes_));
    if (contents.status != FileContents::Status::Read)
        return Try::FromErrno(errno);
    old_.bytes = std::move(contents.bytes);
    return Try::Done();
}

// Whether a rename may replace the old file: only when it could be written in
// place. A file with no write bit is read-only for everyone, root included.
// Root may replace any other file and keeps its owner; anyone else only a file
// of their own that their effective ids may write.
WriteResult LockedUpdate::MayReplace() const
{
    if ((old_.status.st_mode & 0222) == 0)
        return WriteResult::Failed(EACCES, "the file is read-only");
    if (::geteuid() == 0)
        return WriteResult::Done();
    if (old_.status.st_uid != ::geteuid())
        return WriteResult::Failed(EPERM, "the file belongs to another user");
    if (::faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0)
        return WriteResult::FromErrno(errno);
    return WriteResult::Done();
}

// Puts `bytes` in place of the old file through a temporary file, provided
// the name still holds what was read.
Try LockedUpdate::Replace(std::string_view bytes, bool unnamed)
{
    TemporaryFile temporary(folder_, name_, unnamed);
    if (!temporary.Valid())
        return Try::FromErrno(temporary.Error());
    if (const int error = Fill(temporary.Fd(), bytes); error != 0)
        return Try::FromErrno(error);
    return old_.Exists() ? SwapInPlaceOfOld(temporary) : PutNewInPlace(temporary);
}

// Writes the new file completely, gives it the old file's owner, group and
// mode, and flushes it: 0, or the errno of the step that failed.
int LockedUpdate::Fill(int fd, std::string_view bytes) const
{
    if (const int error = WriteAll(fd, bytes); error != 0)
        return error;
    if (const int error = MatchOldFile(fd); error != 0)
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Only root can give a file away. Anyone else keeps the old file's group when
// they are one of its members, so that the group's other members keep their
// access; when they are not (EPERM), the file gets their group, as any new
// file of theirs would, without the old group's rights: those were granted to
// other people. chown comes before chmod, since a chown can clear set-id bits.
int LockedUpdate::MatchOldFile(int fd) const
{
    if (!old_.Exists())
        return ::fchmod(fd, NewFileMode) == 0 ? 0 : errno;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    mode_t mode = old_.status.st_mode & 07777;
    if (::geteuid() == 0) {
        if ((made.st_uid != old_.status.st_uid || made.st_gid != old_.status.st_gid)
            && ::fchown(fd, old_.status.st_uid, old_.status.st_gid) != 0)
            return errno;
    } else if (made.st_gid != old_.status.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old_.status.st_gid) != 0) {
        if (errno != EPERM)
            return errno;
        mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// Errors of renameat2 that mean the file system does not offer the flag.
bool FlagNotOffered(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool RenameFlagsOffered() { return AtomicFileSeam::Offered().renameFlags; }

// There was no file: the new one takes the name without ever replacing what
// someone may have created there meanwhile (a link never replaces, nor does
// a rename with RENAME_NOREPLACE). Where neither can be had, the name is
// checked to be still free right before a plain rename.
Try LockedUpdate::PutNewInPlace(TemporaryFile& temporary)
{
    AtomicFileSeam::BeforeReplace();
    if (temporary.Name().empty()) {
        const int error = temporary.LinkAs(name_);
        if (error == 0)
            return Finish();
        if (error == EEXIST)
            return Try::NameChanged();
        return (error == ENOENT || error == EPERM || error == EACCES) ? Try::CannotName() : Try::FromErrno(error);
    }
    const char* from = temporary.Name().c_str();
    if (RenameFlagsOffered()) {
        if (::renameat2(folder_, from, folder_, name_.c_str(), RENAME_NOREPLACE) == 0)
            return Finish();
        if (errno == EEXIST)
            return Try::NameChanged();
        if (!FlagNotOffered(errno))
            return Try::FromErrno(errno);
    }
    // The temporary name goes with the TemporaryFile.
    if (::linkat(folder_, from, folder_, name_.c_str(), 0) == 0)
        return Finish();
    if (errno == EEXIST)
        return Try::NameChanged();
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return Try::FromErrno(errno);
    return RenameAfterCheck(temporary);
}

// There was a file: the new one is swapped with whatever the name holds now
// (RENAME_EXCHANGE), and what comes out under the temporary name is compared
// with the old file, which is still open. When it is the old file it is
// removed; when it is not (someone replaced the file, put a link or a FIFO
// there), the swap is undone and the update made again from a fresh read, so
// what they put there is kept. The exchange leaves no moment between the
// check and the replacement in which a change could be lost.
//
// RENAME_EXCHANGE is offered by the local file systems users keep their
// settings on (ext4, xfs, btrfs, tmpfs, f2fs), not by all (NFS, many FUSE
// file systems, older kernels). There the name is compared with the old file
// right before a plain rename: still exact, for the old file's inode number
// cannot have been reused while it is open, but a change made in the instant
// between that check and the rename would be replaced, as with any rename.
Try LockedUpdate::SwapInPlaceOfOld(TemporaryFile& temporary)
{
    if (temporary.Name().empty()) {
        const int error = temporary.GiveName();
        if (error != 0)
            return (error == ENOENT || error == EPERM || error == EACCES) ? Try::CannotName() : Try::FromErrno(error);
    }
    AtomicFileSeam::BeforeReplace();
    if (OldChangedInPlace())
        return Try::NameChanged();
    if (RenameFlagsOffered()) {
        if (::renameat2(folder_, temporary.Name().c_str(), folder_, name_.c_str(), RENAME_EXCHANGE) == 0)
            return AfterSwap(temporary);
        if (errno == ENOENT)
            return Try::NameChanged();
        if (!FlagNotOffered(errno))
            return Try::FromErrno(errno);
    }
    return RenameAfterCheck(temporary);
}

// The new file holds the name now; what it took the place of lies under the
// temporary name. When that is gone already (someone removed it), there is
// nothing to give back, and the replacement stands.
Try LockedUpdate::AfterSwap(const TemporaryFile& temporary)
{
    const char* aside = temporary.Name().c_str();
    struct stat out {};
    if (::fstatat(folder_, aside, &out, AT_SYMLINK_NOFOLLOW) != 0)
        return Finish();
    if (SameFile(out, old_.status)) {
        // Should this fail, the old file stays under the temporary name, held
        // by nobody, and the next update removes it.
        ::unlinkat(folder_, aside, 0);
        return Finish();
    }
    if (::renameat2(folder_, aside, folder_, name_.c_str(), RENAME_EXCHANGE) != 0)
        return Try::FromErrno(errno);
    return Try::NameChanged();
}

// The fallback where renameat2's flags are missing: an exact check, then a
// plain rename.
Try LockedUpdate::RenameAfterCheck(const TemporaryFile& temporary)
{
    if (!NameHoldsOld())
        return Try::NameChanged();
    if (::renameat(folder_, temporary.Name().c_str(), folder_, name_.c_str()) != 0)
        return Try::FromErrno(errno);
    return Finish();
}

// Whether the name holds the file that was read (the very file: its
// descriptor is open), or still nothing when there was none.
bool LockedUpdate::NameHoldsOld() const
{
    struct stat now {};
    if (::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && !old_.Exists();
    return old_.Exists() && SameFile(now, old_.status) && !OldChangedInPlace();
}

// Whether the old file was written since it was read (an editor that saves in
// place, such as nano): its size or times differ from what they were before
// the read.
bool LockedUpdate::OldChangedInPlace() const
{
    struct stat now {};
    if (!old_.Exists() || ::fstat(old_.fd.Get(), &now) != 0)
        return false;
    return now.st_size != old_.status.st_size || !SameTime(now.st_mtim, old_.status.st_mtim)
        || !SameTime(now.st_ctim, old_.status.st_ctim);
}

// The replacement stands; flushing the folder makes it last. Some file
// systems cannot flush a folder (EINVAL); the rename stands anyway.
Try LockedUpdate::Finish() const
{
    if (::fsync(folder_) != 0 && errno != EINVAL)
        return Try::FromErrno(errno);
    return Try::Done();
}

WriteResult LockFailure(const FolderLock& lock)
{
    if (lock.Error() == EWOULDBLOCK)
        return WriteResult::Failed(EWOULDBLOCK, "another program holds the folder's lock");
    return WriteResult::FromErrno(lock.Error());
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
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) == target.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        current = target.starts_with('/') ? target : DirectoryOf(current) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

WriteResult UpdateFileAtomically(const std::string& path, std::size_t maxBytes, const FileEdit& edit)
{
    bool unnamed = AtomicFileSeam::Offered().unnamedFiles;
    for (int attempt = 0; attempt < MaxUpdateTries; ++attempt) {
        const std::optional<std::string> target = ResolveLinkChain(path);
        if (!target)
            return WriteResult::FromErrno(errno);
        const FolderLock lock(DirectoryOf(*target));
        if (!lock.Held())
            return LockFailure(lock);
        // A link of the chain may have changed while the lock was awaited.
        if (ResolveLinkChain(path) != target)
            continue;
        LockedUpdate update(lock, BaseNameOf(*target), maxBytes);
        Try tried = update.Run(edit, unnamed);
        switch (tried.kind) {
        case Try::Kind::Done:
            return WriteResult::Done();
        case Try::Kind::Failed:
            return std::move(tried.result);
        case Try::Kind::NameChanged:
            break;
        case Try::Kind::CannotName:
            unnamed = false;
            break;
        }
    }
    return WriteResult::Failed(EAGAIN, "the file kept changing while it was written");
}
