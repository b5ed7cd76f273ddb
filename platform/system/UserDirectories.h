#pragma once

#include <optional>
#include <string>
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

// mkdir -p for an absolute path; every folder it makes gets mode 0700. True
// when the whole path exists as folders afterwards.
[[nodiscard]] bool MakeDirectories(const std::string& path);
