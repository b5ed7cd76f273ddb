#pragma once

#include "desktop/Outcome.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The Exec key of a desktop entry, after its string escapes are undone
// (KeyFile's Unescape), as the Desktop Entry Specification quotes it. No shell
// ever sees it.
//
// Splitting: arguments are separated by blanks (space, tab, newline). A double
// quote opens a quoted part that ends at the next unescaped double quote;
// inside it `\"`, "\`", `\$` and `\\` stand for the character after the
// backslash, and everything else, other backslashes included, for itself.
// Quoted and unquoted parts side by side make one argument (`--a="b c"`), and
// `""` is an empty argument. Outside quotes the reserved characters (' \ $ ;
// & | < > ~ * ? # ( ) and backtick) are taken as they stand: nothing is
// expanded, grouped or cut off.
//
// Field codes are then read in each argument, quoted or not: %f %F %u %U
// (files and URLs), the deprecated %d %D %n %N %v %m, %i (icon), %c (name),
// %k (location) and %% (a "%"). The line is invalid, and must not be run,
// when a quote is left open, when a field code is unknown, or when a "%"
// ends an argument.

// What the field codes stand for in one launch.
struct ExecFields {
    std::string name;      // %c: the entry's localised Name
    std::string icon;      // %i: the Icon; "" when it has none
    std::string location;  // %k: the entry's file
};

class ExecLine {
public:
    // Splits `line`; a failure names what makes it invalid: "the command line
    // has an unbalanced quote", "... has the unknown field code %x", "... has
    // a lone % at the end of an argument", "the command line is empty".
    [[nodiscard]] static Outcome<ExecLine> Parse(std::string_view line);

    // The arguments with the quoting undone and the field codes still in.
    [[nodiscard]] const std::vector<std::string>& Arguments() const { return arguments_; }

    // The argument vector of a launch with no files to open. An argument that
    // is only %f %F %u %U or a deprecated code disappears; inside a longer
    // one these codes are removed (`--opt=%u` gives `--opt=`). An argument
    // that is only %i becomes `--icon` and the Icon, or disappears when there
    // is no Icon; inside a longer one %i is the Icon. %c is the Name and %k
    // the location, inside one argument whatever they hold; %% is "%".
    [[nodiscard]] std::vector<std::string> Expand(const ExecFields& fields) const;

private:
    explicit ExecLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    std::vector<std::string> arguments_;
};

// An Exec value that Parse and Expand turn back into `argv`: each argument
// that is empty or holds a reserved character or a blank is put in double
// quotes, with `"`, backtick, `$` and `\` escaped inside; every "%" is
// doubled. Write it into a file through EscapeValue (KeyFile.h).
[[nodiscard]] std::string QuoteExec(std::span<const std::string> argv);
