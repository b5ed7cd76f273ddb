/*
 * Resolves a program name to an executable file the way a PATH search would, but never in the
 * working directory. FindProgram accepts absolute names, refuses relative names that contain a
 * slash, and sends bare names to FindOnPath, which walks only the absolute PATH folders.
 */
#include "system/ProgramSearch.h"

#include "system/FileNames.h"
#include "system/LaunchEnvironment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    // stat follows links; AT_EACCESS checks the effective ids, as exec does.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string SearchPathOf(const std::vector<std::string>& environment)
{
    if (auto path = ValueIn(environment, "PATH"))
        return *path;
    // The first call returns the size including the terminating NUL, so a 13-character path gives
    // 14. resize then drops the NUL.
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.resize(fallback.find('\0'));
    return fallback;
}

std::optional<std::string> FindOnPath(std::string_view name, std::string_view searchPath)
{
    for (std::string candidate : AbsoluteFoldersIn(searchPath)) {
        // A folder given as "/usr/bin/" keeps its single slash.
        if (candidate.back() != '/')
            candidate += '/';
        candidate += name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FindProgram(std::string_view program, std::string_view searchPath)
{
    if (program.empty())
        return std::nullopt;
    if (program.front() == '/') {
        std::string absolute(program);
        return IsExecutableFile(absolute) ? std::optional<std::string>(std::move(absolute)) : std::nullopt;
    }
    if (program.find('/') != std::string_view::npos)
        return std::nullopt;
    return FindOnPath(program, searchPath);
}

std::string LaunchSearchPath() { return SearchPathOf(LaunchEnvironment({})); }
