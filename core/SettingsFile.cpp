/*
 * Wraps the profile functions with length cuts and a lazily filled text cache. Every read goes
 * through Text(), which loads the file on first use and keeps it; numbers and flags are built on
 * ReadText. Every write goes through WriteTogether, which cuts the names and values, drops the
 * cache, and throws SettingsWriteError when the profile write fails.
 */
#include "core/SettingsFile.h"

#include "core/NumberText.h"
#include "core/SettingsWriteError.h"
#include "system/ProfileFile.h"

namespace {

std::string Name(std::string_view name) { return std::string(CutText(name, SettingsFile::MaxNameLength)); }

std::string Cut(std::string_view text) { return std::string(CutText(text, SettingsFile::MaxTextLength)); }

}  // namespace

SettingsFile::SettingsFile(std::string_view fileName) : fileName_(fileName) {}

const std::string& SettingsFile::Text() const
{
    // Empty until the first read, and again after each write.
    if (!text_)
        text_ = ReadProfileFile(fileName_);
    return *text_;
}

std::string SettingsFile::ReadText(std::string_view section, std::string_view key,
                                   std::string_view defaultText) const
{
    // The default is cut too, and the result is cut again, because the stored value may be longer
    // than 255 characters.
    return Cut(GetProfileString(Text(), Name(section), Name(key), Cut(defaultText)));
}

std::int32_t SettingsFile::ReadNumber(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const
{
    // The empty default makes a missing key, like an unparsable value such as "abc", fall to
    // defaultValue.
    return ParseNumberText(ReadText(section, key, "")).value_or(defaultValue);
}

bool SettingsFile::ReadFlag(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any nonzero number is true, such as "2" or "-1".
    return ReadNumber(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsFile::WriteText(std::string_view section, std::string_view key,
                             std::string_view value) const
{
    WriteTogether({{section, key, std::string(value)}});
}

void SettingsFile::WriteNumber(std::string_view section, std::string_view key,
                               std::int32_t value) const
{
    WriteText(section, key, NumberToText(value));
}

void SettingsFile::WriteFlag(std::string_view section, std::string_view key, bool value) const
{
    WriteText(section, key, value ? "1" : "0");
}

void SettingsFile::WriteTogether(const std::vector<Entry>& entries) const
{
    std::vector<ProfileEntry> cut;
    cut.reserve(entries.size());
    for (const Entry& entry : entries)
        cut.push_back({Name(entry.section), Name(entry.key), Cut(entry.value)});
    // The cache is dropped before the write, so even a failed write makes the next read load the
    // file again.
    ForgetText();
    const WriteResult written = WritePrivateProfileStrings(cut, fileName_);
    if (!written)
        throw SettingsWriteError(fileName_, ProfileFilePath(fileName_), written.Reason());
}
