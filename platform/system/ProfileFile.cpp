#include "ProfileFile.h"

#include "AtomicFile.h"
#include "ProfileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t ConfigDirectoryMode = 0700;

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    if (entry && IsAbsolute(entry->pw_dir))
        return entry->pw_dir;
    return "/";
}

std::string ConfigHome()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(configHome))
        return configHome;
    return HomeDirectory() + "/.config";
}

std::string ProfileDirectory() { return ConfigHome() + "/quorvel"; }

// mkdir -p, each missing directory made private to the user.
bool MakeDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), ConfigDirectoryMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

std::string ProfileFilePath(std::string_view fileName)
{
    return ProfileDirectory() + "/" + std::string(fileName);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, std::string_view fileName)
{
    const FileContents contents = ReadWholeFile(ProfileFilePath(fileName));
    if (contents.status != FileContents::Status::Read)
        return std::string(defaultText);
    const std::optional<std::string_view> value = FindProfileValue(contents.bytes, section, key);
    return std::string(value.value_or(defaultText));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName)
{
    const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
    return WritePrivateProfileStrings(std::span(&entry, 1), fileName);
}

bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, std::string_view fileName)
{
    const bool storable = std::all_of(entries.begin(), entries.end(), [](const ProfileEntry& entry) {
        return IsStorableProfileEntry(entry.section, entry.key, entry.value);
    });
    if (!storable || !MakeDirectories(ProfileDirectory()))
        return false;
    const std::string path = ProfileFilePath(fileName);
    const FileContents old = ReadWholeFile(path);
    if (old.status == FileContents::Status::Failed)
        return false;
    std::string text = old.bytes;
    for (const ProfileEntry& entry : entries) {
        std::optional<std::string> updated = SetProfileValue(text, entry.section, entry.key, entry.value);
        if (!updated)
            return false;
        text = std::move(*updated);
    }
    return ReplaceFileAtomically(path, text);
}
