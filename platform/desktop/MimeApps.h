#pragma once

#include "desktop/ApplicationCatalog.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which application opens a MIME type ("text/html", or a URL scheme as
// "x-scheme-handler/http"), by the freedesktop.org MIME Applications
// Associations rules. The mimeapps.list files, most important first:
//   $XDG_CONFIG_HOME/$desktop-mimeapps.list, $XDG_CONFIG_HOME/mimeapps.list,
//   the same two in each of $XDG_CONFIG_DIRS (default /etc/xdg), then,
//   deprecated, in each applications folder (DesktopFileId.h) in its order,
// where $desktop is each component of $XDG_CURRENT_DESKTOP in turn, lower
// case. Each is read as a key file (ReadOutsideFile, at most 1 MiB); MIME
// types are compared without regard to ASCII case. An application counts
// only when it is installed (IsInstalledApplication, TryExec on `searchPath`).
//
// Associations: an application is associated with a type when its MimeType
// key lists it, or an [Added Associations] entry of a mimeapps.list adds it,
// and no [Removed Associations] entry of that file or of a more important one
// takes it away. An addition in an applications folder's own file only
// counts for an application found in that folder or a later one. Only
// mimeapps.list proper adds and removes: the desktop-specific files give
// defaults only. The applications are ordered by where they came from: each
// file's additions in the order of the files, the folder's own applications
// right after its file, in ID order.

// The default application's desktop-file ID: the first ID listed for the type
// under [Default Applications] that is installed, in the order of the files
// (whether that application claims the type or not); without one, the first
// associated application. Nothing when no installed application fits.
[[nodiscard]] std::optional<std::string> DefaultApplicationFor(std::string_view mimeType,
                                                               std::string_view searchPath);

// The same among `installed` (InstalledApplications), for a caller that reads
// every application anyway: none is read again.
[[nodiscard]] std::optional<std::string> DefaultApplicationFor(std::string_view mimeType,
                                                               const std::vector<InstalledApplication>& installed);

// Every application for the type: the default first, then the associated
// ones in order, each once.
[[nodiscard]] std::vector<std::string> ApplicationsFor(std::string_view mimeType, std::string_view searchPath);
