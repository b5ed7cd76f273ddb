#pragma once

#include <string>

// What one launch came to: started, or why not.
struct ShellResult {
    bool started = false;
    int error = 0;        // errno of the failure, 0 when started
    // Why nothing started, in a few lower-case words for the user ("no such
    // file"), without a full stop; empty when started.
    std::string reason;

    explicit operator bool() const { return started; }

    [[nodiscard]] static ShellResult Started() { return {true, 0, {}}; }
    [[nodiscard]] static ShellResult Failed(int error, std::string reason)
    {
        return {false, error, std::move(reason)};
    }
};

// What an errno means for a file that was to be started, in a few words.
[[nodiscard]] std::string ErrorPhrase(int error);

// The same for a folder to be entered ("no such folder").
[[nodiscard]] std::string FolderErrorPhrase(int error);
