#pragma once

#include <string>
#include <string_view>

// Text from outside (a path from the settings file, a name from a menu entry)
// made fit to show on a terminal or in a window, where it must be seen and
// never act: valid UTF-8 stays as it is, except for the characters that would
// act instead of being seen, which are written as escapes:
//   - C0 controls (U+0000 to U+001F) and DEL as \xNN: an escape sequence
//     cannot clear the terminal, set its clipboard or make a link, and a line
//     feed, CR or NUL cannot forge, overwrite or cut a line;
//   - C1 controls (U+0080 to U+009F), the line and paragraph separators
//     (U+2028, U+2029) and the bidirectional formatting characters (U+061C,
//     U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as \uNNNN: nothing
//     can turn the rest of a notice backwards;
//   - each byte that is not part of valid UTF-8 as \xNN (so \xe9 is a byte,
//     and \u00e9 would be a character).
// The result is one line of valid UTF-8. A backslash stays a backslash, so a
// Windows path reads as it is written.
[[nodiscard]] std::string VisibleText(std::string_view bytes);
