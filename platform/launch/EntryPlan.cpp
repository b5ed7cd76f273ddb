/*
 * Turns an EntryLaunch into a LaunchAction. A link goes to PlanUrl; a program becomes a
 * LaunchPlan, with the startup notification and D-Bus fields copied from the entry.
 */
#include "launch/EntryPlan.h"

#include "launch/ProgramPlan.h"
#include "system/FileNames.h"

Outcome<LaunchAction> PlanEntry(const EntryLaunch& entry, std::vector<std::string> environment)
{
    if (entry.kind == EntryLaunch::Kind::Link)
        return PlanUrl(entry.url, std::move(environment));
    LaunchAction action;
    action.plan = {entry.file, entry.arguments, std::move(environment), entry.directory, {}};
    action.announce = entry.startupNotify;
    action.name = entry.name;
    // BIN is the base name of the program, or of the entry's ID when there are no arguments.
    action.bin = BaseNameOf(entry.arguments.empty() ? entry.id : entry.arguments.front());
    action.description = "Starting " + entry.name;
    action.wmClass = entry.wmClass;
    action.busName = entry.busName;
    action.objectPath = entry.objectPath;
    return Outcome<LaunchAction>::Success(std::move(action));
}
