#pragma once

#include "launch/LaunchAction.h"
#include "launch/LaunchSubject.h"

#include "desktop/Outcome.h"

#include <string>
#include <string_view>
#include <vector>

// What a button's path names, and what a click on it does: the one place
// where a kind of target is told from the others. In this order:
//
//   1. The button's default path that names nothing here (such as
//      c:\www\netscape.exe): the desktop's default application for the
//      subject's URL scheme (x-scheme-handler/<scheme>, MimeApps.h) starts
//      instead, with a note that says so. Without one, the path goes on below
//      (and names no file).
//   2. A desktop-file ID (a name without "/" ending in ".desktop") or the
//      absolute path of a file whose name ends in ".desktop": that menu entry
//      (EntryPlan.h).
//   3. A URL (a scheme of two letters or more, then ":"; a single letter
//      before ":" is a Windows drive) when no file has that name: opened
//      through xdg-open with the desktop's handler for its scheme.
//   4. Anything else: a program or a document (ProgramPlan.h), in the
//      working directory `directory`.
//
// `environment` is what the started program gets. A failure says why nothing
// can be started, in a few lower-case words.
[[nodiscard]] Outcome<LaunchAction> PlanPath(const LaunchSubject& subject, std::string_view path,
                                             std::string_view directory, std::vector<std::string> environment);
