#include "system/TemporaryFile.h"

#include <cerrno>
#include <ctime>
#include <random>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

namespace {

constexpr std::string_view Marker = ".quorvel-tmp-";
constexpr std::size_t RandomLength = 6;
constexpr int MaxNameTries = 100;
constexpr mode_t NewFileMode = 0600;

std::string PrefixFor(std::string_view targetName)
{
    std::string prefix = ".";
    prefix += targetName;
    prefix += Marker;
    return prefix;
}

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string RandomName(std::string_view targetName)
{
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[RandomLength] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without randomness names only collide more often; the exclusive
        // create or link still keeps them apart, and the next try differs.
        static std::minstd_rand fallback(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)));
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(fallback());
    }
    std::string name = PrefixFor(targetName);
    for (const unsigned char byte : bytes)
        name += Alphabet[byte % Alphabet.size()];
    return name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in the folder names the file open at fd.
bool Names(int folderFd, const std::string& name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
        && SameFile(named, open);
}

int LockAsInUse(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }

// Errors of an O_TMPFILE open that mean the file system (or the kernel) has
// no unnamed files; anything else is a failure a named file would meet too.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

}  // namespace

TemporaryFile::TemporaryFile(int folderFd, std::string_view targetName, bool unnamed)
    : folderFd_(folderFd), target_(targetName)
{
    if (unnamed) {
        fd_.Reset(::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode));
        if (!fd_.Valid() && !NoUnnamedFiles(errno)) {
            error_ = errno;
            return;
        }
    }
    if (!fd_.Valid()) {
        error_ = UseFreshName([this](const std::string& name) {
            fd_.Reset(::openat(folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               NewFileMode));
            return fd_.Valid() ? 0 : errno;
        });
    }
    if (error_ == 0)
        error_ = LockAsInUse(fd_.Get());
    if (error_ != 0)
        fd_.Reset();
}

TemporaryFile::~TemporaryFile()
{
    if (!name_.empty() && fd_.Valid() && Names(folderFd_, name_, fd_.Get()))
        ::unlinkat(folderFd_, name_.c_str(), 0);
}

template <typename Make>
int TemporaryFile::UseFreshName(const Make& make)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < MaxNameTries && error == EEXIST; ++attempt) {
        std::string name = RandomName(target_);
        error = make(name);
        if (error == 0)
            name_ = std::move(name);
    }
    return error;
}

int TemporaryFile::LinkAs(const std::string& name) const
{
    // Through /proc, which anyone may use; AT_EMPTY_PATH needs a capability
    // (CAP_DAC_READ_SEARCH) on most kernels, so it comes second.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
    if (::linkat(AT_FDCWD, self.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT && errno != EACCES && errno != EPERM)
        return errno;
    return ::linkat(fd_.Get(), "", folderFd_, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

int TemporaryFile::GiveName()
{
    return UseFreshName([this](const std::string& name) { return LinkAs(name); });
}

bool TemporaryFile::IsTemporaryName(std::string_view name, std::string_view targetName)
{
    const std::string prefix = PrefixFor(targetName);
    if (name.size() != prefix.size() + RandomLength || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size())) {
        if (!IsLetterOrDigit(c))
            return false;
    }
    return true;
}

// A writer locks its file from creation until the replacement, and creates it
// only under the folder's lock, which the caller holds; so a file under a
// temporary name that nobody holds now was left by a writer that died (killed,
// or the power went), or is the old file that a writer killed right after
// swapping its new one in left under the temporary name. The name is only
// unlinked while it still names the file that was found unheld.
void TemporaryFile::RemoveAbandoned(int folderFd, std::string_view targetName)
{
    FileDescriptor listing(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing.Valid() ? ::fdopendir(listing.Get()) : nullptr;
    if (!dir)
        return;
    [[maybe_unused]] const int ownedByDir = listing.Release();
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, targetName))
            continue;
        const FileDescriptor fd(
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held {};
        if (!fd.Valid() || ::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode)
            || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !Names(folderFd, entry->d_name, fd.Get()))
            continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}
