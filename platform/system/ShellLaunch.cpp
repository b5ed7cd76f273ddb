/*
 * Puts PlanLaunch and Spawn behind one shell-execute entry point. A failed plan is returned
 * unchanged; otherwise the plan is spawned. Any exception becomes a failed result, so the caller
 * never sees one.
 */
#include "ShellLaunch.h"

#include "LaunchPlan.h"
#include "ProcessSpawn.h"

#include <cerrno>
#include <new>

ShellResult ShellExecute(std::uintptr_t /*owner*/, const char* /*operation*/,
                         std::string_view program, std::string_view parameters,
                         std::string_view directory, std::int16_t /*showMode*/,
                         std::span<const std::string> extraEnvironment)
{
    try {
        LaunchPlan plan;
        ShellResult planned = PlanLaunch(program, parameters, directory, extraEnvironment, plan);
        if (!planned)
            return planned;
        return Spawn(plan);
    } catch (const std::bad_alloc&) {
        return ShellResult::Failed(ENOMEM, "out of memory");
    } catch (...) {
        return ShellResult::Failed(EIO, "an unexpected failure");
    }
}
