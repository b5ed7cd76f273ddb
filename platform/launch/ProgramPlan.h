#pragma once

#include "launch/LaunchAction.h"

#include "desktop/Outcome.h"

#include <string>
#include <string_view>
#include <vector>

// A path that names a program or a document, and how it starts.
//
// The path is used exactly as given; no shell ever sees it. An executable file
// is started directly with argv = [path]. A bare name (no "/", ":" or "\") is
// searched on the absolute folders of the program's PATH, never in the working
// directory. A file that is not executable, or a folder, is opened with the
// desktop's default application through xdg-open, which gets its absolute
// name. A path with a blank that names nothing is refused with the reason that
// a path takes no arguments.
//
// The working directory:
//   - a program in one of the folders of PATH (found there by its bare name,
//     or named there by its path, such as /usr/bin/slrn) starts in the user's
//     home folder, as menus start applications, not among the system's
//     programs;
//   - anything else starts in `directory`; when that is empty and the path
//     holds a "/", in the part of the path before its last "/"; otherwise in
//     ours. When `directory` is given, a file named with a "/" has its own
//     folder to start in should `directory` not be enterable.
//
// The launch is announced to the desktop under the path's file name (after
// its last "/"; a path without "/", such as c:\www\netscape.exe, after its
// last "\").

// Plans the launch of `path`, the started program to get `environment`; a
// failure says why nothing can be started (no such file, not on PATH, ...).
[[nodiscard]] Outcome<LaunchAction> PlanProgram(std::string_view path, std::string_view directory,
                                                std::vector<std::string> environment);

// Opens `url` with the desktop's handler for its scheme, through xdg-open, in
// the user's home folder.
[[nodiscard]] Outcome<LaunchAction> PlanUrl(std::string_view url, std::vector<std::string> environment);
