#pragma once

#include <stdexcept>
#include <string>

// An error whose message is for the user's eyes, in a message box, and that
// carries besides the line a log needs: the full name of what failed and the
// system's reason, which the box leaves out. The general error handler writes
// that line to standard error.
class DetailedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // One line, without "quorvel: " and without a line break, e.g.
    // "Unable to write to /home/u/.config/quorvel/QUORVEL.INI: the file is
    // read-only".
    [[nodiscard]] virtual std::string LogLine() const = 0;
};
