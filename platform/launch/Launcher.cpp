/*
 * Starts a button's launch. PlanPath decides the action, and Announce begins startup notification
 * and gives its id, which replaces any inherited DESKTOP_STARTUP_ID in the child's environment. An
 * action with a bus name is activated over D-Bus first; its Exec line is spawned only if that call
 * goes unanswered, and the result is then passed to `late`. Otherwise the action is spawned at
 * once. A failed spawn cancels the announced startup.
 */
#include "launch/Launcher.h"

#include "launch/DBusActivation.h"
#include "launch/DirectoryOfPath.h"
#include "launch/LaunchAction.h"
#include "launch/PathPlan.h"
#include "system/LaunchEnvironment.h"
#include "system/ProcessSpawn.h"
#include "system/VisibleText.h"
#include "x11/StartupNotifier.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view StartupIdVariable = "DESKTOP_STARTUP_ID=";

Launcher::Spawner& CurrentSpawner()
{
    // Initialized on first use; SetSpawner replaces it for every Launcher at once.
    static Launcher::Spawner spawner = Spawn;
    return spawner;
}

// The launch's own startup id, or none: never one the toolbar was started with.
void SetStartupId(std::vector<std::string>& environment, const std::string& id)
{
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with(StartupIdVariable); });
    if (!id.empty())
        environment.push_back(std::string(StartupIdVariable) + id);
}

// One line for the user, and the same on standard error, where the session's
// log (~/.xsession-errors, the journal) keeps it.
Launcher::Result Told(bool started, const std::string& words)
{
    // Nothing is printed when the visible notice is empty.
    Launcher::Result result{started, VisibleText(words)};
    if (!result.notice.empty())
        std::fprintf(stderr, "quorvel: %s\n", result.notice.c_str());
    return result;
}

Launcher::Result CannotStart(const std::string& what, const std::string& reason)
{
    return Told(false, "Cannot start " + what + ": " + (reason.empty() ? std::string("it failed") : reason) + ".");
}

}  // namespace

Launcher::Launcher() : startup_(std::make_unique<StartupNotifier>()) {}

Launcher::~Launcher() = default;

Launcher::Spawner Launcher::SetSpawner(Spawner spawner)
{
    Spawner previous = std::move(CurrentSpawner());
    // An empty spawner restores Spawn, so CurrentSpawner never holds an empty function.
    CurrentSpawner() = spawner ? std::move(spawner) : Spawner(Spawn);
    return previous;
}

Launcher::Result Launcher::Start(const LaunchSubject& subject, std::string_view path, LateResult late)
{
    // A launch with an empty path is named in notices by the button's name.
    const std::string what(path.empty() ? std::string_view(subject.name) : path);
    Outcome<LaunchAction> planned = PlanPath(subject, path, DirectoryOfPath(path), LaunchEnvironment({}));
    if (!planned)
        return CannotStart(what, planned.Reason());
    LaunchAction action = std::move(*planned);
    const std::string startupId = Announce(action);
    SetStartupId(action.plan.environment, startupId);
    if (!action.busName.empty()) {
        // The Exec line, run only when the application does not answer.
        auto fallback = [this, action, startupId, what, late = std::move(late)](bool answered) mutable {
            if (answered)
                return;
            const Result result = Spawned(action, startupId, what);
            if (late)
                late(result);
        };
        if (ActivateOverDBus(action.busName, action.objectPath, startupId, startup_.get(), std::move(fallback)))
            return Told(true, action.note);
    }
    return Spawned(action, startupId, what);
}

std::string Launcher::Announce(const LaunchAction& action)
{
    if (!action.announce)
        return {};
    return startup_->Begin({action.name, action.bin, action.description, action.wmClass});
}

Launcher::Result Launcher::Spawned(LaunchAction& action, const std::string& startupId, const std::string& what)
{
    const ShellResult result = action.plan.file.empty()
                                   ? ShellResult::Failed(ENOENT, "the application did not answer, and it has no Exec line")
                                   : CurrentSpawner()(action.plan);
    if (result)
        return Told(true, action.note);
    // A failed launch withdraws its announcement so the desktop stops waiting for it.
    if (!startupId.empty())
        startup_->Cancel(startupId);
    return CannotStart(what, result.reason);
}
