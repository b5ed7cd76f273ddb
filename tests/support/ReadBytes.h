#pragma once

#include <string>

// The bytes of a file, or "" when it cannot be read (absent, a folder).
[[nodiscard]] std::string ReadBytes(const std::string& path);
