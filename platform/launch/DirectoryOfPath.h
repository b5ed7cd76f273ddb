#pragma once

#include <string>
#include <string_view>

// The working directory of a program path: the part before its last ":" or
// "\", without that separator; empty when there is none. "/" is an ordinary
// character here.
[[nodiscard]] std::string DirectoryOfPath(std::string_view path);
