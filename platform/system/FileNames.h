#pragma once

#include <string>
#include <string_view>

// The parts of a file name, split at its last "/".

// The folder a file name lies in: the part before its last "/" ("/" for a
// file in the root); empty for a name without "/".
[[nodiscard]] std::string FolderOf(std::string_view name);

// The last part of a file name, after its last "/" (all of it without "/").
[[nodiscard]] std::string BaseNameOf(std::string_view name);
