#pragma once

#include <cstdio>
#include <optional>

// The two requests any Linux program answers: "--help" (also "-h") and
// "--version". The first of them among the arguments is printed to `out`, and
// the program then ends with the result: 0, or 1 when the answer could not be
// written (said on standard error). Nothing else about the toolbar happens,
// so it works without a display and while a toolbar runs. Every other
// argument is ignored, as is the rest when neither is given: then the result
// is empty and the toolbar starts.
[[nodiscard]] std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out);
