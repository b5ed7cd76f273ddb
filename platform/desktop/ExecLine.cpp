/*
 * Splits a desktop entry's Exec value into arguments, checks its field codes, expands them for a
 * launch with no files, and quotes an argument vector back into such a value. Parse works in two
 * passes. A character loop tracks whether it is inside an argument and inside double quotes, then
 * every argument's field codes are checked, so a parsed ExecLine never holds an unknown code or a
 * trailing "%". Expand relies on that check and drops or replaces codes without testing them
 * again. QuoteExec works the other way, choosing quotes and escapes so that Parse followed by
 * Expand gives back the vector.
 */
#include "desktop/ExecLine.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The characters that an argument may hold only inside double quotes.
constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";

// The characters that a backslash escapes inside double quotes.
constexpr std::string_view EscapedInQuotes = "\"`$\\";

// Codes that stand for nothing in a launch with no files: the files and URLs,
// and the deprecated ones.
constexpr std::string_view RemovedCodes = "fFuUdDnNvm";

// Every letter that may follow a "%": the removed codes, then i, c, k and "%" itself;
// FieldCodeProblem rejects any other.
constexpr std::string_view KnownCodes = "fFuUdDnNvmick%";

// Why the field codes of one argument make the line invalid; empty when they
// are all known.
std::string FieldCodeProblem(std::string_view argument)
{
    // Each "%" consumes the character after it, so "%%f" is a literal "%" followed by "f", not a
    // %f code.
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%')
            continue;
        // A "%" as the last character has no code after it; Expand would copy it literally, so
        // Parse refuses the line instead.
        if (i + 1 == argument.size())
            return "the command line has a lone % at the end of an argument";
        const char code = argument[++i];
        if (KnownCodes.find(code) == std::string_view::npos)
            return std::string("the command line has the unknown field code %") + code;
    }
    return {};
}

// One argument with its field codes replaced.
std::string ExpandWithin(std::string_view argument, const ExecFields& fields)
{
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        // A plain character, or a "%" with nothing after it, is copied as it stands; the latter
        // cannot occur after Parse.
        if (argument[i] != '%' || i + 1 == argument.size()) {
            out += argument[i];
            continue;
        }
        // Example with icon "app": "--x=%i%%" gives "--x=app%".
        switch (argument[++i]) {
        case 'i': out += fields.icon; break;
        case 'c': out += fields.name; break;
        case 'k': out += fields.location; break;
        case '%': out += '%'; break;
        default: break;  // the files and the deprecated codes: nothing (Parse refused the rest)
        }
    }
    return out;
}

// True only for an argument that is exactly one removed code, such as "%U"; Expand drops such an
// argument rather than leaving an empty one.
bool IsRemovedAlone(std::string_view argument)
{
    return argument.size() == 2 && argument[0] == '%' && RemovedCodes.find(argument[1]) != std::string_view::npos;
}

bool NeedsQuotes(std::string_view argument)
{
    // An empty argument needs quotes too, since only `""` makes Parse produce one.
    return argument.empty() || argument.find_first_of(Reserved) != std::string_view::npos;
}

}  // namespace

Outcome<ExecLine> ExecLine::Parse(std::string_view line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool inQuotes = false;
    // inArgument marks that a non-blank has been seen since the last separator, so a quoted empty
    // part still counts as an argument; inQuotes turns on at an opening quote and off at the next
    // unescaped one.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes blanks are kept, and a backslash escapes only a character in
        // EscapedInQuotes; a backslash before anything else, or at the very end, is kept as an
        // ordinary character.
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else if (c == '\\' && i + 1 < line.size() && EscapedInQuotes.find(line[i + 1]) != std::string_view::npos)
                current += line[++i];
            else
                current += c;
        } else if (IsSeparator(c)) {
            // A run of blanks yields a single break, because inArgument is already false after the
            // first one.
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            // A quote here continues the current argument, as in --a="b c", rather than starting a
            // new one.
            if (c == '"')
                inQuotes = true;
            else
                current += c;
        }
    }
    // Checked before the last argument is stored, so a quote left open fails even when it is the
    // whole line.
    if (inQuotes)
        return Outcome<ExecLine>::Failure("the command line has an unbalanced quote");
    if (inArgument)
        arguments.push_back(std::move(current));
    // A line of only blanks leaves no arguments.
    if (arguments.empty())
        return Outcome<ExecLine>::Failure("the command line is empty");
    for (const std::string& argument : arguments) {
        if (std::string problem = FieldCodeProblem(argument); !problem.empty())
            return Outcome<ExecLine>::Failure(std::move(problem));
    }
    return Outcome<ExecLine>::Success(ExecLine(std::move(arguments)));
}

std::vector<std::string> ExecLine::Expand(const ExecFields& fields) const
{
    std::vector<std::string> argv;
    // One more than the argument count, because a lone %i grows into two elements.
    argv.reserve(arguments_.size() + 1);
    for (const std::string& argument : arguments_) {
        if (IsRemovedAlone(argument))
            continue;
        // Only an argument that is exactly "%i" becomes the two elements "--icon" and the Icon;
        // with no Icon it is dropped.
        if (argument == "%i") {
            if (!fields.icon.empty()) {
                argv.emplace_back("--icon");
                argv.push_back(fields.icon);
            }
            continue;
        }
        argv.push_back(ExpandWithin(argument, fields));
    }
    return argv;
}

std::string QuoteExec(std::span<const std::string> argv)
{
    std::string line;
    for (const std::string& argument : argv) {
        // Arguments are joined by a single space.
        if (!line.empty())
            line += ' ';
        const bool quoted = NeedsQuotes(argument);
        if (quoted)
            line += '"';
        // Each "%" is doubled whether or not the argument is quoted, since Parse reads field codes
        // in quoted parts too; a "%" never gets a backslash.
        for (const char c : argument) {
            if (c == '%')
                line += '%';
            else if (quoted && EscapedInQuotes.find(c) != std::string_view::npos)
                line += '\\';
            line += c;
        }
        if (quoted)
            line += '"';
    }
    return line;
}
