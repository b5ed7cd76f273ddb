#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The start of an argument vector that runs a command in the user's terminal
// emulator: the terminal's file (found on `searchPath`, as FindOnPath finds
// it) and its option, to be followed by the command's own arguments, each
// one argument (no shell joins or splits them). The first installed of, in
// order:
//   xdg-terminal-exec (the user's chosen terminal; no option),
//   x-terminal-emulator -e (Debian's choice of the system's terminal),
//   gnome-terminal --, mate-terminal -x, xfce4-terminal -x, konsole -e,
//   tilix -e, terminator -x, lxterminal -e, qterminal -e, kitty, alacritty -e,
//   foot, wezterm start --, urxvt -e, rxvt -e, xterm -e.
// Nothing when none is installed.
[[nodiscard]] std::optional<std::vector<std::string>> TerminalCommand(std::string_view searchPath);
