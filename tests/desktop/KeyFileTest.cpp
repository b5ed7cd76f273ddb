/*
 * Checks the key-file reader that desktop entries are parsed with. It covers how lines become
 * groups and entries, how string escapes, lists and booleans are read, how an escaped value reads
 * back unchanged, and how a localised key is picked. KeyFile::Parse builds a file once, and
 * RawValue, Entries, String and LocaleString then read from it. LocaleString takes a
 * MessageLocale, which is either parsed from a locale name or built from the environment. Most
 * tests are tables of cases run through one call, with each row traced by its input so that a
 * failure names its row.
 */
#include "desktop/KeyFile.h"
#include "desktop/MessageLocale.h"

#include "ScopedVariable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(KeyFileTest, EntriesAreFoundInTheFirstGroupOfTheirName)
{
    const KeyFile file = KeyFile::Parse(
        "Before=no group yet\n"
        "# comment\n"
        "\n"
        "  [Desktop Entry]  \r\n"
        "Plain=one\r\n"
        "  Spaced  =   two  \n"
        "\tTabbed\t=\tthree\n"
        "Plain=second is ignored\n"
        "Empty=\n"
        "not an entry\n"
        "Bad Key=x\n"
        "=no key\n"
        "Name[de]=Lokal\n"
        "Odd[de=unclosed\n"
        "[Other]\n"
        "Plain=other group\n"
        "[Desktop Entry]\n"
        "Late=only in the repeated group\n"
        "[Broken\n"
        "Lost=under a broken header\n");
    struct Case {
        std::string group, key;
        std::optional<std::string> raw;
    };
    // Each row reads one key, and std::nullopt means RawValue finds nothing. "Late" shows that
    // only the first group of a name is read, so the repeated "[Desktop Entry]" adds nothing.
    // "Lost" shows that entries under an unclosed header belong to no group, not even to the empty
    // name.
    const Case cases[] = {
        {"Desktop Entry", "Plain", "one"},  // the "\r" of a CRLF line is gone
        {"Desktop Entry", "Spaced", "two  "},  // blanks after the value stay
        {"Desktop Entry", "Tabbed", "three"},
        {"Desktop Entry", "Empty", ""},
        {"Desktop Entry", "Before", std::nullopt},
        {"Desktop Entry", "Bad Key", std::nullopt},
        {"Desktop Entry", "Name", std::nullopt},  // only localised
        {"Desktop Entry", "Odd[de", std::nullopt},
        {"Desktop Entry", "Late", std::nullopt},
        {"desktop entry", "Plain", std::nullopt},  // case matters
        {"Other", "Plain", "other group"},
        {"Broken", "Lost", std::nullopt},
        {"", "Lost", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group + " / " + c.key);
        const std::optional<std::string_view> raw = file.RawValue(c.group, c.key);
        // RawValue gives a string_view into the parsed file; turning it into an optional string
        // lets EXPECT_EQ compare it with the table's std::nullopt as well.
        EXPECT_EQ(raw ? std::optional<std::string>(*raw) : std::nullopt, c.raw);
    }
    EXPECT_EQ(file.FirstGroup(), "Desktop Entry");
    // Counts Plain twice, Spaced, Tabbed, Empty and Name[de]: Entries keeps duplicates and
    // localised keys that RawValue passes over, but drops lines with no "=", no key, a blank in
    // the key or a broken suffix.
    EXPECT_EQ(file.Entries("Desktop Entry").size(), 6u);  // Plain twice, Name[de] too
}

TEST(KeyFileTest, TheFirstGroupIsTheFirstHeader)
{
    struct Case {
        std::string text;
        std::optional<std::string> first;
    };
    // A key before any header does not count. An unclosed header, or one with text after its "]",
    // still ends the search but gives an empty name. Text with no header line at all gives
    // std::nullopt.
    const Case cases[] = {
        {"# comment\n\n[Desktop Entry]\n", "Desktop Entry"},
        {"Key=before\n[Desktop Entry]\n", "Desktop Entry"},
        {"[Desktop Action new]\n[Desktop Entry]\n", "Desktop Action new"},
        {"[Desktop Entry\n", ""},
        {"[Desk]top Entry]\n", ""},
        {"", std::nullopt},
        {"Type=Application\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeyFile file = KeyFile::Parse(c.text);
        const std::optional<std::string_view> first = file.FirstGroup();
        EXPECT_EQ(first ? std::optional<std::string>(*first) : std::nullopt, c.first);
    }
}

TEST(KeyFileTest, AFirstGroupReadingStopsAtTheSecondHeader)
{
    // With Extent::FirstGroup parsing stops at the second header, so the action group is never
    // kept; C is lost either way, because only the first group of a name is read.
    const KeyFile file = KeyFile::Parse("[Desktop Entry]\nA=1\n[Desktop Action x]\nB=2\n[Desktop Entry]\nC=3\n",
                                        KeyFile::Extent::FirstGroup);
    EXPECT_EQ(file.RawValue("Desktop Entry", "A"), "1");
    EXPECT_FALSE(file.HasGroup("Desktop Action x"));
    EXPECT_EQ(file.RawValue("Desktop Entry", "C"), std::nullopt);
}

TEST(KeyFileTest, StringEscapesAreUndone)
{
    // Unescape works left to right, so in "\\s" the pair is consumed as one backslash before the
    // "s" is looked at. A lone backslash at the end is kept as it is.
    const std::pair<std::string, std::string> cases[] = {
        {R"(a\sb)", "a b"},
        {R"(\n\t\r\\)", "\n\t\r\\"},
        {R"(\\s)", R"(\s)"},          // an escaped backslash, then an "s"
        {R"(\"quoted\" \$ \;)", R"(\"quoted\" \$ \;)"},  // not string escapes: kept for Exec
        {R"(end\)", R"(end\)"},
        {"", ""},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(Unescape(raw), expected) << raw;
}

TEST(KeyFileTest, ListsSplitAtUnescapedSemicolons)
{
    // Escapes and separators are decided in one pass, and each item is then unescaped, as the "\s"
    // row shows. Empty items from doubled, leading or trailing separators are dropped, and a
    // trailing ";" is optional.
    const std::pair<std::string, Strings> cases[] = {
        {"a;b;", {"a", "b"}},
        {"a;b", {"a", "b"}},
        {R"(a\;b;c)", {"a;b", "c"}},
        {R"(a\\;b)", {R"(a\)", "b"}},  // the backslash is escaped, the ";" separates
        {";;a;;", {"a"}},
        {R"(\s;x\n)", {" ", "x\n"}},
        {"", {}},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(SplitList(raw), expected) << raw;
}

TEST(KeyFileTest, BooleansAreTrueOrFalseOnly)
{
    // Only the two exact lowercase words count. Case variants, "1", a trailing blank and an empty
    // value all give std::nullopt, so a caller can tell a malformed value from false.
    const std::pair<std::string, std::optional<bool>> cases[] = {
        {"true", true}, {"false", false}, {"True", std::nullopt}, {"1", std::nullopt},
        {"true ", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(ParseBoolean(raw), expected) << raw;
}

TEST(KeyFileTest, AnEscapedValueReadsBackAsWritten)
{
    // Each value holds something a plain "Key=value" line would lose or misread: a leading blank
    // or tab that the parser trims, line breaks, backslashes (one followed by "s"), a semicolon,
    // or text shaped like a comment, a header or a second "=".
    const std::string values[] = {
        " leading blank", "\ttab first", "trailing blank ", "back\\slash", R"(\s not an escape)",
        "two\nlines\r\n", "semi;colon", "", "#not a comment", "[not a group]", "x=y",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::string escaped = EscapeValue(value);
        // The escaped form must be a single line, or the value would end early and its rest be
        // read as lines of their own.
        EXPECT_EQ(escaped.find_first_of("\n\r"), std::string::npos);
        const KeyFile file = KeyFile::Parse("[G]\nKey=" + escaped + "\n");
        EXPECT_EQ(file.String("G", "Key"), value);
    }
}

TEST(KeyFileTest, ALocalisedKeyMatchesAsTheDesktopEntryStandardSays)
{
    const KeyFile file = KeyFile::Parse(
        "[Desktop Entry]\n"
        "Name[sr@latin]=sr@latin\n"
        "Name[de_DE@euro]=de_DE@euro\n"
        "Name[de@euro]=de@euro\n"
        "Name[de_DE]=de_DE\n"
        "Name[de]=de\n"
        "Name=plain\n"
        "Name[pt_BR]=pt_BR\n"
        "Name[pt_BR]=second pt_BR\n");
    // The encoding part of a locale is ignored. For "de_DE.UTF-8@euro" both de_DE@euro and de_DE
    // exist, and the one with the modifier wins. For "de_AT@euro" neither country key exists, so
    // de@euro wins before de. Of the two pt_BR lines the first counts, as for any repeated key. C,
    // POSIX and an empty locale fall back to the plain key.
    const std::pair<std::string, std::string> cases[] = {
        {"de_DE.UTF-8@euro", "de_DE@euro"},
        {"de_DE.UTF-8", "de_DE"},
        {"de_AT", "de"},
        {"de_AT@euro", "de@euro"},
        {"de@euro", "de@euro"},
        {"de", "de"},
        {"sr_RS@latin", "sr@latin"},
        {"sr_RS", "plain"},  // a locale without a modifier never matches one with it
        {"pt", "plain"},     // nor one without a country a key with one
        {"pt_BR.UTF-8", "pt_BR"},
        {"fr_FR", "plain"},
        {"C", "plain"},
        {"C.UTF-8", "plain"},
        {"POSIX", "plain"},
        {"", "plain"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(file.LocaleString("Desktop Entry", "Name", MessageLocale::Parse(locale)), expected) << locale;
    // A key with no variant at all gives std::nullopt. A default MessageLocale matches no suffix,
    // so when the plain key is missing it does not fall back to a localised one.
    EXPECT_EQ(file.LocaleString("Desktop Entry", "Missing", MessageLocale::Parse("de")), std::nullopt);
    EXPECT_EQ(KeyFile::Parse("[G]\nName[de]=only de\n").LocaleString("G", "Name", MessageLocale()), std::nullopt);
}

TEST(KeyFileTest, TheLocaleComesFromLcAllThenLcMessagesThenLang)
{
    const KeyFile file = KeyFile::Parse("[G]\nName=plain\nName[de]=de\nName[fr]=fr\nName[es]=es\n");
    struct Case {
        std::optional<std::string> all, messages, lang;
        std::string expected;
    };
    // LC_ALL is looked at first, then LC_MESSAGES, then LANG, and a variable set to "" is passed
    // over. "C" in LC_ALL still wins and selects the plain value instead of handing over to
    // LC_MESSAGES.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "es_ES", "de"},
        {std::nullopt, "fr_FR", "es_ES", "fr"},
        {"", "", "es_ES.UTF-8", "es"},  // empty ones do not count
        {std::nullopt, std::nullopt, "es", "es"},
        {"C", "fr_FR", "es_ES", "plain"},
        {std::nullopt, std::nullopt, std::nullopt, "plain"},
    };
    for (const Case& c : cases) {
        // The three variables are scoped inside the loop, and FromEnvironment is read afresh, so
        // each row sees only its own three values.
        const ScopedVariable all("LC_ALL", c.all);
        const ScopedVariable messages("LC_MESSAGES", c.messages);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(file.LocaleString("G", "Name", MessageLocale::FromEnvironment()), c.expected);
    }
}

}  // namespace
