#pragma once

#include "desktop/Outcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Desktop-file IDs, as the Desktop Entry Specification defines them: the ID
// of $dir/applications/foo/bar.desktop is foo-bar.desktop, where $dir is
// $XDG_DATA_HOME or one of $XDG_DATA_DIRS. The first applications folder that
// holds an ID's file wins, so a user's entry overrides the system's. A file
// outside these folders has no ID.
//
// Subfolders are looked into at most MaxIdDepth deep. Should one folder hold
// two files for the same ID (vendor-app.desktop and vendor/app.desktop), the
// one in fewer subfolders wins, then the one whose path sorts first.

inline constexpr int MaxIdDepth = 8;

// The applications folders, most important first: $XDG_DATA_HOME/applications
// (default ~/.local/share/applications), then each absolute entry of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) + /applications.
[[nodiscard]] std::vector<std::string> ApplicationFolders();

// Whether `id` is a desktop-file ID: a name without "/" that ends in
// ".desktop" and is longer than that.
[[nodiscard]] bool IsDesktopFileId(std::string_view id);

// Whether a button's path names a menu entry: a desktop-file ID, or an
// absolute path whose name ends in ".desktop".
[[nodiscard]] bool NamesMenuEntry(std::string_view path);

// A file that an ID names.
struct DesktopFile {
    std::string id;
    std::string path;
    std::size_t folder = 0;  // its folder's index in ApplicationFolders()
};

// The file an ID names: the first match in the applications folders, where
// "vendor-app.desktop" also matches vendor/app.desktop. A first match with
// Hidden=true counts as deleted: the ID is then not installed, whatever later
// folders hold. A failure says why: "... is not a desktop-file ID", "no
// application has the ID ...", "the application is not installed". A first
// match that cannot be read is still given: reading it tells why.
[[nodiscard]] Outcome<DesktopFile> FindDesktopFile(std::string_view id);

// The ID of the file at `path` when it lies under one of the applications
// folders (the first that holds it), by the file name alone: whether that ID
// finds this file, or a user's entry in front of it, is FindDesktopFile's
// answer. Nothing for a file elsewhere or not named *.desktop. A relative path
// is taken from the working directory; "." and ".." are resolved by name.
[[nodiscard]] std::optional<std::string> DesktopFileIdOf(std::string_view path);

// Every ID in the applications folders, each with the file that it names
// (the first folder's; Hidden ones included, see FindDesktopFile), in the
// order of the folders and, inside a folder, of the IDs.
[[nodiscard]] std::vector<DesktopFile> ListDesktopFiles();
