#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number texts of the settings file.
//
// ParseNumberText accepts: a leading "0x"/"0X" (only at the very start) taken
// as "$"; then blanks (character 32 only); one optional sign; then either "$"
// and hexadecimal digits whose value fits 32 bits (any bit pattern, taken as
// two's complement, then negated for "-"), or decimal digits whose signed value
// lies in the 32-bit range. Nothing may follow the digits. Anything else gives
// no value.
[[nodiscard]] std::optional<std::int32_t> ParseNumberText(std::string_view text);

// The decimal text that a number is written as: optional "-", no leading zeros.
[[nodiscard]] std::string NumberToText(std::int32_t value);

// The low 16 bits of a stored number, taken as a two's-complement value.
[[nodiscard]] std::int16_t LowWord(std::int32_t value);

// Cuts a text to its first `limit` characters (bytes). A cut never splits a
// UTF-8 sequence: it backs off to the start of the sequence it would split.
[[nodiscard]] std::string_view CutText(std::string_view text, std::size_t limit);
