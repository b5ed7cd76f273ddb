#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The environment of the programs the toolbar starts: the one Quorvel itself
// was started with. A variable that Quorvel changes for itself goes through
// SetOwnEnvironmentVariable, so that the programs it starts do not inherit the
// change.

// Sets a variable for this process only: programs started by ShellExecute see
// the value the variable had before (or none).
void SetOwnEnvironmentVariable(const char* name, const char* value);

// The environment for one started program, as "NAME=value" entries: ours with
// our own changes undone, then each entry of `extra` set on top.
[[nodiscard]] std::vector<std::string> LaunchEnvironment(std::span<const std::string> extra);

// The value of `name` in such an environment.
[[nodiscard]] std::optional<std::string> ValueIn(const std::vector<std::string>& environment,
                                                 std::string_view name);
