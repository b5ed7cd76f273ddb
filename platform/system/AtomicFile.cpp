#include "AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

    // Closes now and tells whether the close succeeded (it may report a
    // deferred write error).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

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

// Writes the temporary file completely; false on any failure.
bool FillTemporary(Descriptor& fd, std::string_view bytes, const OldFile& old)
{
    return WriteAll(fd.Get(), bytes) && MatchOldFile(fd.Get(), old) && ::fsync(fd.Get()) == 0
        && fd.Close();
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
    std::string temporary = directory + "/." + BaseNameOf(*target) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid())
        return false;
    if (!FillTemporary(fd, bytes, *old) || ::rename(temporary.c_str(), target->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return FlushDirectory(directory);
}
