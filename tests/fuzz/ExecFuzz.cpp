// Fuzz target for Exec lines (ExecLine) and their quoting (QuoteExec).
//
// Input: any bytes. Checks:
//   - parsing them, as an Exec value and as a file's raw value (escapes
//     undone first), never crashes; what parses expands, and the expanded
//     vector quoted again parses and expands to itself;
//   - the input cut at its zero bytes is an argument vector: quoted by
//     QuoteExec (also through EscapeValue and back, as a file holds it), it
//     parses and expands to exactly that vector.

#include "desktop/ExecLine.h"
#include "desktop/KeyFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Field values with the characters that could confuse a second reading.
const ExecFields Fields{"Name with \"quotes\" %U and $x", "/icons/a b %i.png", "/apps/%k dir/x.desktop"};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A vector quoted, then read back the way a launch reads it.
void RequireRoundTrip(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return;
    const std::string quoted = QuoteExec(argv);
    for (const std::string& line : {quoted, Unescape(EscapeValue(quoted))}) {
        const Outcome<ExecLine> parsed = ExecLine::Parse(line);
        Require(static_cast<bool>(parsed));
        Require(parsed->Expand(Fields) == argv);
    }
}

void CheckArbitraryLine(std::string_view line)
{
    const Outcome<ExecLine> parsed = ExecLine::Parse(line);
    Require(static_cast<bool>(parsed) == parsed.Reason().empty());
    if (parsed)
        RequireRoundTrip(parsed->Expand(Fields));
}

std::vector<std::string> SplitAtZeros(std::string_view input)
{
    std::vector<std::string> argv;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = input.find('\0', start);
        argv.emplace_back(input.substr(start, zero == std::string_view::npos ? std::string_view::npos : zero - start));
        if (zero == std::string_view::npos)
            return argv;
        start = zero + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckArbitraryLine(input);
    CheckArbitraryLine(Unescape(input));
    RequireRoundTrip(SplitAtZeros(input));
    return 0;
}
