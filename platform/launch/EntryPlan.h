#pragma once

#include "launch/LaunchAction.h"

#include "desktop/EntryLaunch.h"
#include "desktop/Outcome.h"

#include <string>
#include <vector>

// A desktop menu entry made into what a click does (EntryLaunch.h decides the
// command, its working directory, the terminal, the D-Bus names): a program
// runs as its Exec line says, with the environment given; a link opens its URL
// through xdg-open. The launch is announced to the desktop only when the entry
// supports it (StartupNotify, StartupWMClass), under the entry's Name.
[[nodiscard]] Outcome<LaunchAction> PlanEntry(const EntryLaunch& entry, std::vector<std::string> environment);
