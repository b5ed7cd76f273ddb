#pragma once

#include "ShellResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Starts programs for the toolbar, in place of the shell's execute service:
// what to start is found as LaunchPlan.h tells (no shell ever sees the text;
// a bare name on PATH; a document or folder through xdg-open; the working
// directory, with the program's own folder when the given one cannot be
// entered), and it is started as ProcessSpawn.h tells (never waited for, no
// zombie, descriptors 0, 1 and 2 only, stdin from /dev/null).
//
// The program's environment is LaunchEnvironment.h's: none of the variables
// set through SetOwnEnvironmentVariable, and each entry "NAME=value" of
// `extraEnvironment` set for this one program. The owner, operation and show
// mode mean nothing here. Never throws.
[[nodiscard]] ShellResult ShellExecute(std::uintptr_t owner, const char* operation,
                                       std::string_view program, std::string_view parameters,
                                       std::string_view directory, std::int16_t showMode,
                                       std::span<const std::string> extraEnvironment = {});
