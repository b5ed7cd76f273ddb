#pragma once

#include "system/WriteResult.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Bounded whole-file reads and crash-safe, serialised updates of a file, in
// plain POSIX.

struct FileContents {
    enum class Status { Read, Absent, TooLarge, Failed };

    Status status = Status::Absent;
    std::string bytes;  // the file's bytes when status is Read
};

// Reads the whole file, following symbolic links, when it holds at most
// maxBytes. Absent when nothing is there (ENOENT, also a dangling link);
// TooLarge, without reading, when its size is larger, and also when it yields
// more bytes than that whatever its size says (at most maxBytes + 1 are read,
// so memory stays bounded); Failed for any other error, and for anything that
// is not a regular file (a directory, a FIFO, a device), which is never opened
// in a way that could block.
[[nodiscard]] FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes);

// The file that `path` finally names: its chain of symbolic links followed to
// the end, relative targets taken from each link's directory. A dangling
// chain ends at the name that does not exist. Nothing on a loop or an error,
// with errno saying which (ELOOP for a loop).
[[nodiscard]] std::optional<std::string> ResolveLinkChain(const std::string& path);

// Gets the old contents (nothing when there is no file) and gives the new
// ones, or nothing to give up the update.
using FileEdit = std::function<std::optional<std::string>(std::optional<std::string_view> old)>;

// Read, edit and replace as one step: reads the file that `path` finally
// names, lets `edit` make the new contents from the old, and replaces the file
// with them. Done when the new contents are in place; otherwise the result
// says why not (see WriteResult), the old file is untouched and no temporary
// file is left.
//
// Serialised: every update of a file in the same folder holds an exclusive
// lock on that folder (FolderLock) from the read to the replacement, so two
// writers never lose each other's changes. The lock is waited for a few
// seconds at most; then the update fails ("another program holds the folder's
// lock") rather than hang.
//
// Exact about changes made by anyone who takes no lock (a hand edit, a script):
// the file that was read stays open until the replacement is done, and the
// replacement only takes the place of that very file, unchanged since it was
// read. When the name holds something else by then (the file was removed and
// made again, moved, replaced, or a link or a FIFO was put there), or the file
// was written in place meanwhile, or a file appeared where there was none,
// the whole update is made again from a fresh read, a few times at most; what
// the other party put there is never overwritten by contents made from older
// ones. How the replacement is made exact is told in AtomicFile.cpp.
//
// It fails, leaving the file as it was, when:
//   - the name, after its links, is something other than a regular file;
//   - the file cannot be written in place: it has no write bit at all (mode
//     0444 is read-only for everyone, root included); or, when not running as
//     root, the effective ids may not write it, or it belongs to another user
//     (nobody takes over someone else's file by a rename in their own folder);
//   - the old file is larger than maxBytes, or the new contents would be;
//   - the edit gives nothing, or any step of the write fails.
//
// Crash-safe: the new contents go to a new file in the same folder (see
// TemporaryFile), every write checked, given the old file's mode, owner (when
// running as root) and group (when the writer is a member of it; a new file
// gets mode 0600), and flushed to disk before it takes the file's name; the
// folder is flushed after. A crash at any moment leaves either the old file or
// the new one. A symbolic link is written through and stays in place.
//
// The new file has no name where the file system allows it (O_TMPFILE), and
// gets one only for the instant before the replacement; elsewhere it is named
// ".<name>.quorvel-tmp-XXXXXX" beside the file. A writer killed in that instant
// leaves such a file behind; the next update removes it. Nothing else in the
// folder is ever removed.
[[nodiscard]] WriteResult UpdateFileAtomically(const std::string& path, std::size_t maxBytes,
                                               const FileEdit& edit);
