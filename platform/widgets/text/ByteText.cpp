#include "widgets/text/ByteText.h"

namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed UTF-8 sequence starting at `i` (the Unicode
// standard's table of well-formed byte sequences), or 0 when none starts
// there: overlong forms, surrogates, values above U+10FFFF, stray
// continuation bytes and cut-off sequences are not well-formed.
std::size_t WellFormedLength(std::string_view bytes, std::size_t i)
{
    const unsigned char lead = ByteAt(bytes, i);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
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
    if (length == 0 || i + length > bytes.size() || !InRange(ByteAt(bytes, i + 1), secondLow, secondHigh))
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!InRange(ByteAt(bytes, i + k), 0x80, 0xBF))
            return 0;
    }
    return length;
}

char32_t CodePointOf(std::string_view sequence)
{
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(sequence[0]) & leadMask[sequence.size()];
    for (std::size_t k = 1; k < sequence.size(); ++k)
        value = (value << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
    return value;
}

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
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (ByteAt(bytes, i) < 0x80) {
            text.append(QChar(static_cast<char16_t>(ByteAt(bytes, i))));
            ++i;
            continue;
        }
        const std::size_t length = WellFormedLength(bytes, i);
        if (length == 0) {
            AppendEscape(text, ByteAt(bytes, i));
            ++i;
            continue;
        }
        AppendCodePoint(text, CodePointOf(bytes.substr(i, length)));
        i += length;
    }
    return text;
}

std::string ByteText::ToBytes(QStringView text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (IsEscape(unit)) {
            bytes += static_cast<char>(unit - EscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}
