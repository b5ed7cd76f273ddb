#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finding the executable file a program name stands for, the way the programs
// the toolbar starts would find it, but never in the working directory.

// Whether `path` names (through any links) a regular file that the effective
// ids may execute.
[[nodiscard]] bool IsExecutableFile(const std::string& path);

// The PATH in `environment` ("NAME=value" entries), or the system's default
// path (confstr _CS_PATH) when it has none.
[[nodiscard]] std::string SearchPathOf(const std::vector<std::string>& environment);

// Searches the absolute entries of `searchPath` (":"-separated), in order, for
// an executable file called `name`; the first one found. Empty and relative
// entries are skipped: they would name the working directory, where a bare
// name must never be looked up.
[[nodiscard]] std::optional<std::string> FindOnPath(std::string_view name, std::string_view searchPath);

// The executable file that `program` names: an absolute name as it is, a name
// without "/" searched with FindOnPath. Nothing when that finds no executable
// file, and for a relative name with "/", which would be taken from the
// working directory.
[[nodiscard]] std::optional<std::string> FindProgram(std::string_view program, std::string_view searchPath);

// The PATH that the programs the toolbar starts will see:
// SearchPathOf(LaunchEnvironment({})).
[[nodiscard]] std::string LaunchSearchPath();
