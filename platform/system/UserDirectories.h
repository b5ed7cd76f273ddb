#pragma once

#include "system/FileDescriptor.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The user's own folders, by the XDG base directory rules. A variable counts
// only when it holds an absolute path; otherwise its default applies.

// $HOME, else the home folder in the password database, else "/".
[[nodiscard]] std::string HomeDirectory();

// $XDG_CONFIG_HOME, else HomeDirectory()/.config.
[[nodiscard]] std::string ConfigHome();

// $XDG_CACHE_HOME, else HomeDirectory()/.cache.
[[nodiscard]] std::string CacheHome();

// $XDG_DATA_HOME, else HomeDirectory()/.local/share.
[[nodiscard]] std::string DataHome();

// The absolute entries of $XDG_DATA_DIRS (":"-separated), in order, most
// important first; when it is unset or empty, /usr/local/share and /usr/share.
// Relative entries are left out, so a value with none gives no folder.
[[nodiscard]] std::vector<std::string> DataDirectories();

// The same for $XDG_CONFIG_DIRS, whose default is /etc/xdg.
[[nodiscard]] std::vector<std::string> ConfigDirectories();

// $XDG_RUNTIME_DIR when it is usable as the rules demand: a folder that we own
// and that nobody else may enter. Nothing otherwise (unset, relative, missing,
// another user's, or open to others): such a folder is no private place.
[[nodiscard]] std::optional<std::string> RuntimeDirectory();

// Whether `path` is a folder that we own and that nobody else may write to,
// so that no other user can put or swap a file in it.
[[nodiscard]] bool IsPrivateDirectory(const std::string& path);

// Mode bits of a folder that must be clear for it to be private: nobody else
// may write to it (so nobody else can put or swap a file in it), or nobody
// else may even enter it (as the runtime folder must be).
inline constexpr mode_t NoWritesByOthers = 022;
inline constexpr mode_t ClosedToOthers = 077;

// The folder `path` leads to, opened (following links), when the folder
// opened is ours and the `closedBits` of its mode are clear; an invalid
// descriptor otherwise. The check is made on the open folder: what is then
// opened relative to the descriptor (openat) lies in that very folder, however
// the names on the way to it change meanwhile.
[[nodiscard]] FileDescriptor OpenOwnDirectory(const std::string& path, mode_t closedBits);

// The runtime folder, opened, when it is usable as RuntimeDirectory() tells
// (checked on the open folder); an invalid descriptor otherwise.
[[nodiscard]] FileDescriptor OpenRuntimeDirectory();

// mkdir -p for an absolute path; every folder it makes gets mode 0700. True
// when the whole path exists as folders afterwards; otherwise errno says why.
[[nodiscard]] bool MakeDirectories(const std::string& path);
