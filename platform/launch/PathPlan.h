#pragma once

#include "system/LaunchPlan.h"
#include "system/ShellResult.h"

#include <string>
#include <string_view>
#include <vector>

// What a button's path names, and how it starts, found before any process is
// made.
//
// The path is used exactly as given; no shell ever sees it. An executable file
// is started directly with argv = [path]. A bare name (no "/", ":" or "\") is
// searched on the absolute folders of the program's PATH, never in the working
// directory. A file that is not executable, or a folder, is opened with the
// desktop's default application through xdg-open, which gets its absolute
// name.
//
// The working directory is `directory`; when that is empty and the path holds
// a "/", it is the part of the path before its last "/"; otherwise it is
// inherited. When `directory` is given, a file named with a "/" has its own
// folder (the part of its absolute name before the last "/") to start in
// should `directory` not be enterable; a bare name has none.

// Fills `plan` for `path`, the started program to get `environment`; a
// failure says why nothing can be started (no program given, a text holding a
// zero byte, no such file, not on PATH, ...).
[[nodiscard]] ShellResult PlanPath(std::string_view path, std::string_view directory,
                                   std::vector<std::string> environment, LaunchPlan& plan);
