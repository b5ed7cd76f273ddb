#pragma once

#include "system/LaunchPlan.h"
#include "system/ShellResult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class StartupNotifier;

// Starting a button's program: everything between the path the settings hold
// and the started process happens here, and every launch goes through it.
//
//   1. The desktop learns of the launch (startup notification): the program
//      gets a fresh DESKTOP_STARTUP_ID, announced with a "new:" message.
//   2. What the path names, and how it starts, is found (PathPlan.h), in the
//      working directory the path gives (DirectoryOfPath), with the
//      environment the toolbar was started with (LaunchEnvironment).
//   3. It is started (Spawn) and never waited for.
//   4. A launch that started nothing is withdrawn from the desktop ("remove:")
//      and comes back as the words for the user, "Cannot start <what>:
//      <reason>.", also written once to standard error; <what> is the path,
//      or the button's name when the path is empty. The path is shown, never
//      obeyed (VisibleText): the line stays one line.
//
// A new kind of target (what a path may name) is a change of step 2 alone.
class Launcher {
public:
    struct Result {
        bool started = false;
        std::string notice;  // empty when started
    };

    Launcher();
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Starts the program of the button called `name` whose path is `path`.
    [[nodiscard]] Result Start(std::string_view name, std::string_view path);

    // What step 3 does with a plan; tests put a recorder here, and an empty
    // one brings back Spawn. Returns the one replaced.
    using Spawner = std::function<ShellResult(LaunchPlan& plan)>;
    static Spawner SetSpawner(Spawner spawner);

private:
    [[nodiscard]] static Result Failure(std::string_view name, std::string_view path, const ShellResult& result);

    std::unique_ptr<StartupNotifier> startup_;
};
