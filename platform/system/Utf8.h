#pragma once

#include <cstddef>
#include <string_view>

// Reading UTF-8 the way the Unicode standard's table of well-formed byte
// sequences says: overlong forms, surrogates, values above U+10FFFF, stray
// continuation bytes and sequences cut off are not well-formed.

// One well-formed sequence: its length in bytes (1 to 4) and its code point;
// a length of 0 when none starts at the front of the bytes.
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t code = 0;
};

// The well-formed sequence at the start of `bytes` (an ASCII byte is one of
// one byte).
[[nodiscard]] Utf8Sequence DecodeUtf8(std::string_view bytes);
