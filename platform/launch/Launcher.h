#pragma once

#include "launch/LaunchSubject.h"
#include "system/LaunchPlan.h"
#include "system/ShellResult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class StartupNotifier;
struct LaunchAction;

// Starting a button's program: everything between the path the settings hold
// and the started process happens here, and every launch goes through it.
//
//   1. What the path names, and what a click on it does, is found (PathPlan.h:
//      the one place where a new kind of target is added), in the working
//      directory the path gives (DirectoryOfPath), with the environment the
//      toolbar was started with (LaunchEnvironment).
//   2. The desktop learns of the launch when the target supports it (startup
//      notification): the program gets a fresh DESKTOP_STARTUP_ID, announced
//      with a "new:" message.
//   3. It starts: a D-Bus activatable application is asked over the session
//      bus first, without waiting (its Exec line runs when the call fails);
//      anything else is spawned and never waited for.
//   4. A launch that started nothing is withdrawn from the desktop ("remove:")
//      and comes back as the words for the user, "Cannot start <what>:
//      <reason>.", also written once to standard error; <what> is the path,
//      or the button's name when the path is empty. The path is shown, never
//      obeyed (VisibleText): the line stays one line. A launch that started
//      other than asked (the default application in place of a missing
//      default path) comes back with a note for the user.
class Launcher {
public:
    struct Result {
        bool started = false;
        // What to tell the user at the button: why nothing started, or the
        // note of a launch that started other than asked; empty: nothing.
        std::string notice;
    };
    using LateResult = std::function<void(const Result& result)>;

    Launcher();
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Starts the program of the button `subject` describes, whose path is
    // `path`. `late` gets the result of a launch that is decided only later (an
    // activation over D-Bus that failed, and then its Exec line too), from the
    // event loop; never once the launcher is gone.
    [[nodiscard]] Result Start(const LaunchSubject& subject, std::string_view path, LateResult late = {});

    // What step 3 does with a plan; tests put a recorder here, and an empty
    // one brings back Spawn. Returns the one replaced.
    using Spawner = std::function<ShellResult(LaunchPlan& plan)>;
    static Spawner SetSpawner(Spawner spawner);

private:
    [[nodiscard]] std::string Announce(const LaunchAction& action);
    [[nodiscard]] Result Spawned(LaunchAction& action, const std::string& startupId, const std::string& what);

    std::unique_ptr<StartupNotifier> startup_;
};
