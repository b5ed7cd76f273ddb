#include "SettingsWriteError.h"

SettingsWriteError::SettingsWriteError(const std::string& fileName)
    : std::runtime_error("Unable to write to " + fileName)
{
}
