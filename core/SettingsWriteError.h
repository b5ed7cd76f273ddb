#pragma once

#include "system/DetailedError.h"

#include <memory>
#include <string>

// The error a write of the settings file raises. Its message is "Unable to
// write to <file name>", the name as the SettingsFile holds it (the bare
// "QUORVEL.INI"). No occasion catches it; it leaves the running event handler
// and reaches the application's general error handler, which shows the
// message followed by ".".
//
// Besides, it carries for standard error the file's full path and why the
// write failed, in lower-case words ("the file is read-only", "another
// program holds the folder's lock"): Detail() gives
// "/home/u/.config/quorvel/QUORVEL.INI: the file is read-only", and LogLine()
// "Unable to write to " and the detail.
class SettingsWriteError : public DetailedError {
public:
    SettingsWriteError(const std::string& fileName, std::string path, std::string reason);

    [[nodiscard]] const std::string& Path() const { return parts_->path; }
    [[nodiscard]] const std::string& Reason() const { return parts_->reason; }
    // "<path>: <reason>".
    [[nodiscard]] std::string Detail() const;
    [[nodiscard]] std::string LogLine() const override;

private:
    struct Parts {
        std::string path;
        std::string reason;
    };
    // Shared, so that copying the error, as throwing may, cannot throw.
    std::shared_ptr<const Parts> parts_;
};
