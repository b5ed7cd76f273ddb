/*
 * Table tests for ParseNumberText, NumberToText, LowWord and CutText.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace std::string_view_literals;

namespace {

TEST(NumberTextTest, ParsesTheSettingsFileNumbers)
{
    // An empty value means the text is rejected and the caller's default applies. Hex values take
    // 32 bits as they are ("$FFFFFFFF" is -1, and "-$FFFFFFFF" negates that to 1). Leading zeros
    // do not count against the width, but nine significant hex digits are rejected. Spaces are
    // allowed only before a decimal number: a tab, trailing space or spaced prefix is rejected,
    // and only "$" may follow a sign.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0x7B", 123},         {"$7B", 123},          {"0X7b", 123},          {"-20", -20},
        {"+5", 5},             {" 5", 5},             {"   -7", -7},          {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"$FFFFFFFF", -1},     {"-$10", -16},         {"-$FFFFFFFF", 1},      {"-$80000000", INT_MIN},
        {"$00000000FF", 255},  {"$0", 0},             {"0x1", 1},             {"0", 0},
        // Not numbers: the caller's default applies.
        {"12px", {}},          {"", {}},              {"   ", {}},            {"2147483648", {}},
        {"-2147483649", {}},   {"-0x10", {}},         {" 0x10", {}},          {"+0x10", {}},
        {"0x-5", {}},          {"0x 5", {}},          {"$ 5", {}},            {"5 ", {}},
        {"- 7", {}},           {"\t5", {}},           {"$", {}},              {"0x", {}},
        {"+", {}},             {"-", {}},             {"$100000000", {}},     {"$g", {}},
        {"1e3", {}},           {"true", {}},          {"++1", {}},            {"99999999999999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumberText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberTextTest, WritesPlainDecimal)
{
    EXPECT_EQ(NumberToText(0), "0");
    EXPECT_EQ(NumberToText(120), "120");
    EXPECT_EQ(NumberToText(-20), "-20");
    EXPECT_EQ(NumberToText(INT_MIN), "-2147483648");
    EXPECT_EQ(NumberToText(INT_MAX), "2147483647");
}

TEST(NumberTextTest, LowWordIsTwosComplement)
{
    // LowWord keeps the low 16 bits as a signed value. For example, 70000 is 0x11170, so it keeps
    // 0x1170, which is 4464; 65535 gives -1, and INT_MIN and -65536 both give 0.
    const struct {
        std::int32_t stored;
        std::int16_t field;
    } cases[] = {
        {70000, 4464}, {-20, -20}, {65535, -1}, {32768, -32768}, {32767, 32767}, {INT_MIN, 0}, {-65536, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LowWord(c.stored), c.field) << c.stored;
}

TEST(NumberTextTest, CutNeverSplitsAUtf8Sequence)
{
    // The limit is in bytes. A valid UTF-8 sequence that would be cut is dropped whole, while
    // bytes that start no sequence are cut at the limit like any other.
    const struct {
        std::string_view text;
        std::size_t limit;
        std::string_view cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"},                           // é split after its lead byte
        {"ab\xC3\xA9x", 4, "ab\xC3\xA9"},                  // é whole
        {"a\xE2\x82\xAC", 2, "a"},                          // € split after one byte
        {"a\xE2\x82\xAC", 3, "a"},                          // € split after two bytes
        {"\xF0\x9F\x98\x80x", 3, ""},                       // four-byte sequence
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
        {"ab\xE9\xA9", 3, "ab\xE9"},                        // Latin-1, no sequence: plain cut
        {"\xA9\xA9\xA9\xA9", 2, "\xA9\xA9"},
        {"\xC3\xA9\xA9", 2, "\xC3\xA9"},                    // stray continuation after a whole é
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutText(c.text, c.limit), c.cut) << c.text << " at " << c.limit;
}

}  // namespace
