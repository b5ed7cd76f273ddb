// Byte texts shown as QString and back: every byte string survives the round
// trip, valid UTF-8 reads as its characters, and the settings' 255-byte cut of
// a text never splits what the dialog shows as one character.

#include "core/NumberText.h"
#include "widgets/text/ByteText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// One character that stands for a byte: a lone low surrogate.
QString Esc(unsigned char byte) { return QString(QChar(static_cast<char16_t>(0xDC00 + byte))); }

TEST(ByteTextTest, EveryKindOfByteStringRoundTripsAndReadsAsExpected)
{
    struct Case {
        const char* what;
        std::string bytes;
        QString text;
    };
    const QString cafe = QStringLiteral("caf") + QChar(0xE9);
    const std::vector<Case> cases = {
        {"empty", "", QString()},
        {"ASCII with controls", std::string("a\tb\x7f", 4), QStringLiteral("a\tb\x7f")},
        {"UTF-8 of every length", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         QString(QChar(0xE9)) + QChar(0x20AC) + QString::fromUcs4(U"\U0001F600", 1)},
        {"Latin-1 byte", "/opt/caf\xe9/mail", QStringLiteral("/opt/caf") + Esc(0xE9) + QStringLiteral("/mail")},
        {"Latin-1 next to UTF-8", "caf\xc3\xa9-caf\xe9", cafe + QStringLiteral("-caf") + Esc(0xE9)},
        {"bytes that are never UTF-8", "\xff\xfe\xc0\xc1\xf5", Esc(0xFF) + Esc(0xFE) + Esc(0xC0) + Esc(0xC1) + Esc(0xF5)},
        {"invalid lead then a valid pair", "/\xff\xfe\xc3(", QStringLiteral("/") + Esc(0xFF) + Esc(0xFE) + Esc(0xC3) + QStringLiteral("(")},
        {"stray continuation bytes", "a\x80\xbf" "b", QStringLiteral("a") + Esc(0x80) + Esc(0xBF) + QStringLiteral("b")},
        {"sequence cut off by the end", "x\xe2\x82", QStringLiteral("x") + Esc(0xE2) + Esc(0x82)},
        {"sequence cut off by ASCII", "\xf0\x9f\x98" "a", Esc(0xF0) + Esc(0x9F) + Esc(0x98) + QStringLiteral("a")},
        {"overlong slash", "\xc0\xaf", Esc(0xC0) + Esc(0xAF)},
        {"overlong three bytes", "\xe0\x80\xaf", Esc(0xE0) + Esc(0x80) + Esc(0xAF)},
        {"overlong four bytes", "\xf0\x80\x80\xaf", Esc(0xF0) + Esc(0x80) + Esc(0x80) + Esc(0xAF)},
        {"surrogate in UTF-8", "\xed\xa0\x80", Esc(0xED) + Esc(0xA0) + Esc(0x80)},
        {"surrogate pair in UTF-8", "\xed\xa0\xbd\xed\xb8\x80",
         Esc(0xED) + Esc(0xA0) + Esc(0xBD) + Esc(0xED) + Esc(0xB8) + Esc(0x80)},
        {"above U+10FFFF", "\xf4\x90\x80\x80", Esc(0xF4) + Esc(0x90) + Esc(0x80) + Esc(0x80)},
        {"highest code point", "\xf4\x8f\xbf\xbf", QString::fromUcs4(U"\U0010FFFF", 1)},
        {"private-use characters are characters", "\xef\x9e\x80\xef\x9f\xa9",
         QString(QChar(0xF780)) + QChar(0xF7E9)},
        {"a character whose low surrogate looks like an escape", "\xf0\x90\x82\x80",
         QString::fromUcs4(U"\U00010080", 1)},
        {"that character next to an escaped byte", "\xf0\x90\x82\x80\x80",
         QString::fromUcs4(U"\U00010080", 1) + Esc(0x80)},
        {"a byte-order mark is a character like any other", "\xef\xbb\xbfx", QString(QChar(0xFEFF)) + QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = ByteText::ToQString(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Hex(ByteText::ToBytes(text)), Hex(c.bytes));
    }

    // Every byte string of up to two bytes, and every three-byte string that
    // starts with a lead byte.
    std::string bytes;
    for (int a = 0; a < 256; ++a) {
        for (int b = -1; b < 256; ++b) {
            bytes = std::string(1, static_cast<char>(a));
            if (b >= 0)
                bytes += static_cast<char>(b);
            ASSERT_EQ(ByteText::ToBytes(ByteText::ToQString(bytes)), bytes) << Hex(bytes);
            for (int c = 0; a >= 0xC0 && b >= 0 && c < 256; ++c) {
                const std::string three = bytes + static_cast<char>(c);
                ASSERT_EQ(ByteText::ToBytes(ByteText::ToQString(three)), three) << Hex(three);
            }
        }
    }
}

TEST(ByteTextTest, TypedTextIsWrittenAsUtf8)
{
    struct Case {
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {QStringLiteral("/usr/bin/mutt"), "/usr/bin/mutt"},
        {QStringLiteral("/home/J") + QChar(0xFC) + QStringLiteral("rgen/mail"), "/home/J\xc3\xbcrgen/mail"},
        {QString::fromUcs4(U"\U0001F600", 1), "\xf0\x9f\x98\x80"},
        // Typed or pasted private-use characters are characters, not bytes.
        {QString(QChar(0xF7E9)) + QChar(0xF780), "\xef\x9f\xa9\xef\x9e\x80"},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "\xef\xbf\xbdx"},  // lone surrogates
        {QStringLiteral("x") + QChar(0xDC00), "x\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ByteText::ToBytes(c.text)), Hex(c.bytes));
        if (!c.text.contains(QChar(0xFFFD)) && c.bytes.find("\xef\xbf\xbd") == std::string::npos) {
            EXPECT_EQ(ByteText::ToQString(c.bytes), c.text);
        }
    }
}

// The dialog stores a typed text through ToBytes and the 255-byte cut. The cut
// must end on a character the dialog showed, so that the stored text reads
// back as the start of what was typed.
TEST(ByteTextTest, TheSettingsCutEndsBetweenShownCharacters)
{
    const std::vector<std::string> tails = {
        "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe9", "\xff\xfe", "\xc3(",
        "\xe2\x82" "a", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3\xa9\x80\x80",
        "\xef\x9e\x80", "\x80\xbf\xbf",
    };
    for (const std::string& tail : tails) {
        for (std::size_t pad = 248; pad <= 256; ++pad) {
            const std::string whole = std::string(pad, 'p') + tail + "zz";
            const std::string_view cut = CutText(whole, 255);
            SCOPED_TRACE(Hex(tail) + "after " + std::to_string(pad));
            EXPECT_LE(cut.size(), 255u);
            EXPECT_TRUE(ByteText::ToQString(whole).startsWith(ByteText::ToQString(cut)));
            // Nothing is dropped that was a whole character before the limit:
            // at most a sequence that only looks like UTF-8 (3 bytes).
            EXPECT_GE(cut.size(), std::min<std::size_t>(whole.size(), 252));
        }
    }
}

}  // namespace
