#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe replacement of a file, in plain POSIX.

struct FileContents {
    enum class Status { Read, Absent, Failed };

    Status status = Status::Absent;
    std::string bytes;  // the file's bytes when status is Read
};

// Reads the whole file, following symbolic links. Absent when nothing is
// there (ENOENT, also a dangling link); Failed for any other error, and for
// anything that is not a regular file (a directory, a FIFO, a device), which
// is never opened in a way that could block.
FileContents ReadWholeFile(const std::string& path);

// The file that `path` finally names: its chain of symbolic links followed to
// the end, relative targets taken from each link's directory. A dangling
// chain ends at the name that does not exist. Nothing on a loop or an error.
std::optional<std::string> ResolveLinkChain(const std::string& path);

// Replaces the file's contents with `bytes` so that a crash at any moment
// leaves either the old file or the new one: a temporary file in the same
// directory (created exclusively, close-on-exec) takes the bytes, every write
// checked, and the old file's mode (and owner, when running as root), is
// flushed to disk, then renamed over the file; the directory is flushed
// after. A new file gets mode 0600. A symbolic link is written through and
// stays in place. Anything at the name other than a regular file makes it
// fail. On failure the temporary file is removed, the old file is untouched,
// and the result is false.
//
// A writer that dies between creating its temporary file and the rename
// leaves that file behind (".<name>.XXXXXX" beside the file). The writer
// holds a lock on its temporary file until the rename, so the next write can
// tell such a file from one in use, and removes it.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);
