#include "system/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(VisibleTextTest, WhatWouldActIsEscapedAndEverythingElseKept)
{
    struct Row {
        std::string bytes;
        std::string shown;
    };
    const Row rows[] = {
        {"c:\\www\\netscape.exe", "c:\\www\\netscape.exe"},
        {"/opt/caf\xc3\xa9/\xe2\x82\xac \xf0\x9f\x99\x82", "/opt/caf\xc3\xa9/\xe2\x82\xac \xf0\x9f\x99\x82"},
        // Clear-screen, OSC 52 (clipboard) and OSC 8 (link) sequences, BEL.
        {"/x\x1b[2J\x1b]52;c;aGk=\x07\x1b]8;;http://example.org\x1b\\y", "/x\\x1b[2J\\x1b]52;c;aGk=\\x07\\x1b]8;;http://example.org\\x1b\\y"},
        // A line feed or CR cannot forge or overwrite a line; a NUL cannot cut it.
        {"/a\nquorvel: forged\r/b\0c"s, "/a\\x0aquorvel: forged\\x0d/b\\x00c"},
        {"/a\x7f", "/a\\x7f"},
        // C1 controls, the separators and the bidirectional controls.
        {"/a\xc2\x85\xc2\x9b", "/a\\u0085\\u009b"},
        {"/a\xe2\x80\xa8\xe2\x80\xa9", "/a\\u2028\\u2029"},
        {"/\xe2\x80\xae" "exe.txt\xe2\x81\xa6\xd8\x9c\xe2\x80\x8f", "/\\u202eexe.txt\\u2066\\u061c\\u200f"},
        // Bytes that are no UTF-8: Latin-1, a cut sequence, an overlong form,
        // a surrogate, beyond U+10FFFF.
        {"/caf\xe9", "/caf\\xe9"},
        {"/\xe2\x82", "/\\xe2\\x82"},
        {"/\xc0\xaf", "/\\xc0\\xaf"},
        {"/\xed\xa0\x80", "/\\xed\\xa0\\x80"},
        {"/\xf4\x90\x80\x80", "/\\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(VisibleText(row.bytes), row.shown) << row.shown;
}

TEST(VisibleTextTest, EveryByteGivesOneLineOfPrintableUtf8)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string shown = VisibleText(all);
    for (const unsigned char c : shown) {
        EXPECT_GE(c, 0x20u);
        EXPECT_NE(c, 0x7Fu);
        EXPECT_LT(c, 0x80u) << "a lone byte must come out escaped";
    }
}

}  // namespace
