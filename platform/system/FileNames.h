#pragma once

#include <string>
#include <string_view>
#include <vector>

// The parts of a file name, split at its last "/"; the folders of a list.

// The folder a file name lies in: the part before its last "/" ("/" for a
// file in the root); empty for a name without "/".
[[nodiscard]] std::string FolderOf(std::string_view name);

// The last part of a file name, after its last "/" (all of it without "/").
[[nodiscard]] std::string BaseNameOf(std::string_view name);

// The absolute entries of a ":"-separated list of folders (PATH,
// XDG_DATA_DIRS), in order. Empty and relative entries are left out: they
// would be taken from the working directory.
[[nodiscard]] std::vector<std::string> AbsoluteFoldersIn(std::string_view list);
