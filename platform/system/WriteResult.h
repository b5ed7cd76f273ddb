#pragma once

#include <string>

// How a write of a file went: done, or failed with a reason.
//
// A failure carries the system's error number (errno), or for a refusal of
// the program's own the nearest one (EINVAL for a value that cannot be
// stored, EFBIG for a file over the size limit), and a short reason in
// lower-case words ("no space left on device", "the file is read-only"),
// made to follow the file's path in a message: "<path>: <reason>".
class WriteResult {
public:
    [[nodiscard]] static WriteResult Done() { return WriteResult(); }

    // A failure; an error number of 0 becomes EIO, so that a failure never
    // looks like success.
    [[nodiscard]] static WriteResult Failed(int error, std::string reason);

    // A failure in the system's own words for `error`, first letter in lower
    // case: ENOSPC gives "no space left on device".
    [[nodiscard]] static WriteResult FromErrno(int error);

    [[nodiscard]] bool Ok() const { return error_ == 0; }
    explicit operator bool() const { return Ok(); }

    // 0 when done.
    [[nodiscard]] int Error() const { return error_; }
    // Empty when done.
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    WriteResult() = default;
    WriteResult(int error, std::string reason) : error_(error), reason_(std::move(reason)) {}

    int error_ = 0;
    std::string reason_;
};
