/*
 * The message names only the bare file name; the path and the reason sit in one shared block that
 * Detail and LogLine join.
 */
#include "core/SettingsWriteError.h"

SettingsWriteError::SettingsWriteError(const std::string& fileName, std::string path, std::string reason)
    : DetailedError("Unable to write to " + fileName),
      parts_(std::make_shared<const Parts>(Parts{std::move(path), std::move(reason)}))
{
}

std::string SettingsWriteError::Detail() const { return Path() + ": " + Reason(); }

std::string SettingsWriteError::LogLine() const { return "Unable to write to " + Detail(); }
