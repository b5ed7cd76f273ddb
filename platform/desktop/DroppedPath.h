#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a launch button keeps of a drop: the path that a text/uri-list
// (UriList.h) hands it.
//
// The first item of the list that gives a path of at most `maxLength` bytes
// is taken:
//   - a menu entry (a file named *.desktop) in an applications folder gives
//     its desktop-file ID (DesktopFileIdOf), which keeps naming the
//     application when the desktop moves or overrides its file;
//   - any other file or folder of this machine gives its path, byte for byte;
//   - a URL (https:, mailto:, a file URI of another host) gives the URL.
// An item that gives nothing (UriList.h says which) or a longer text is
// passed over. Nothing when no item is left.
[[nodiscard]] std::optional<std::string> DroppedPath(std::string_view uriList, std::size_t maxLength);
