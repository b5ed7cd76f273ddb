/*
 * Decodes one UTF-8 sequence at the front of a byte string: WellFormedLength validates the lead
 * and continuation bytes, then DecodeUtf8 assembles the code point.
 */
#include "system/Utf8.h"

namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed sequence at the front, or 0.
std::size_t WellFormedLength(std::string_view bytes)
{
    const unsigned char lead = ByteAt(bytes, 0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF match no branch and keep length 0. The narrowed
    // second-byte range rejects overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF
    // (F4).
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    }
    // The size check comes first, so byte 1 is never read past the end.
    if (length == 0 || length > bytes.size() || !InRange(ByteAt(bytes, 1), secondLow, secondHigh))
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!InRange(ByteAt(bytes, k), 0x80, 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

Utf8Sequence DecodeUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const std::size_t length = WellFormedLength(bytes);
    if (length == 0)
        return {};
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // E.g. C3 A9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
    char32_t code = ByteAt(bytes, 0) & leadMask[length];
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (ByteAt(bytes, k) & 0x3F);
    return {length, code};
}
