#pragma once

#include <functional>

// A seam of UpdateFileAtomically for tests only; the program never sets it.
//
// A test may run code at the worst moment of an update: under the folder's
// lock, when the new contents are ready and right before they take the
// file's name, so that it can put another file, a link or a FIFO there. And it
// may take away what the file system offers, to take the way an update goes
// where it is missing (as on NFS): the flags of renameat2 (RENAME_EXCHANGE,
// RENAME_NOREPLACE), or unnamed temporary files (O_TMPFILE).
struct OfferedFileSystem {
    bool renameFlags = true;
    bool unnamedFiles = true;
};

class AtomicFileSeam {
public:
    using Hook = std::function<void()>;

    // Until Reset: `beforeReplace` (may be empty) runs before every
    // replacement, and the file system is taken to offer `offered`.
    static void Set(Hook beforeReplace, OfferedFileSystem offered);
    static void Reset() { Set({}, OfferedFileSystem{}); }

    // The update's side.
    static void BeforeReplace();
    [[nodiscard]] static OfferedFileSystem Offered() { return offered_; }

private:
    static inline Hook beforeReplace_;
    static inline OfferedFileSystem offered_;
};
