/*
 * Answers the help and version requests before anything else starts. AnswerCommandLine scans the
 * arguments in order, prints the answer to the first match to `out`, and passes the stream to
 * Finish, which turns the outcome of the write into the exit code. When no argument matches, the
 * result is empty.
 */
#include "app/CommandLine.h"

#include "ProgramVersion.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* HelpText =
    "Usage: quorvel [--help | --version]\n"
    "\n"
    "A small toolbar that starts your Internet programs with one click: a web\n"
    "browser, mail, news, FTP, Telnet, Gopher and a Winsock program. A right\n"
    "click on it opens its menu: Configure..., About... and Exit Quorvel.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Any other argument is ignored. Quorvel needs an X11 display (XWayland on a\n"
    "Wayland desktop) and runs once per user. Its settings are in\n"
    "$XDG_CONFIG_HOME/quorvel/QUORVEL.INI (~/.config/quorvel/QUORVEL.INI).\n"
    "See quorvel(1).\n";

// The answer is only given once it has reached `out` whole: a full disk or a
// closed pipe is an error, said on standard error, with the result 1.
int Finish(std::FILE* out)
{
    // fflush forces the buffered answer out now, so a full disk or closed pipe shows up here;
    // ferror also catches a failure from the earlier fputs or fprintf that the flush itself might
    // not report.
    if (std::fflush(out) == 0 && !std::ferror(out))
        return 0;
    // errno is saved first, because fprintf may change it before strerror reads it.
    const int error = errno;
    std::fprintf(stderr, "quorvel: cannot write the answer: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out)
{
    // Index 0 is the program name. The first match wins, so "--version --help" prints only the
    // version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            std::fputs(HelpText, out);
            return Finish(out);
        }
        if (argument == "--version") {
            std::fprintf(out, "quorvel %s\n", ProgramVersion);
            return Finish(out);
        }
    }
    return std::nullopt;
}
