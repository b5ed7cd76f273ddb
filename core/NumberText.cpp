/*
 * Parses and formats the settings file's number texts, and cuts texts to a byte limit without
 * splitting a UTF-8 sequence. ParseNumberText turns a leading "0x" into "$", strips blanks and a
 * sign, then hands the digits to ParseHex or ParseDecimal. Both rest on ParseDigits, which rejects
 * empty input, foreign characters and values above a limit.
 */
#include "core/NumberText.h"

#include <string>

namespace {

// Hexadecimal accepts any 32-bit pattern.
constexpr std::uint64_t MaxPattern = 0xFFFFFFFFu;
// 2^31 is allowed only after "-"; a positive value stops at 2^31 - 1.
constexpr std::uint64_t MaxMagnitude = 2147483648u;  // of a negative number

int DigitValue(char c, int base)
{
    // Starting at base makes a non-digit fail the range test; likewise 'a' in base 10 gives 10,
    // which is not below 10, so -1.
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// One or more digits of the base up to the end of the text, their value not
// above `limit`.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // The check after each digit keeps value at most limit*base+base-1, which fits 64 bits
        // because limit never exceeds 2^32-1.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParseHex(std::string_view digits, bool negative)
{
    const std::optional<std::uint64_t> pattern = ParseDigits(digits, 16, MaxPattern);
    if (!pattern)
        return std::nullopt;
    // Any 32-bit pattern is a two's-complement number; "-" negates it modulo 2^32.
    const std::uint32_t bits = static_cast<std::uint32_t>(*pattern);
    // For example "-$1" gives bits 1, then 0u - 1 = 0xFFFFFFFF, which is -1; "$FFFFFFFF" is -1 as
    // well.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    const std::optional<std::uint64_t> magnitude =
        ParseDigits(digits, 10, negative ? MaxMagnitude : MaxMagnitude - 1);
    if (!magnitude)
        return std::nullopt;
    const std::int64_t value = static_cast<std::int64_t>(*magnitude);
    // Negation happens in 64 bits, so 2147483648 becomes -2147483648 without overflow and then
    // fits the 32-bit result.
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that a lead byte starts; 0 for no lead byte.
std::size_t SequenceLength(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC2 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

std::optional<std::int32_t> ParseNumberText(std::string_view text)
{
    std::string replaced;
    // Only at the very start. " 0x10" and "-0x10" fail, because their 'x' reaches ParseDecimal.
    // `replaced` lives to the end of the function, so the view into it stays valid.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        replaced = "$";
        replaced += text.substr(2);
        text = replaced;
    }
    // Only character 32 counts as a blank; a tab makes the parse fail.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$')
        return ParseHex(text.substr(1), negative);
    return ParseDecimal(text, negative);
}

std::string NumberToText(std::int32_t value) { return std::to_string(value); }

std::int16_t LowWord(std::int32_t value)
{
    // For example 65541 keeps 5, and 40000 becomes 40000 - 65536 = -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

std::string_view CutText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // A byte at the limit that is not a continuation byte means the cut falls on a sequence
    // boundary.
    if (!IsContinuationByte(text[limit]))
        return text.substr(0, limit);
    // The cut falls inside a sequence when a lead byte within the three bytes
    // before it starts a whole sequence that reaches past it.
    for (std::size_t start = limit; start > 0 && limit - start < 3;) {
        --start;
        if (IsContinuationByte(text[start]))
            continue;
        const std::size_t length = SequenceLength(text[start]);
        // No lead byte, a sequence that ends at or before the limit, or one cut short by the
        // text's end: then a plain byte cut.
        if (length == 0 || start + length <= limit || start + length > text.size())
            break;
        for (std::size_t i = start + 1; i < start + length; ++i) {
            // A lead byte whose followers are not all continuation bytes does not start a whole
            // sequence.
            if (!IsContinuationByte(text[i]))
                return text.substr(0, limit);
        }
        // For example, with limit 5 and a 3-byte sequence at bytes 4 to 6: byte 5 continues it, 4
        // + 3 > 5, so the cut backs off to 4.
        return text.substr(0, start);
    }
    return text.substr(0, limit);
}
