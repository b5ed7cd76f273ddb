#pragma once

#include <string>

// A program for a test to start: an executable shell script `name` (which may
// hold "/" for folders below) under the test's home, made with its folders.
// Gives its absolute path.
[[nodiscard]] std::string MakeProgram(const std::string& name);
