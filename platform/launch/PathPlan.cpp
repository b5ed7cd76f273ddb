/*
 * Decides what a button's path names and plans its launch, trying in turn the default application
 * for a missing default path, a menu entry, a URL, then a program or document. Each step gets the
 * environment and its outcome is returned as is. Only the default-application step turns its own
 * failures into "does not apply", so the path falls through to the later steps.
 */
#include "launch/PathPlan.h"

#include "launch/EntryPlan.h"
#include "launch/ProgramPlan.h"

#include "desktop/DesktopFileId.h"
#include "desktop/EntryLaunch.h"
#include "desktop/MimeApps.h"
#include "desktop/UriList.h"
#include "system/ProgramSearch.h"

#include <sys/stat.h>

namespace {

using Planned = Outcome<LaunchAction>;

// lstat does not follow a final symbolic link, so a dangling link still counts as a file; any
// lstat failure, not only ENOENT, counts as no file.
bool NamesAFile(std::string_view path)
{
    struct stat st {};
    return ::lstat(std::string(path).c_str(), &st) == 0;
}

// A URL: a scheme of two characters at least, so that "c:" stays a drive,
// and no file of that name.
bool IsUrl(std::string_view path)
{
    const std::optional<std::string_view> scheme = UriSchemeOf(path);
    return scheme && scheme->size() >= 2 && !NamesAFile(path);
}

Planned PlanMenuEntry(std::string_view path, std::vector<std::string> environment)
{
    const Outcome<EntryLaunch> entry =
        IsDesktopFileId(path) ? PlanEntryLaunchOfId(path, environment) : PlanEntryLaunch(std::string(path), environment);
    if (!entry)
        return Planned::Failure(entry.Reason());
    return PlanEntry(*entry, std::move(environment));
}

// Step 1: nothing when the step does not apply or finds no application.
std::optional<LaunchAction> PlanDefaultApplication(const LaunchSubject& subject, std::string_view path,
                                                   const std::vector<std::string>& environment)
{
    // All three must hold: the subject has a scheme, the path is exactly its default path, and
    // nothing exists at that path.
    if (subject.scheme.empty() || path != subject.defaultPath || NamesAFile(path))
        return std::nullopt;
    const std::optional<std::string> id =
        DefaultApplicationFor("x-scheme-handler/" + subject.scheme, SearchPathOf(environment));
    if (!id)
        return std::nullopt;
    // An entry that cannot be planned drops the fallback quietly, and the path goes through the
    // later steps instead.
    Planned planned = PlanMenuEntry(*id, environment);
    if (!planned)
        return std::nullopt;
    // An entry without a name is named by its ID in the note.
    const std::string name = planned->name.empty() ? *id : planned->name;
    planned->note = std::string(path) + " is not on this system: started the default " + subject.noun + ", " + name + ".";
    return std::move(*planned);
}

}  // namespace

Outcome<LaunchAction> PlanPath(const LaunchSubject& subject, std::string_view path, std::string_view directory,
                               std::vector<std::string> environment)
{
    if (path.empty())
        return Planned::Failure("no program set");
    // A zero byte would cut the text short and start something else.
    if (path.find('\0') != std::string_view::npos || directory.find('\0') != std::string_view::npos)
        return Planned::Failure("the text holds a zero byte");
    // The zero-byte check runs first, so the fallback never sees such a path.
    if (std::optional<LaunchAction> fallback = PlanDefaultApplication(subject, path, environment))
        return Planned::Success(std::move(*fallback));
    if (NamesMenuEntry(path))
        return PlanMenuEntry(path, std::move(environment));
    if (IsUrl(path))
        return PlanUrl(path, std::move(environment));
    return PlanProgram(path, directory, std::move(environment));
}
