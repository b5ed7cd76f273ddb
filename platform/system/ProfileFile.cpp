#include "ProfileFile.h"

#include "AtomicFile.h"
#include "ProfileText.h"
#include "UserDirectories.h"

#include <algorithm>

namespace {

std::string ProfileDirectory() { return ConfigHome() + "/quorvel"; }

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
