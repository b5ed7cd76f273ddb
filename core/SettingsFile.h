#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings file, opened by name for one occasion. It holds the name and
// nothing else: every read and write is a complete access of the file through
// the profile functions, so a read always sees the last write.
//
// Sections and keys are cut to 127 characters, default and value texts to 255.
// Reads never fail: an absent file, section or key, or a value that does not
// parse, gives the default. A failed write throws SettingsWriteError.
class SettingsFile {
public:
    static constexpr std::size_t MaxNameLength = 127;
    static constexpr std::size_t MaxTextLength = 255;

    explicit SettingsFile(std::string_view fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultText) const;
    std::int32_t ReadNumber(std::string_view section, std::string_view key,
                            std::int32_t defaultValue) const;
    bool ReadFlag(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteText(std::string_view section, std::string_view key, std::string_view value) const;
    void WriteNumber(std::string_view section, std::string_view key, std::int32_t value) const;
    void WriteFlag(std::string_view section, std::string_view key, bool value) const;

    // One entry of WriteTogether, its value already turned into text.
    struct Entry {
        std::string_view section;
        std::string_view key;
        std::string value;
    };
    // Stores all the entries with one replacement of the file, or none of them
    // and returns false. Raises nothing: the caller decides what a failure means.
    bool WriteTogether(const std::vector<Entry>& entries) const;

private:
    std::string fileName_;
};
