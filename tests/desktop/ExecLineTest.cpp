/*
 * Tests ExecLine, which splits an Exec value into arguments and expands its field codes, and
 * QuoteExec, which does the reverse. Values are first passed through Unescape, as a key file
 * reader would, so most cases are written with two levels of escaping: the key-file string
 * escapes, then the Exec quoting. Expand takes an ExecFields with the name, icon and entry
 * location, and these tests launch without files. The last test runs each quoted vector through
 * EscapeValue and back to prove the round trip.
 */
#include "desktop/ExecLine.h"
#include "desktop/KeyFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Name, icon and location in that order, as %c, %i and %k expand them below.
const ExecFields Fields{"My App", "mail-icon", "/apps/my.desktop"};

// An Exec value as a file holds it: its string escapes are undone first.
Outcome<ExecLine> ParseFileValue(const std::string& value) { return ExecLine::Parse(Unescape(value)); }

// value is the raw key-file text; argv is what Expand must give.
struct ValidCase {
    std::string value;  // as written in the file
    Strings argv;
};

// Inside quotes a backslash escapes only ", `, $ and itself and stays otherwise; outside quotes it
// stays as written; quoted and unquoted parts join into one argument; and shell characters have no
// meaning.
TEST(ExecLineTest, QuotingAndEscapesGiveTheArguments)
{
    const ValidCase cases[] = {
        {R"(prog a  b)", {"prog", "a", "b"}},
        {R"(prog "a b" "")", {"prog", "a b", ""}},
        {R"("/opt/my app/run" x)", {"/opt/my app/run", "x"}},
        {R"(prog "a\\\\b")", {"prog", R"(a\b)"}},  // \\\\ in the file is one backslash
        {R"(prog "\\$HOME")", {"prog", "$HOME"}},
        {R"(prog "\\"q\\"")", {"prog", R"("q")"}},
        {R"(prog "\"q\"")", {"prog", R"("q")"}},  // the same, written with a lone backslash
        {R"(prog "\\`x\\`")", {"prog", "`x`"}},
        {R"(prog "\\x")", {"prog", R"(\x)"}},  // nothing to escape: the backslash stays
        {R"(prog --opt="a b"c)", {"prog", "--opt=a bc"}},
        {R"(prog $HOME ~ a;b 'x y' #c * a|b >o)", {"prog", "$HOME", "~", "a;b", "'x", "y'", "#c", "*", "a|b", ">o"}},
        {R"(prog back\\slash)", {"prog", R"(back\slash)"}},
        {R"(prog\ta\nb)", {"prog", "a", "b"}},  // tab and newline separate too
        {R"(  prog  )", {"prog"}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Outcome<ExecLine> line = ParseFileValue(c.value);
        ASSERT_TRUE(line) << line.Reason();
        EXPECT_EQ(line->Expand(Fields), c.argv);
    }
}

// File codes vanish, and an argument that held only a code, quoted or not, vanishes with it, while
// text around a code stays; %i alone becomes two arguments but one inside another; %c is never
// split; and %% gives one %.
TEST(ExecLineTest, FieldCodesExpandForALaunchWithoutFiles)
{
    const ValidCase cases[] = {
        {"prog %f %F %u %U end", {"prog", "end"}},
        {"prog --opt=%u x%Fy", {"prog", "--opt=", "xy"}},
        {"prog %d %D %n %N %v %m", {"prog"}},
        {R"(prog "%U" "--file=%f")", {"prog", "--file="}},
        {"prog %i", {"prog", "--icon", "mail-icon"}},
        {"prog --icon=%i", {"prog", "--icon=mail-icon"}},
        {R"(prog %c "%c" --name=%c)", {"prog", "My App", "My App", "--name=My App"}},
        {"prog %k", {"prog", "/apps/my.desktop"}},
        {"prog 100%% %%U %%%%", {"prog", "100%", "%U", "%%"}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Outcome<ExecLine> line = ParseFileValue(c.value);
        ASSERT_TRUE(line) << line.Reason();
        EXPECT_EQ(line->Expand(Fields), c.argv);
    }
    const Outcome<ExecLine> icon = ExecLine::Parse("prog %i end");
    ASSERT_TRUE(icon);
    // With no icon, %i gives no argument at all.
    EXPECT_EQ(icon->Expand({"Name", "", ""}), (Strings{"prog", "end"}));
}

// A % is an error when nothing follows it inside its argument, quoted or not, and a value of only
// spaces or tabs counts as empty.
TEST(ExecLineTest, InvalidLinesSayWhy)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(prog "open)", "the command line has an unbalanced quote"},
        {R"(prog "a\\")", "the command line has an unbalanced quote"},  // \" escapes the closing quote
        {R"(prog %x)", "the command line has the unknown field code %x"},
        {R"(prog "--a=%z")", "the command line has the unknown field code %z"},
        {R"(prog 50%)", "the command line has a lone % at the end of an argument"},
        {R"(prog "%" x)", "the command line has a lone % at the end of an argument"},
        {R"(prog %)", "the command line has a lone % at the end of an argument"},
        {"", "the command line is empty"},
        {" \\t ", "the command line is empty"},
    };
    for (const auto& [value, reason] : cases) {
        SCOPED_TRACE(value);
        const Outcome<ExecLine> line = ParseFileValue(value);
        EXPECT_FALSE(line);
        EXPECT_EQ(line.Reason(), reason);
    }
}

TEST(ExecLineTest, QuotingAnArgumentVectorGivesItBack)
{
    const std::pair<Strings, std::string> cases[] = {
        {{"/usr/bin/prog", "a"}, "/usr/bin/prog a"},
        {{"/opt/my app/run"}, R"("/opt/my app/run")"},
        {{"p", ""}, R"(p "")"},
        {{"p", "50%", "%U"}, "p 50%% %%U"},
        {{"p", "100% sure"}, R"(p "100%% sure")"},
        {{"p", R"(a"b)", "$x", "`c`", R"(back\slash)"}, R"(p "a\"b" "\$x" "\`c\`" "back\\slash")"},
        {{"p", "it's", "a;b", "~", "#", "(", "*?", "<>|&"}, R"(p "it's" "a;b" "~" "#" "(" "*?" "<>|&")"},
        {{"p", "tab\there", "new\nline", "cr\rkept"}, "p \"tab\there\" \"new\nline\" cr\rkept"},
        {{"p", "--name=x=y", "\xe9t\xe9"}, "p --name=x=y \xe9t\xe9"},
    };
    for (const auto& [argv, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(QuoteExec(argv), quoted);
        // Through a file: escaped for the value, read back, split, expanded.
        const Outcome<ExecLine> line = ParseFileValue(EscapeValue(QuoteExec(argv)));
        ASSERT_TRUE(line) << line.Reason();
        EXPECT_EQ(line->Expand(Fields), argv);
    }
}

}  // namespace
