/*
 * Reads and writes INI-style settings files kept in one folder under the user's config home. It
 * puts ProfileText's in-memory find and set on top of whole-file reads and an atomic file update.
 * Reads go from ReadProfileFile to FindProfileValue and fall back to the default text on any
 * failure. Writes check every entry first, create the folder, then hand UpdateFileAtomically a
 * callback that applies the entries in order to the old text, so a batch lands in one replacement.
 */
#include "system/ProfileFile.h"

#include "system/AtomicFile.h"
#include "system/ProfileText.h"
#include "system/UserDirectories.h"

#include <cerrno>

namespace {

std::string ProfileDirectory() { return ConfigHome() + "/quorvel"; }

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why the entry cannot be stored, or Done when it can.
WriteResult RefusalOf(const ProfileEntry& entry)
{
    // Only an LF is refused in a value; a CR is kept, because SetProfileValue quotes a value that
    // ends in CR so that it reads back.
    if (entry.value.find('\n') != std::string::npos)
        return WriteResult::Failed(EINVAL, "the value holds a line feed");
    // These two checks come first so each gets its own reason; IsStorableProfileEntry would refuse
    // the same entries, but with the vaguer message.
    if (HoldsLineBreak(entry.section) || HoldsLineBreak(entry.key))
        return WriteResult::Failed(EINVAL, "a section or key name holds a line break");
    if (!IsStorableProfileEntry(entry.section, entry.key, entry.value))
        return WriteResult::Failed(EINVAL, "a section or key name would not read back");
    return WriteResult::Done();
}

}  // namespace

std::string ProfileFilePath(std::string_view fileName)
{
    return ProfileDirectory() + "/" + std::string(fileName);
}

std::string ReadProfileFile(std::string_view fileName)
{
    FileContents contents = ReadWholeFile(ProfileFilePath(fileName), MaxProfileFileSize);
    // Every status other than Read gives the empty text, so a read never fails and
    // GetProfileString falls back to its default.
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

WriteResult WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                      std::string_view fileName)
{
    const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
    // One entry goes through the batch path, so it gets the same checks and the same single atomic
    // update.
    return WritePrivateProfileStrings(std::span(&entry, 1), fileName);
}

WriteResult WritePrivateProfileStrings(std::span<const ProfileEntry> entries, std::string_view fileName)
{
    for (const ProfileEntry& entry : entries) {
        // The whole batch is checked before the folder is touched, so a refused batch creates
        // nothing.
        if (WriteResult refused = RefusalOf(entry); !refused)
            return refused;
    }
    if (!MakeDirectories(ProfileDirectory()))
        return WriteResult::FromErrno(errno);
    // An absent file arrives as no text and is treated as empty.
    const auto setEntries = [entries](std::optional<std::string_view> old) -> std::optional<std::string> {
        std::string text(old.value_or(std::string_view()));
        for (const ProfileEntry& entry : entries) {
            std::optional<std::string> updated = SetProfileValue(text, entry.section, entry.key, entry.value);
            // SetProfileValue only gives nothing for an unstorable entry, which RefusalOf has
            // already turned away.
            if (!updated)
                return std::nullopt;
            // Each entry is applied to the previous result, so for entries [a] k=1 and then [a]
            // k=2 the file ends up holding k=2.
            text = std::move(*updated);
        }
        return text;
    };
    return UpdateFileAtomically(ProfileFilePath(fileName), MaxProfileFileSize, setEntries);
}
