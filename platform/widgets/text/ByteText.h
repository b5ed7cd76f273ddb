#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Texts that are bytes (paths, settings values), shown and edited as QString
// without losing a byte either way.
//
// Valid UTF-8 reads as its characters. A byte that is not part of a valid
// UTF-8 sequence (always 0x80 or above) reads as a lone low surrogate, U+DC00
// + the byte (U+DC80 to U+DCFF), and is written back as that byte. No typed
// or pasted text holds a lone surrogate, since none has a UTF-8 form, so a
// character the user enters is always written as its UTF-8, and
// ToBytes(ToQString(bytes)) == bytes for every byte string.
//
// Any other lone surrogate (which only a program could put in a QString) is
// written as U+FFFD.
class ByteText {
public:
    static constexpr char16_t FirstEscape = 0xDC80;  // stands for byte 0x80
    static constexpr char16_t LastEscape = 0xDCFF;   // stands for byte 0xFF

    [[nodiscard]] static QString ToQString(std::string_view bytes);
    [[nodiscard]] static std::string ToBytes(QStringView text);
};
