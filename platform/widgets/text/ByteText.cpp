/*
 * Converts byte strings to QString and back without loss. ToQString decodes UTF-8 through
 * DecodeUtf8 and turns each byte that starts no valid sequence into one escape unit. ToBytes
 * undoes this: it joins surrogate pairs, writes escape units back as their bytes, and writes every
 * other unit as UTF-8.
 */
#include "widgets/text/ByteText.h"

#include "system/Utf8.h"

namespace {

// Byte b is stored as EscapeBase + b, so byte 0xC3 becomes U+DCC3.
constexpr char16_t EscapeBase = 0xDC00;

bool IsEscape(char16_t unit) { return unit >= ByteText::FirstEscape && unit <= ByteText::LastEscape; }

void AppendEscape(QString& text, unsigned char byte) { text.append(QChar(static_cast<char16_t>(EscapeBase + byte))); }

// Appended as it is; QString::fromUcs4 would drop a byte-order mark.
void AppendCodePoint(QString& text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(static_cast<char16_t>(c)));
    }
}

void AppendUtf8(std::string& bytes, char32_t c)
{
    // Standard UTF-8 by size class, for example U+20AC (at least 0x800 and below 0x10000) gives E2
    // 82 AC.
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

QString ByteText::ToQString(std::string_view bytes)
{
    QString text;
    // The result never has more units than there are bytes: a four-byte sequence gives two units,
    // and every other case gives one unit for at least one byte.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const Utf8Sequence sequence = DecodeUtf8(bytes);
        // A length of 0 means no valid sequence starts here. Only this one byte is escaped and
        // consumed, so decoding resumes at the next byte, which may itself begin a valid sequence.
        if (sequence.length == 0) {
            AppendEscape(text, static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        AppendCodePoint(text, sequence.code);
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

std::string ByteText::ToBytes(QStringView text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Escape units are low surrogates, so they must be tested before the general surrogate
        // branch, which would otherwise write them as U+FFFD.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (IsEscape(unit)) {
            // The unit minus 0xDC00 gives the original byte, for example U+DCC3 gives 0xC3.
            bytes += static_cast<char>(unit - EscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}
