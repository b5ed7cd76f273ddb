#pragma once

#include <string>
#include <vector>

// What one launch execs, as Spawn takes it: the file, its argument vector and
// environment ("NAME=value" entries), the directory to enter first (empty:
// stay where we are), and the one to enter when that fails (empty: none, the
// launch fails).
struct LaunchPlan {
    std::string file;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string directory;
    std::string fallbackDirectory;

    bool operator==(const LaunchPlan&) const = default;
};
