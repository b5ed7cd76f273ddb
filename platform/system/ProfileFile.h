#pragma once

#include <span>
#include <string>
#include <string_view>

// The private profile functions: INI files addressed by a bare file name.
//
// A bare name lives in one fixed place, $XDG_CONFIG_HOME/quorvel/<name>, where
// XDG_CONFIG_HOME falls back to $HOME/.config when it is unset, empty or not
// absolute. The directory is created by the first write.
//
// Reading never fails. Section and key names match ignoring ASCII case; the
// first matching section and the first matching key in it win; blanks around
// names and values are dropped, then one pair of matching surrounding quotes
// ("..." or '...'); lines that start with ";" are comments; other lines that
// are no entry are ignored. Any bytes at all are accepted.
//
// Writing changes only the one entry and keeps every other byte of the file.
// The file is replaced atomically; on any failure the old file stays intact.

// Where the bare name resolves to.
std::string ProfileFilePath(std::string_view fileName);

// The value of the key, or defaultText when the file, section or key is absent.
// A key present with an empty value gives the empty text.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, std::string_view fileName);

// Stores section/key=value. Returns false, leaving the file as it was, when the
// write fails, when a name or the value holds a line break (which would inject
// a line), or when a name could not be found again (see IsStorableProfileEntry).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName);

// One entry of a write that stores several at once.
struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Stores every entry, in order, with one replacement of the file: afterwards
// the file holds all of them or, when this returns false, none (the file is
// left as it was). Refused as a whole when any entry is not storable.
bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, std::string_view fileName);
