#pragma once

#include "system/LaunchPlan.h"
#include "system/ShellResult.h"

// Starts what a plan names, without waiting for it: a child in a new session
// starts the program in a grandchild that init adopts, so no zombie is left
// and closing the toolbar leaves the program running. The program gets
// standard input from /dev/null, keeps standard output and error, inherits no
// other descriptor, and starts with an empty signal mask and default signal
// dispositions. Whether the exec happened, or the stage that failed (the
// process, the working directory, the exec) with its errno, comes back through
// a close-on-exec pipe; after the first clone only async-signal-safe calls are
// made.
[[nodiscard]] ShellResult Spawn(LaunchPlan& plan);
