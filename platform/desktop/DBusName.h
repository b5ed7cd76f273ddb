#pragma once

#include <string>
#include <string_view>

// The names under which a D-Bus activatable application (DBusActivatable=true)
// is reached: the bus name is its desktop-file ID without ".desktop", and
// org.freedesktop.Application is called on the object path made from it.

// Whether `name` is a well-known bus name: at most 255 characters, two or
// more elements separated by ".", each of A-Z a-z 0-9 _ - and not starting
// with a digit.
[[nodiscard]] bool IsWellKnownBusName(std::string_view name);

// "/" + the bus name with "." made "/" and "-" made "_":
// org.example.App-One gives /org/example/App_One.
[[nodiscard]] std::string ObjectPathOf(std::string_view busName);
