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

std::string ReadProfileFile(std::string_view fileName)
{
    FileContents contents = ReadWholeFile(ProfileFilePath(fileName), MaxProfileFileSize);
    return contents.status == FileContents::Status::Read ? std::move(contents.bytes) : std::string();
}

std::string GetProfileString(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view defaultText)
{
    return std::string(FindProfileValue(text, section, key).value_or(defaultText));
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, std::string_view fileName)
{
    return GetProfileString(ReadProfileFile(fileName), section, key, defaultText);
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
    const auto setEntries = [entries](std::optional<std::string_view> old) -> std::optional<std::string> {
        std::string text(old.value_or(std::string_view()));
        for (const ProfileEntry& entry : entries) {
            std::optional<std::string> updated = SetProfileValue(text, entry.section, entry.key, entry.value);
            if (!updated)
                return std::nullopt;
            text = std::move(*updated);
        }
        return text;
    };
    return UpdateFileAtomically(ProfileFilePath(fileName), MaxProfileFileSize, setEntries);
}
