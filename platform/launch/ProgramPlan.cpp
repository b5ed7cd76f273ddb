#include "launch/ProgramPlan.h"

#include "system/FileNames.h"
#include "system/ProgramSearch.h"
#include "system/ShellResult.h"
#include "system/UserDirectories.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

namespace {

using Planned = Outcome<LaunchAction>;

bool IsBareName(std::string_view path) { return path.find_first_of("/:\\") == std::string_view::npos; }

// The last part of a path: after its last "/"; a path without "/" (a Windows
// path such as c:\www\netscape.exe) after its last "\". A Linux name may hold
// backslashes.
std::string FileNameOf(std::string_view path)
{
    std::size_t separator = path.find_last_of('/');
    if (separator == std::string_view::npos)
        separator = path.find_last_of('\\');
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

LaunchAction Announced(std::string_view path)
{
    LaunchAction action;
    action.name = action.bin = FileNameOf(path);
    action.description = "Starting " + std::string(path);
    return action;
}

// The directory the program starts in; empty means "inherit ours".
std::string LaunchDirectory(std::string_view path, std::string_view directory)
{
    return directory.empty() ? FolderOf(path) : std::string(directory);
}

// Whether `folder` (absolute) is one of the absolute folders of `searchPath`.
bool IsOnSearchPath(const std::string& folder, std::string_view searchPath)
{
    const auto normal = [](std::string_view name) {
        std::string text = std::filesystem::path(name).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    const std::string wanted = normal(folder);
    const std::vector<std::string> folders = AbsoluteFoldersIn(searchPath);
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& entry) { return normal(entry) == wanted; });
}

// A program found in a folder of PATH starts in the home folder.
void StartInHomeWhenOnPath(LaunchAction& action, std::string_view searchPath)
{
    if (!IsOnSearchPath(FolderOf(action.plan.file), searchPath))
        return;
    action.plan.directory = HomeDirectory();
    action.plan.fallbackDirectory.clear();
}

// The absolute file name of a program or document given with a separator.
// A relative name is taken from the given directory when there is one, else
// from our working directory (the directory cut from the path itself is
// relative to the same place, so both agree).
std::string AbsoluteFileName(std::string_view path, std::string_view directory, std::error_code& error)
{
    if (path.front() == '/')
        return std::string(path);
    std::filesystem::path base = std::filesystem::current_path(error);
    if (error)
        return {};
    if (!directory.empty())
        base /= std::filesystem::path(std::string(directory));
    return (base / std::filesystem::path(std::string(path))).string();
}

// Why a path names nothing (`error`: ENOENT): a blank in it most likely
// separates arguments, which a path does not take.
std::string NothingNamed(std::string_view path, int error, std::string reason)
{
    if (error != ENOENT || path.find(' ') == std::string_view::npos)
        return reason;
    return "a path takes no arguments: put the command in a menu entry, or use Run in a terminal in Browse...";
}

Planned OpenWithXdgOpen(std::string target, LaunchAction action, const std::string& searchPath)
{
    const std::optional<std::string> opener = FindOnPath("xdg-open", searchPath);
    if (!opener)
        return Planned::Failure("not executable, and xdg-open is not installed to open it");
    action.plan.file = *opener;
    action.plan.arguments = {"xdg-open", std::move(target)};
    return Planned::Success(std::move(action));
}

// A program or document named with a separator. A file that is not executable,
// or a folder, goes to the desktop's default application, which gets the
// absolute name: it survives the change of directory and cannot be taken for
// an option. A given directory that cannot be entered gives way to the file's
// own folder, which exists: the file was just found in it.
Planned PlanNamedFile(std::string_view path, std::string_view directory, LaunchAction action,
                      const std::string& searchPath)
{
    std::error_code error;
    std::string absolute = AbsoluteFileName(path, directory, error);
    if (error)
        return Planned::Failure("the folder it is relative to is gone");
    struct stat st {};
    if (stat(absolute.c_str(), &st) != 0) {
        const int error = errno;
        return Planned::Failure(NothingNamed(path, error, ErrorPhrase(error)));
    }
    if (!directory.empty())
        action.plan.fallbackDirectory = FolderOf(absolute);
    if (!IsExecutableFile(absolute))
        return OpenWithXdgOpen(std::move(absolute), std::move(action), searchPath);
    action.plan.file = std::move(absolute);
    StartInHomeWhenOnPath(action, searchPath);
    return Planned::Success(std::move(action));
}

}  // namespace

Outcome<LaunchAction> PlanProgram(std::string_view path, std::string_view directory,
                                  std::vector<std::string> environment)
{
    if (path.empty())
        return Planned::Failure("no program set");
    LaunchAction action = Announced(path);
    action.plan.environment = std::move(environment);
    action.plan.directory = LaunchDirectory(path, directory);
    action.plan.arguments = {std::string(path)};
    const std::string searchPath = SearchPathOf(action.plan.environment);
    if (!IsBareName(path))
        return PlanNamedFile(path, directory, std::move(action), searchPath);

    std::optional<std::string> found = FindOnPath(path, searchPath);
    if (!found)
        return Planned::Failure(NothingNamed(path, ENOENT, "not found in the folders of PATH"));
    action.plan.file = std::move(*found);
    StartInHomeWhenOnPath(action, searchPath);
    return Planned::Success(std::move(action));
}

Outcome<LaunchAction> PlanUrl(std::string_view url, std::vector<std::string> environment)
{
    LaunchAction action;
    action.name = action.bin = "xdg-open";
    action.description = "Opening " + std::string(url);
    action.plan.environment = std::move(environment);
    action.plan.directory = HomeDirectory();
    const std::string searchPath = SearchPathOf(action.plan.environment);
    return OpenWithXdgOpen(std::string(url), std::move(action), searchPath);
}
