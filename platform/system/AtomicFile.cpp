#include "AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;
constexpr mode_t NewFileMode = 0600;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadAll(int fd, std::size_t sizeHint, std::string& bytes)
{
    bytes.resize(sizeHint + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return true;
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

// What the old file at the name is, so that the new one can take its mode
// and owner.
struct OldFile {
    bool exists = false;
    struct stat status {};
};

std::optional<OldFile> ExaminePresent(const std::string& path)
{
    OldFile old;
    if (::stat(path.c_str(), &old.status) == 0) {
        if (!S_ISREG(old.status.st_mode))
            return std::nullopt;
        old.exists = true;
        return old;
    }
    if (errno == ENOENT)
        return old;
    return std::nullopt;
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

bool FlushDirectory(const std::string& directory)
{
    const Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid())
        return false;
    // Some file systems cannot flush a directory; the rename stands anyway.
    return ::fsync(dir.Get()) == 0 || errno == EINVAL;
}

// Writes the temporary file completely and flushes it; false on any failure.
// The descriptor stays open, and the file locked, until the rename is done.
bool FillTemporary(const Descriptor& fd, std::string_view bytes, const OldFile& old)
{
    return WriteAll(fd.Get(), bytes) && MatchOldFile(fd.Get(), old) && ::fsync(fd.Get()) == 0;
}

// Temporary files are "." + the file's name + "." + six characters of mkostemp.
std::string TemporaryPrefix(const std::string& target) { return "." + BaseNameOf(target) + "."; }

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

// A writer holds an exclusive lock on its temporary file from creation until
// the rename, so a temporary file that nobody holds was left by a writer that
// died (killed, or the power went). Such files are removed; the name is only
// unlinked while it still names the file that was found unheld.
void RemoveAbandonedTemporaries(const std::string& directory, const std::string& prefix)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        const Descriptor fd(::openat(dirFd, entry->d_name,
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

}  // namespace

FileContents ReadWholeFile(const std::string& path)
{
    FileContents contents;
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) {
        contents.status = errno == ENOENT ? FileContents::Status::Absent : FileContents::Status::Failed;
        return contents;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)
        || !ReadAll(fd.Get(), static_cast<std::size_t>(status.st_size), contents.bytes)) {
        contents.status = FileContents::Status::Failed;
        contents.bytes.clear();
        return contents;
    }
    contents.status = FileContents::Status::Read;
    return contents;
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

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::optional<std::string> target = ResolveLinkChain(path);
    if (!target)
        return false;
    const std::optional<OldFile> old = ExaminePresent(*target);
    if (!old)
        return false;

    const std::string directory = DirectoryOf(*target);
    const std::string prefix = TemporaryPrefix(*target);
    RemoveAbandonedTemporaries(directory, prefix);
    std::string temporary = directory + "/" + prefix + "XXXXXX";
    const Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid())
        return false;
    // Only a writer cleaning up at this very instant can hold it; it removes
    // the file, and the rename below then fails.
    if (::flock(fd.Get(), LOCK_EX) != 0 || !FillTemporary(fd, bytes, *old)
        || ::rename(temporary.c_str(), target->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return FlushDirectory(directory);
}
