// Fuzz target for the number texts of the settings file (NumberText).
//
// ParseNumberText is compared with a reference written here from the rules
// in another way: the digits are checked first, leading zeros dropped, the
// length bounded, and only then converted with the standard library. The
// other checks: every number's text parses back to it, LowWord keeps the low
// 16 bits, and CutText cuts where it says.
//
// Input: the text to parse; its first four bytes also give a number and its
// first byte a cut limit.

#include "core/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool AllOf(std::string_view s, const char* set)
{
    return s.find_first_not_of(set) == std::string_view::npos;
}

std::string_view WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

std::optional<std::int32_t> ReferenceParse(std::string text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    const bool hex = at < text.size() && text[at] == '$';
    if (hex)
        ++at;
    const std::string_view digits = std::string_view(text).substr(at);
    if (digits.empty() || !AllOf(digits, hex ? "0123456789abcdefABCDEF" : "0123456789"))
        return std::nullopt;
    const std::string significant(WithoutLeadingZeros(digits));
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    const long long magnitude = std::stoll(significant, nullptr, hex ? 16 : 10);
    if (hex) {
        // Any 32-bit pattern; "-" negates it in 32-bit two's complement.
        const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? ~bits + 1u : bits);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the whole UTF-8 sequence that starts at `start`: a lead byte
// and all its continuation bytes inside the text; 0 when there is none.
std::size_t WholeSequenceAt(std::string_view text, std::size_t start)
{
    const auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (start + length > text.size())
        return 0;
    for (std::size_t i = start + 1; i < start + length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i])))
            return 0;
    }
    return length;
}

// What a cut of `text` to `limit` bytes may give: the first `limit` bytes, or
// fewer when those would end inside a whole UTF-8 sequence, which then starts
// right at the cut and reaches past the limit.
void CheckCut(std::string_view text, std::size_t limit)
{
    const std::string_view cut = CutText(text, limit);
    Require(cut.data() == text.data());
    if (text.size() <= limit) {
        Require(cut.size() == text.size());
        return;
    }
    std::size_t split = limit;
    for (std::size_t start = limit >= 3 ? limit - 3 : 0; start < limit; ++start) {
        if (WholeSequenceAt(text, start) > limit - start)
            split = start;
    }
    Require(cut.size() == split);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = ParseNumberText(text);
    const std::optional<std::int32_t> expected = ReferenceParse(text);
    Require(parsed.has_value() == expected.has_value());
    Require(!parsed || *parsed == *expected);

    std::uint32_t bits = 0;
    std::memcpy(&bits, data, size < 4 ? size : 4);
    const auto number = static_cast<std::int32_t>(bits);
    const std::string written = NumberToText(number);
    Require(ParseNumberText(written) == number);
    Require(written == std::to_string(number));
    const std::int32_t low = static_cast<std::int32_t>(bits & 0xFFFFu);
    Require(LowWord(number) == (low >= 0x8000 ? low - 0x10000 : low));

    CheckCut(text, size > 0 ? data[0] % 64 : 0);
    return 0;
}
