#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file, opened by name for one occasion. It holds the name and,
// from its first read until its next write, the file's text: an occasion reads
// the file once, however many keys it reads. Every write is a complete access
// of the file through the profile functions (read, change and replace under
// the folder's lock) and drops the text, so a read after a write reads the
// file again and sees that write. A change that someone else makes to the file
// while an occasion reads is seen by the next occasion.
//
// Sections and keys are cut to 127 characters, default and value texts to 255.
// Reads never fail: an absent, unreadable or too large file (see the profile
// functions' size limit), an absent section or key, or a value that does not
// parse, gives the default. A failed write leaves the file as it was and
// throws SettingsWriteError, with the file's full path and the reason.
class SettingsFile {
public:
    static constexpr std::size_t MaxNameLength = 127;
    static constexpr std::size_t MaxTextLength = 255;

    explicit SettingsFile(std::string_view fileName);

    [[nodiscard]] const std::string& FileName() const { return fileName_; }

    [[nodiscard]] std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultText) const;
    [[nodiscard]] std::int32_t ReadNumber(std::string_view section, std::string_view key,
                            std::int32_t defaultValue) const;
    [[nodiscard]] bool ReadFlag(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteText(std::string_view section, std::string_view key, std::string_view value) const;
    void WriteNumber(std::string_view section, std::string_view key, std::int32_t value) const;
    void WriteFlag(std::string_view section, std::string_view key, bool value) const;

    // One entry of WriteTogether, its value already turned into text.
    struct Entry {
        std::string_view section;
        std::string_view key;
        std::string value;
    };
    // Stores all the entries with one replacement of the file; or none of
    // them, leaving the file byte for byte as it was, and throws
    // SettingsWriteError.
    void WriteTogether(const std::vector<Entry>& entries) const;

private:
    const std::string& Text() const;
    void ForgetText() const { text_.reset(); }

    std::string fileName_;
    // The file's text as the first read after the last write found it; a
    // cache, so the reads stay const.
    mutable std::optional<std::string> text_;
};
