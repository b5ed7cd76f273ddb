#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Starts programs for the toolbar, in place of the shell's execute service.
//
// The program text is used exactly as given; no shell ever sees it. An
// executable file is started directly with argv = [program] (plus the
// parameters as one argument when they are not empty). A bare name (no "/",
// ":" or "\") is searched on PATH, never in the working directory. A file that
// is not executable, or a folder, is opened with the desktop's default
// application through xdg-open.
//
// The working directory is `directory`; when that is empty and the program
// holds a "/", it is the part of the program before its last "/"; otherwise it
// is inherited. When `directory` is given but cannot be entered, a program
// named with a "/" starts in its own folder instead (the part of its absolute
// name before the last "/"); a bare name then fails.
//
// It never waits for the program and never leaves a zombie. The program
// inherits only descriptors 0, 1 and 2 (0 reads /dev/null), an empty signal
// mask, default signal dispositions, and none of the variables set through
// SetOwnEnvironmentVariable. Each entry "NAME=value" of `extraEnvironment`
// sets that variable for this one program.
struct ShellResult {
    bool started = false;
    int error = 0;        // errno of the failure, 0 when started
    // Why nothing started, in a few lower-case words for the user ("no such
    // file"), without a full stop; empty when started.
    std::string reason;

    explicit operator bool() const { return started; }
};

[[nodiscard]] ShellResult ShellExecute(std::uintptr_t owner, const char* operation,
                                       std::string_view program, std::string_view parameters,
                                       std::string_view directory, std::int16_t showMode,
                                       std::span<const std::string> extraEnvironment = {});

// Sets a variable for this process only: programs started by ShellExecute see
// the value the variable had before (or none).
void SetOwnEnvironmentVariable(const char* name, const char* value);
