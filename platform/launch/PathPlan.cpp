#include "launch/PathPlan.h"

#include "system/FileNames.h"
#include "system/ProgramSearch.h"

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

namespace {

bool IsBareName(std::string_view program)
{
    return program.find_first_of("/:\\") == std::string_view::npos;
}

// The directory the program starts in; empty means "inherit ours".
std::string LaunchDirectory(std::string_view program, std::string_view directory)
{
    return directory.empty() ? FolderOf(program) : std::string(directory);
}

// The absolute file name of a program or document given with a separator.
// A relative name is taken from the request's directory when one is given,
// else from our working directory (the directory cut from the program itself
// is relative to the same place, so both agree).
std::string AbsoluteFileName(std::string_view program, std::string_view directory,
                             std::error_code& error)
{
    if (program.front() == '/')
        return std::string(program);
    std::filesystem::path base = std::filesystem::current_path(error);
    if (error)
        return {};
    if (!directory.empty())
        base /= std::filesystem::path(std::string(directory));
    return (base / std::filesystem::path(std::string(program))).string();
}

bool HoldsZeroByte(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// A program or document named with a separator. A file that is not executable,
// or a folder, goes to the desktop's default application, which gets the
// absolute name: it survives the change of directory and cannot be taken for
// an option.
// A given directory that cannot be entered gives way to the file's own folder,
// which exists: the file was just found in it.
ShellResult PlanNamedFile(std::string_view program, std::string_view directory,
                          const std::string& searchPath, LaunchPlan& plan)
{
    std::error_code error;
    std::string absolute = AbsoluteFileName(program, directory, error);
    if (error)
        return ShellResult::Failed(error.value(), "the folder it is relative to is gone");
    struct stat st {};
    if (stat(absolute.c_str(), &st) != 0) {
        const int statError = errno;
        return ShellResult::Failed(statError, ErrorPhrase(statError));
    }
    if (!directory.empty())
        plan.fallbackDirectory = FolderOf(absolute);
    if (IsExecutableFile(absolute)) {
        plan.file = std::move(absolute);
        return ShellResult::Started();
    }
    auto opener = FindOnPath("xdg-open", searchPath);
    if (!opener)
        return ShellResult::Failed(ENOENT, "not executable, and xdg-open is not installed to open it");
    plan.file = std::move(*opener);
    plan.arguments = {"xdg-open", std::move(absolute)};
    return ShellResult::Started();
}

}  // namespace

ShellResult PlanPath(std::string_view path, std::string_view directory, std::vector<std::string> environment,
                     LaunchPlan& plan)
{
    if (path.empty())
        return ShellResult::Failed(ENOENT, "no program set");
    // A zero byte would cut the text short and start something else.
    if (HoldsZeroByte(path) || HoldsZeroByte(directory))
        return ShellResult::Failed(EINVAL, "the text holds a zero byte");

    plan.environment = std::move(environment);
    plan.directory = LaunchDirectory(path, directory);
    plan.arguments = {std::string(path)};
    const std::string searchPath = SearchPathOf(plan.environment);
    if (!IsBareName(path))
        return PlanNamedFile(path, directory, searchPath, plan);

    auto found = FindOnPath(path, searchPath);
    if (!found)
        return ShellResult::Failed(ENOENT, "not found in the folders of PATH");
    plan.file = std::move(*found);
    return ShellResult::Started();
}
