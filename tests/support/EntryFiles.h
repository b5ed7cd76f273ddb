#pragma once

#include <string>
#include <string_view>

// The small files the desktop tests put in the test's XDG folders (TestHome).
namespace EntryFiles {

// $XDG_DATA_HOME/applications, the user's folder.
[[nodiscard]] std::string UserApplications();

// $XDG_DATA_DIRS[index]/applications: 0 is the first system folder, 1 the second.
[[nodiscard]] std::string SystemApplications(int index);

// Writes `text` to `path`, making its folders; gives `path`.
std::string Write(const std::string& path, std::string_view text);

// Writes an entry: "[Desktop Entry]\n" + `keys`.
std::string WriteEntry(const std::string& path, std::string_view keys);

// An executable file at `path` (a shell script that exits), folders made.
std::string InstallProgram(const std::string& path);

}  // namespace EntryFiles
