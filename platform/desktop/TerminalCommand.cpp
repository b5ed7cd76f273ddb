#include "desktop/TerminalCommand.h"

#include "system/ProgramSearch.h"

#include <array>

namespace {

struct Terminal {
    std::string_view program;
    std::array<std::string_view, 2> options;  // what goes between it and the command; "" for none
};

// Each terminal with the option after which the rest of its argument vector
// is the command to run, one argument each. gnome-terminal's -x and -e are
// deprecated; xfce4-terminal's, mate-terminal's and terminator's -e take the
// whole command as one string, -x the rest of the arguments.
constexpr Terminal Terminals[] = {
    {"xdg-terminal-exec", {}},
    {"x-terminal-emulator", {"-e"}},
    {"gnome-terminal", {"--"}},
    {"mate-terminal", {"-x"}},
    {"xfce4-terminal", {"-x"}},
    {"konsole", {"-e"}},
    {"tilix", {"-e"}},
    {"terminator", {"-x"}},
    {"lxterminal", {"-e"}},
    {"qterminal", {"-e"}},
    {"kitty", {}},
    {"alacritty", {"-e"}},
    {"foot", {}},
    {"wezterm", {"start", "--"}},
    {"urxvt", {"-e"}},
    {"rxvt", {"-e"}},
    {"xterm", {"-e"}},
};

}  // namespace

std::optional<std::vector<std::string>> TerminalCommand(std::string_view searchPath)
{
    for (const Terminal& terminal : Terminals) {
        std::optional<std::string> file = FindOnPath(terminal.program, searchPath);
        if (!file)
            continue;
        std::vector<std::string> command = {std::move(*file)};
        for (const std::string_view option : terminal.options) {
            if (!option.empty())
                command.emplace_back(option);
        }
        return command;
    }
    return std::nullopt;
}
