#pragma once

#include "system/WriteResult.h"

#include <cstddef>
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
// are no entry are ignored; CRs at the end of a line belong to its line break.
// Any bytes at all are accepted. A file larger than MaxProfileFileSize reads
// as if it were absent, and memory stays bounded whatever its size.
//
// Writing changes only the one entry and keeps every other byte of the file.
// Every value that a read returns can be written back, and reads back the
// same. The file is read, changed and replaced atomically as one step, under
// a lock that serialises the writers of the folder; on any failure the old
// file stays intact. A file larger than MaxProfileFileSize is never written
// (it was not read, so it is not replaced), and no write makes the file larger
// than that; nor is a file written that cannot be written in place (see
// UpdateFileAtomically).

// The largest settings file that is read or written, in bytes.
inline constexpr std::size_t MaxProfileFileSize = 16 * 1024 * 1024;

// Where the bare name resolves to.
[[nodiscard]] std::string ProfileFilePath(std::string_view fileName);

// The file's text as one read finds it: the empty text when it is absent,
// unreadable, no regular file, or larger than MaxProfileFileSize.
[[nodiscard]] std::string ReadProfileFile(std::string_view fileName);

// The value of the key in a text that ReadProfileFile gave, or defaultText
// when the section or key is absent. A key present with an empty value gives
// the empty text.
[[nodiscard]] std::string GetProfileString(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view defaultText);

// GetProfileString on a fresh read of the file.
[[nodiscard]] std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                                  std::string_view defaultText, std::string_view fileName);

// Stores section/key=value. Fails, leaving the file as it was and saying why,
// when the write fails (see UpdateFileAtomically), when the value holds an LF
// ("the value holds a line feed") or a name a CR or an LF (either would inject
// a line), or when a name could not be found again (see
// IsStorableProfileEntry).
[[nodiscard]] WriteResult WritePrivateProfileString(std::string_view section, std::string_view key,
                                                    std::string_view value, std::string_view fileName);

// One entry of a write that stores several at once.
struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Stores every entry, in order, with one replacement of the file: afterwards
// the file holds all of them or, when this fails, none (the file is left as
// it was). Refused as a whole when any entry is not storable.
[[nodiscard]] WriteResult WritePrivateProfileStrings(std::span<const ProfileEntry> entries,
                                                     std::string_view fileName);
