#include "CommandLine.h"

#include "ProgramVersion.h"

#include <string_view>

namespace {

constexpr const char* HelpText =
    "Usage: quorvel [--help | --version]\n"
    "\n"
    "A small toolbar that starts your Internet programs with one click: a web\n"
    "browser, mail, news, FTP, Telnet, Gopher and a Winsock program. A right\n"
    "click on it opens its menu: Configure..., About... and Exit Quorvel.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored. Quorvel needs an X11 display (XWayland on a\n"
    "Wayland desktop) and runs once per user. Its settings are in\n"
    "$XDG_CONFIG_HOME/quorvel/QUORVEL.INI (~/.config/quorvel/QUORVEL.INI).\n"
    "See quorvel(1).\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help") {
            std::fputs(HelpText, out);
            return 0;
        }
        if (argument == "--version") {
            std::fprintf(out, "quorvel %s\n", ProgramVersion);
            return 0;
        }
    }
    return std::nullopt;
}
