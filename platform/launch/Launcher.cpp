#include "launch/Launcher.h"

#include "launch/DirectoryOfPath.h"
#include "launch/PathPlan.h"
#include "system/LaunchEnvironment.h"
#include "system/ProcessSpawn.h"
#include "system/VisibleText.h"
#include "x11/StartupNotifier.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace {

Launcher::Spawner& CurrentSpawner()
{
    static Launcher::Spawner spawner = Spawn;
    return spawner;
}

// Step 2 and 3; a failure of either says why.
ShellResult PlanAndSpawn(std::string_view path, const std::string& startupId)
{
    try {
        LaunchPlan plan;
        std::vector<std::string> own;
        if (!startupId.empty())
            own.push_back("DESKTOP_STARTUP_ID=" + startupId);
        const ShellResult planned = PlanPath(path, DirectoryOfPath(path), LaunchEnvironment(own), plan);
        return planned ? CurrentSpawner()(plan) : planned;
    } catch (const std::bad_alloc&) {
        return ShellResult::Failed(ENOMEM, "out of memory");
    }
}

}  // namespace

Launcher::Launcher() : startup_(std::make_unique<StartupNotifier>()) {}

Launcher::~Launcher() = default;

Launcher::Spawner Launcher::SetSpawner(Spawner spawner)
{
    Spawner previous = std::move(CurrentSpawner());
    CurrentSpawner() = spawner ? std::move(spawner) : Spawner(Spawn);
    return previous;
}

Launcher::Result Launcher::Start(std::string_view name, std::string_view path)
{
    const std::string startupId = startup_->Begin(path);
    const ShellResult result = PlanAndSpawn(path, startupId);
    if (result)
        return {true, {}};
    startup_->Cancel(startupId);
    return Failure(name, path, result);
}

Launcher::Result Launcher::Failure(std::string_view name, std::string_view path, const ShellResult& result)
{
    const std::string what(path.empty() ? name : path);
    const std::string reason = result.reason.empty() ? std::string("it failed") : result.reason;
    Result failure{false, VisibleText("Cannot start " + what + ": " + reason + ".")};
    // The session's log (~/.xsession-errors, the journal) keeps it.
    std::fprintf(stderr, "quorvel: %s\n", failure.notice.c_str());
    return failure;
}
