#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Texts that are bytes (paths, settings values), shown and edited as QString
// without losing a byte either way.
//
// Valid UTF-8 reads as its characters. A byte that is not part of a valid
// UTF-8 sequence reads as one character of the private-use range U+F780 to
// U+F7FF (U+F700 + the byte) and is written back as that byte. Valid UTF-8
// that itself encodes a character of that range is read byte by byte in the
// same way, so that such a character always stands for one byte:
// ToBytes(ToQString(bytes)) == bytes for every byte string.
//
// Everything else is written as UTF-8; a lone surrogate, which has no UTF-8
// form, as U+FFFD.
class ByteText {
public:
    static constexpr char16_t FirstEscape = 0xF780;  // stands for byte 0x80
    static constexpr char16_t LastEscape = 0xF7FF;   // stands for byte 0xFF

    [[nodiscard]] static QString ToQString(std::string_view bytes);
    [[nodiscard]] static std::string ToBytes(QStringView text);
};
