#pragma once

#include "ShellResult.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Finding what one launch starts, before any process is made.
//
// The program text is used exactly as given; no shell ever sees it. An
// executable file is started directly with argv = [program] (plus the
// parameters as one argument when they are not empty). A bare name (no "/",
// ":" or "\") is searched on the absolute folders of the program's PATH,
// never in the working directory. A file that is not executable, or a folder,
// is opened with the desktop's default application through xdg-open, which
// gets its absolute name.
//
// The working directory is `directory`; when that is empty and the program
// holds a "/", it is the part of the program before its last "/"; otherwise it
// is inherited. When `directory` is given, a program named with a "/" has its
// own folder (the part of its absolute name before the last "/") to start in
// should `directory` not be enterable; a bare name has none.

// What one launch execs: the file, its argument vector and environment, the
// directory to enter first (empty: stay where we are), and the one to enter
// when that fails (empty: none, the launch fails).
struct LaunchPlan {
    std::string file;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string directory;
    std::string fallbackDirectory;
};

// Fills `plan` for the request; a failure says why nothing can be started (no
// program given, a text holding a zero byte, no such file, not on PATH, ...).
// The environment is LaunchEnvironment(extraEnvironment).
[[nodiscard]] ShellResult PlanLaunch(std::string_view program, std::string_view parameters,
                                     std::string_view directory,
                                     std::span<const std::string> extraEnvironment, LaunchPlan& plan);
