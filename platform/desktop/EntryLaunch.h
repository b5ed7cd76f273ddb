#pragma once

#include "desktop/Outcome.h"

#include <string>
#include <string_view>
#include <vector>

// What a launcher does for one desktop entry, with no files to open, decided
// before anything runs: nothing here starts a process or sends a message.
// The entry is read afresh at each call (ReadDesktopEntry), so an edited
// entry counts from the next launch on.

struct EntryLaunch {
    enum class Kind {
        Program,  // Type=Application: exec `file`, or activate over D-Bus
        Link,     // Type=Link: open `url`
    };
    Kind kind = Kind::Program;

    // The desktop-file ID (DesktopFileIdOf); for a file outside the
    // applications folders, its file name.
    std::string id;
    // The entry's Name in the user's language.
    std::string name;

    // Kind::Program. `file` is the absolute name of the program to exec with
    // `arguments`; in a terminal, the terminal's (TerminalCommand). Both are
    // empty when a D-Bus activatable entry has no Exec line that can run.
    std::string file;
    std::vector<std::string> arguments;
    std::string directory;  // Path when set (a relative one from the home folder), else the home folder
    bool inTerminal = false;

    // Whether to send a startup notification: StartupNotify=true says yes,
    // false no; without the key, yes only when StartupWMClass names the
    // window class (wmClass) by which the window manager can end it.
    bool startupNotify = false;
    std::string wmClass;

    // DBusActivatable=true with an ID that makes a well-known bus name (the
    // ID without ".desktop"): where to call org.freedesktop.Application, the
    // Exec plan above being the fallback. Empty otherwise.
    std::string busName;
    std::string objectPath;

    // Kind::Link.
    std::string url;
};

// Plans the launch of the entry in `entryFile`. `environment` ("NAME=value"
// entries) is the one the started program gets: its PATH finds the program, a
// bare TryExec and the terminal. Exec is split and expanded by ExecLine with
// the localised Name (%c), the Icon (%i) and the entry's absolute file name
// (%k); a program named without "/" is looked up on PATH.
//
// A failure says why, in a few words: the reading's reasons (ReadDesktopEntry),
// "the application is not installed" (Hidden=true, or TryExec finds nothing),
// "the menu entry has no Type", "the menu entry has the unknown type X", "a
// menu folder entry (Type=Directory) cannot be started", "the link has no URL",
// "the menu entry has no Exec line", the command line's own (ExecLine), "the
// command line names no program", "the program X is not installed", "the
// program X is not named by an absolute path", "no terminal is installed",
// "the menu entry holds a zero byte" (in what would be run or opened).
// A D-Bus activatable entry with a bus name does not fail on its Exec line:
// it only has no fallback then.
[[nodiscard]] Outcome<EntryLaunch> PlanEntryLaunch(const std::string& entryFile,
                                                   const std::vector<std::string>& environment);

// The same for the entry that a desktop-file ID names (FindDesktopFile), or
// why there is none.
[[nodiscard]] Outcome<EntryLaunch> PlanEntryLaunchOfId(std::string_view id,
                                                       const std::vector<std::string>& environment);
