/*
 * Finds the user's folders from environment variables with fallbacks built from HomeDirectory(),
 * and checks folders through an open descriptor. RuntimeDirectory and IsPrivateDirectory both come
 * down to OpenOwnDirectory, which rejects a folder by owner and mode. MakeDirectories creates a
 * path one prefix at a time.
 */
#include "system/UserDirectories.h"

#include "system/FileNames.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateDirectoryMode = 0700;

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// A value that is set but relative counts as unset. The fallback is built by the caller, so
// HomeDirectory() runs even when the variable wins.
std::string FromVariable(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return IsAbsolute(value) ? std::string(value) : fallback;
}

// The absolute entries of a ":"-separated list of folders, or `fallback`
// when the variable is unset or empty.
std::vector<std::string> FoldersFromVariable(const char* name, std::vector<std::string> fallback)
{
    const char* value = std::getenv(name);
    // Any non-empty value is parsed, even one with no absolute entry, which then gives an empty
    // list rather than the fallback.
    return value && *value ? AbsoluteFoldersIn(value) : fallback;
}

}  // namespace

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    // Uses the real user id; a missing entry or a relative home folder falls through to "/".
    const passwd* entry = ::getpwuid(::getuid());
    if (entry && IsAbsolute(entry->pw_dir))
        return entry->pw_dir;
    return "/";
}

std::string ConfigHome() { return FromVariable("XDG_CONFIG_HOME", HomeDirectory() + "/.config"); }

std::string CacheHome() { return FromVariable("XDG_CACHE_HOME", HomeDirectory() + "/.cache"); }

std::string DataHome() { return FromVariable("XDG_DATA_HOME", HomeDirectory() + "/.local/share"); }

std::vector<std::string> DataDirectories()
{
    return FoldersFromVariable("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

std::vector<std::string> ConfigDirectories() { return FoldersFromVariable("XDG_CONFIG_DIRS", {"/etc/xdg"}); }

std::optional<std::string> RuntimeDirectory()
{
    if (!OpenRuntimeDirectory().Valid())
        return std::nullopt;
    return std::string(std::getenv("XDG_RUNTIME_DIR"));
}

FileDescriptor OpenRuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return IsAbsolute(runtime) ? OpenOwnDirectory(runtime, ClosedToOthers) : FileDescriptor();
}

bool IsPrivateDirectory(const std::string& path) { return OpenOwnDirectory(path, NoWritesByOthers).Valid(); }

FileDescriptor OpenOwnDirectory(const std::string& path, mode_t closedBits)
{
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    // Owner and mode come from fstat on the opened descriptor, not the path. E.g. mode 0755 passes
    // NoWritesByOthers (0755 & 022 == 0) but fails ClosedToOthers (0755 & 077 == 055).
    if (!folder.Valid() || ::fstat(folder.Get(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid() || (status.st_mode & closedBits) != 0)
        return FileDescriptor();
    return folder;
}

bool MakeDirectories(const std::string& path)
{
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return false;
    }
    // Each prefix up to the next slash is made in turn: /a/b/c makes /a, /a/b, then /a/b/c. EEXIST
    // is accepted for folders that already exist.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), PrivateDirectoryMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes for an existing non-folder, so only this final stat confirms that the
    // whole path is a folder.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
