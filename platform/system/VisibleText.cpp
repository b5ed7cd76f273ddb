/*
 * Walks the bytes one decoded sequence at a time and copies each one unchanged or as an escape.
 */
#include "system/VisibleText.h"

#include "system/Utf8.h"

#include <cstdio>

namespace {

bool IsC0OrDelete(char32_t code) { return code < 0x20 || code == 0x7F; }

bool ActsInsteadOfShowing(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F
        || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string Escape(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string VisibleText(std::string_view bytes)
{
    std::string visible;
    visible.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Sequence sequence = DecodeUtf8(bytes);
        // A C0 control or DEL is a single byte, so escaping the front byte covers it. An invalid
        // sequence escapes only its first byte.
        if (sequence.length == 0 || IsC0OrDelete(sequence.code))
            visible += Escape("\\x%02x", static_cast<unsigned char>(bytes.front()));
        else if (ActsInsteadOfShowing(sequence.code))
            visible += Escape("\\u%04x", static_cast<unsigned>(sequence.code));
        else
            visible.append(bytes.substr(0, sequence.length));
        // An invalid byte advances by one, so the following bytes are examined afresh: E9 41 gives
        // \xe9A.
        bytes.remove_prefix(sequence.length == 0 ? 1 : sequence.length);
    }
    return visible;
}
