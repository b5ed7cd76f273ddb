#pragma once

#include "desktop/Outcome.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A small desktop entry of our own that runs a command in the user's
// terminal, for a toolbar button set to "Run in a terminal":
//
//   [Desktop Entry]
//   Type=Application
//   Name=<name>
//   Exec=<the command, quoted by QuoteExec>
//   Terminal=true
//   NoDisplay=true
//
// It lives in $XDG_DATA_HOME/applications, the first applications folder, so
// that its ID finds it whatever the system's folders hold; NoDisplay keeps it
// out of menus.

// The ID of a button's entry: "quorvel-" + the button name in lower case,
// each character other than a-z, 0-9 and "_" made "-", + ".desktop"
// ("Telnet" gives quorvel-telnet.desktop). Nothing for an empty name.
[[nodiscard]] std::optional<std::string> TerminalEntryId(std::string_view buttonName);

// Writes (or replaces) the entry for `buttonName` with `name` and `command`
// (the program and its arguments), atomically (UpdateFileAtomically), making
// missing folders with mode 0700. Gives the entry's desktop-file ID, or why
// not: "the button has no name", "no program set", "cannot make the folder
// X", "cannot write X".
[[nodiscard]] Outcome<std::string> WriteTerminalEntry(std::string_view buttonName, std::string_view name,
                                                      std::span<const std::string> command);
