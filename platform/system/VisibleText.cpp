#include "system/VisibleText.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of `bytes` and its code
// point, or 0 when it does not start with one (overlong forms, surrogates and
// code points above U+10FFFF are not valid).
std::size_t DecodeOne(std::string_view bytes, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < minimum || surrogate || code > 0x10FFFF) ? 0 : length;
}

bool IsC0OrDelete(char32_t code) { return code < 0x20 || code == 0x7F; }

bool ActsInsteadOfShowing(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F
        || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string Escape(const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string VisibleText(std::string_view bytes)
{
    std::string visible;
    visible.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = DecodeOne(bytes, code);
        if (length == 0 || IsC0OrDelete(code))
            visible += Escape("\\x%02x", static_cast<unsigned char>(bytes.front()));
        else if (ActsInsteadOfShowing(code))
            visible += Escape("\\u%04x", static_cast<unsigned>(code));
        else
            visible.append(bytes.substr(0, length));
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return visible;
}
