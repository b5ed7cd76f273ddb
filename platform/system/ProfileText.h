#pragma once

#include <optional>
#include <string>
#include <string_view>

// INI text in memory: finding a value and setting one, without any file.
//
// The text is read line by line; a line ends at LF, and every CR right before
// the LF (or at the very end of the text) belongs to the line break, so CR LF
// and CR CR LF end a line as LF does. A CR anywhere else is an ordinary byte of
// its line. A UTF-8 byte-order mark at the start is skipped. Blanks are spaces and tabs. After leading blanks:
//   "[" name "]" ...   starts a section (what follows the "]" is ignored);
//   ";" ...            is a comment;
//   key "=" value      is an entry of the current section (key not empty);
// every other line, and every entry before the first section, is ignored.
// Names are trimmed of blanks and match ignoring ASCII case; only the first
// matching section counts, and within it the first matching key. A value is
// trimmed of blanks, then loses one pair of matching surrounding quotes
// ("..." or '...'). Any bytes at all, NUL included, are accepted.

// The value of `key` in `section`, or nothing when either is absent. The
// result points into `text`.
[[nodiscard]] std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// Whether section/key=value can be stored so that it reads back exactly: the
// value holds no LF (a CR is kept as it is), no name holds a CR or an LF, and
// each name is one the reader finds again (a section without "]", a key
// without "=", neither with blanks at its ends, a key not empty and not
// starting with ";" or "["). So every value that FindProfileValue returns can
// be stored again.
[[nodiscard]] bool IsStorableProfileEntry(std::string_view section, std::string_view key,
                            std::string_view value);

// The text with section/key set to value, or nothing when the entry is not
// storable. Only that one entry changes; every other byte stays.
//
// An existing key keeps its spelling, everything before its value and its
// line break as it was (CRs included). A new key goes right after the last
// entry of the section (after its header when it has none); a new section goes
// at the end, after one blank line when the text is not empty. New lines use
// the text's line break (CRLF when its first line ends in a CR, else LF). A
// value with blanks at its ends, one that ends in a CR, or one that starts and
// ends with the same quote, is written inside double quotes so that it reads
// back unchanged.
[[nodiscard]] std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value);
