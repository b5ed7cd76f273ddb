#pragma once

#include "desktop/Outcome.h"

#include <cstddef>
#include <string>
#include <string_view>

// Reading a small file that others write (a desktop entry, a mimeapps.list):
// only a regular file of at most `maxBytes` is read. Anything else is refused
// from its status, before it is opened, so that a FIFO or a device can
// neither block nor be disturbed; the read itself checks again on what it
// opened (ReadWholeFile), should the name have changed in between.
//
// A failure names the file as `what` ("the menu entry"): "... does not
// exist", "... is not a regular file", "... is larger than 1 MiB", "... cannot
// be read: permission denied".
[[nodiscard]] Outcome<std::string> ReadOutsideFile(const std::string& path, std::size_t maxBytes,
                                                   std::string_view what);
