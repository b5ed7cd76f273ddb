#pragma once

#include <string>
#include <vector>

// The names the current desktop is known by: the components of
// $XDG_CURRENT_DESKTOP (":"-separated, e.g. "ubuntu:GNOME"), in order, empty
// ones left out. None when it is unset.
[[nodiscard]] std::vector<std::string> CurrentDesktops();
