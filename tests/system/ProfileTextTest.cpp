/*
 * Tests the profile text functions on strings held in memory. FindProfileValue finds a section and
 * key and gives back the value as an optional string_view. SetProfileValue returns a new text with
 * one entry stored, or nullopt when it refuses the entry. IsStorableProfileEntry says in advance
 * whether an entry can be written and read back. Each test runs a table of cases and streams the
 * case's label into its failure messages, so a failing row names itself. The round-trip test
 * checks that writing and reading agree.
 */
#include "system/ProfileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// One lookup: the text to search, the names to look up and the expected result. Here nullopt means
// the key is not found, while an empty string means the key is present with no value.
struct ReadCase {
    const char* habit;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

// "first section wins" shows that only the first spelling of a section is searched: b exists in
// the later [s] but is still not found.
TEST(ProfileTextTest, ReadingHabits)
{
    const ReadCase cases[] = {
        {"names ignore letter case", "[gEnErAl]\nalwaysONTOP=1\n", "General", "AlwaysOnTop", "1"},
        {"first section wins", "[S]\na=1\n[T]\nb=3\n[s]\nb=2\n", "S", "b", std::nullopt},
        {"first section wins, its key", "[S]\na=1\n[s]\na=2\n", "S", "a", "1"},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"blanks around names and values", "  [ S ] \n \t key \t=  a b \t\n", "S", "key", "a b"},
        {"one pair of double quotes", "[S]\nk= \" a \" \n", "S", "k", " a "},
        {"one pair of single quotes", "[S]\nk='x'\n", "S", "k", "x"},
        {"only one pair", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        {"unmatched quotes stay", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        {"a lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
        {"comments", "[S]\n;k=1\n  ; k=2\n;[T]\nk=3\n", "S", "k", "3"},
        {"empty value is present", "[S]\nk=\n", "S", "k", ""},
        {"absent key", "[S]\nj=1\n", "S", "k", std::nullopt},
        {"absent section", "[T]\nk=1\n", "S", "k", std::nullopt},
        {"entries before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"other lines ignored", "[S]\ngarbage\n[T\n\nk=1\n", "S", "k", "1"},
        {"text after the bracket", "[S] x\nk=1\n", "S", "k", "1"},
        {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
        {"CRLF", "[S]\r\nk=1\r\nm=2\r\n", "S", "k", "1"},
        {"no final line break", "[S]\nk=1", "S", "k", "1"},
        {"no final line break after CR", "[S]\nk=1\r", "S", "k", "1"},
        {"CR CR LF", "[S]\r\r\nk=1\r\r\n", "S", "k", "1"},
        {"CRs before the end of the text", "[S]\nk=1\r\r\r", "S", "k", "1"},
        {"a CR inside a value", "[S]\nk=a\rb\r\n", "S", "k", "a\rb"},
        {"a CR before a blank stays", "[S]\nk=a\r \r\n", "S", "k", "a\r"},
        {"a CR before a quote stays", "[S]\nk=\"a\r\"\r\n", "S", "k", "a\r"},
        {"NUL bytes", "[S]\n\0junk\0\nk=a\0b\n"s, "S", "k", "a\0b"s},
        {"empty text", "", "S", "k", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // found views into c.text. It is copied into a std::string before comparing, so nullopt
        // and a present empty value stay distinct.
        const std::optional<std::string_view> found = FindProfileValue(c.text, c.section, c.key);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.value) << c.habit;
    }
}

TEST(ProfileTextTest, LongLinesAndLongValues)
{
    const std::string longValue(100000, 'v');
    // A 200000-byte line inside [T], before [S], checks that no line-length limit stops the
    // search. The 100000-byte value has no line break after it.
    const std::string text = "[T]\n" + std::string(200000, 'x') + "\n[S]\nk=" + longValue;
    EXPECT_EQ(FindProfileValue(text, "S", "k"), std::optional<std::string_view>(longValue));
}

// One write: the text before, the entry to store and the exact text expected, compared byte for
// byte.
struct WriteCase {
    const char* habit;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

// The expected texts show the layout rules. A replaced entry keeps the key's spelling and leading
// blanks but loses its trailing blanks and quotes. A new key goes after the section's last entry,
// ahead of blank lines and comments. A new section follows exactly one blank line.
TEST(ProfileTextTest, WritingChangesOnlyTheEntry)
{
    const WriteCase cases[] = {
        {"new text", "", "S", "k", "v", "[S]\nk=v\n"},
        {"replace keeps spelling and every other byte", "; top\n[s]\n  KEY = old  \n; c\n[T]\nk=1\n",
         "S", "key", "new", "; top\n[s]\n  KEY = new\n; c\n[T]\nk=1\n"},
        {"replace a quoted value", "[S]\nk=\"old\"\n", "S", "k", "new", "[S]\nk=new\n"},
        {"replace with empty", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
        {"new key after the last entry", "[S]\na=1\n\n; note\n[T]\n", "S", "b", "2",
         "[S]\na=1\nb=2\n\n; note\n[T]\n"},
        {"new key in a section without entries", "[S]\n; only\n[T]\n", "S", "b", "2",
         "[S]\nb=2\n; only\n[T]\n"},
        {"new key goes to the first of two sections", "[S]\na=1\n[S]\nb=1\n", "s", "b", "2",
         "[S]\na=1\nb=2\n[S]\nb=1\n"},
        {"new section after one blank line", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"no second blank line", "[S]\na=1\n\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"new section, no final line break", "[S]\na=1", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"new key, no final line break", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"new key after a lone CR", "[S]\na=1\r", "S", "b", "2", "[S]\na=1\r\nb=2\n"},
        {"CRLF kept for a new key", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"replace keeps CR CR LF", "[S]\r\r\nk=1\r\r\nm=2\r\r\n", "S", "k", "0",
         "[S]\r\r\nk=0\r\r\nm=2\r\r\n"},
        {"new key after CR CR LF", "[S]\r\r\na=1\r\r\n", "S", "b", "2", "[S]\r\r\na=1\r\r\nb=2\r\n"},
        {"a CR inside a value is written as it is", "", "S", "k", "a\rb", "[S]\nk=a\rb\n"},
        {"a value ending in CR is quoted", "[S]\nk=1\n", "S", "k", "a\r", "[S]\nk=\"a\r\"\n"},
        {"CRLF kept for a new section", "[S]\r\na=1\r\n", "T", "b", "2",
         "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
        {"NUL bytes elsewhere stay", "\0x\n[S]\nk=1\n"s, "S", "k", "2", "\0x\n[S]\nk=2\n"s},
        {"blanks at the ends are quoted", "", "S", "k", " v\t", "[S]\nk=\" v\t\"\n"},
        {"quote-framed values are quoted", "", "S", "k", "'v'", "[S]\nk=\"'v'\"\n"},
    };
    // SetProfileValue returns an optional, so comparing it with a string checks both that the
    // write was accepted and what it produced.
    for (const WriteCase& c : cases)
        EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), c.after) << c.habit;
}

// Each value is stored in three ways: as a new key in existing section S, as a replacement for
// k=old in T, and in a new section U. Each time it must read back unchanged, and S's other entry
// must survive.
TEST(ProfileTextTest, EveryValueReadsBackExactly)
{
    const std::string values[] = {
        "", "plain", " lead", "trail ", "\t", " ", "\"q\"", "'q'", "\"", "'", "\"a'", "\"\"",
        "a=b", ";x", "[x]", "x\"", "a\0b"s, std::string(1000, 'z'), "c:\\www\\tcpman.exe",
        "a\rb", "a\r", "\r", "\r\r", "\ra", "\"a\r", "'a\r'", "a\r ", " \r",
    };
    const std::string base = "; kept\n[S]\nother=1\n[T]\nk=old\n";
    for (const std::string& value : values) {
        for (const char* section : {"S", "T", "U"}) {
            const std::optional<std::string> text = SetProfileValue(base, section, "k", value);
            ASSERT_TRUE(text) << value;
            EXPECT_EQ(FindProfileValue(*text, section, "k"), std::optional<std::string_view>(value))
                << "[" << section << "] " << value;
            EXPECT_EQ(FindProfileValue(*text, "S", "other"), std::optional<std::string_view>("1"));
        }
    }
}

// Each refused entry must fail IsStorableProfileEntry and must also make SetProfileValue return
// nullopt, so the two functions agree. The cases cover line breaks that would split the line, and
// names that would read back as comments, sections or stripped blanks.
TEST(ProfileTextTest, RefusesEntriesThatWouldNotReadBack)
{
    struct Refused {
        const char* why;
        const char* section;
        const char* key;
        const char* value;
    };
    const Refused cases[] = {
        {"LF in the value", "S", "k", "a\nb"},     {"CR LF in the value", "S", "k", "a\r\n"},
        {"LF in the key", "S", "k\nx", "v"},       {"CR in the key", "S", "k\rx", "v"},
        {"CR in the section", "S\r", "k", "v"},
        {"= in the key", "S", "a=b", "v"},         {"] in the section", "S]", "k", "v"},
        {"comment key", "S", ";k", "v"},           {"section-like key", "S", "[k", "v"},
        {"empty key", "S", "", "v"},               {"blank at the key's end", "S", "k ", "v"},
        {"blank at the section's start", " S", "k", "v"},
    };
    const std::string text = "[S]\nk=1\n";
    for (const Refused& c : cases) {
        EXPECT_FALSE(IsStorableProfileEntry(c.section, c.key, c.value)) << c.why;
        EXPECT_EQ(SetProfileValue(text, c.section, c.key, c.value), std::nullopt) << c.why;
    }
}

}  // namespace
