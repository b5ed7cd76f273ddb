#pragma once

#include <optional>
#include <string>

// The user's own folders, by the XDG base directory rules. A variable counts
// only when it holds an absolute path; otherwise its default applies.

// $HOME, else the home folder in the password database, else "/".
[[nodiscard]] std::string HomeDirectory();

// $XDG_CONFIG_HOME, else HomeDirectory()/.config.
[[nodiscard]] std::string ConfigHome();

// $XDG_CACHE_HOME, else HomeDirectory()/.cache.
[[nodiscard]] std::string CacheHome();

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
