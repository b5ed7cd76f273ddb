/*
 * Writes desktop entries and stub programs into the test's XDG folders taken from TestHome. Every
 * writer first creates the missing parent folders and truncates any file already there.
 */
#include "EntryFiles.h"

#include "TestHome.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace EntryFiles {

std::string UserApplications() { return TestHome::DataHome() + "/applications"; }

std::string SystemApplications(int index)
{
    // at() throws when the index is past the last data folder.
    return TestHome::DataDirs().at(static_cast<std::size_t>(index)) + "/applications";
}

std::string Write(const std::string& path, std::string_view text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

std::string WriteEntry(const std::string& path, std::string_view keys)
{
    return Write(path, "[Desktop Entry]\n" + std::string(keys));
}

std::string InstallProgram(const std::string& path)
{
    Write(path, "#!/bin/sh\nexit 0\n");
    // Owner read, write and execute only, so the stub can be run as a program.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

}  // namespace EntryFiles
