/*
 * Each program is made under the current TestHome root's programs folder, so TestHome::Leave
 * removes it with the rest.
 */
#include "TestPrograms.h"

#include "TestHome.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string MakeProgram(const std::string& name)
{
    const fs::path path = fs::path(TestHome::Root()) / "programs" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms(0755));
    return path.string();
}
