#pragma once

#include <stdexcept>
#include <string>

// The one error the program raises: a write of the settings file failed.
// Its message is "Unable to write to <file name>", the name as the
// SettingsFile holds it (the bare "QUORVEL.INI"). No occasion catches it; it
// leaves the running event handler and reaches the application's general
// error handler, which shows the message followed by ".".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& fileName);
};
