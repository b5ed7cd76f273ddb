#pragma once

#include "core/ToolbarSettings.h"

#include <cstdint>
#include <functional>
#include <string_view>

struct LaunchTarget;

// The five occasions on which the program touches QUORVEL.INI. Each opens a
// SettingsFile on the bare name first and releases it last, and makes its reads
// or writes in a fixed order; a SettingsWriteError ends the occasion where it
// happens, leaving earlier writes in the file and making no later ones.

inline constexpr const char* SettingsFileName = "QUORVEL.INI";

// Called once between the position reads and the path reads, with the values
// just stored in the settings (top, then left).
using PositionLoaded = std::function<void(std::int16_t top, std::int16_t left)>;

// Fills all thirteen fields, in the order of the file's General then Paths keys.
void LoadToolbarSettings(ToolbarSettings& settings, const PositionLoaded& onPosition = {});

// Refreshes settings.SaveToolbarPosition from the file and, when it is true,
// writes PositionTop and PositionLeft, both in one replacement of the file or
// neither.
void StoreWindowPosition(ToolbarSettings& settings, std::int16_t top, std::int16_t left);

// Fills the eleven fields other than the positions.
void LoadDialogSettings(ToolbarSettings& settings);

// Writes the four switches and the seven paths with one replacement of the
// file: all eleven, or none, and the file stays byte for byte as it was.
void SaveDialogSettings(const ToolbarSettings& settings);

// Writes the target's path, [Paths] <key>, and nothing else: a program
// dropped onto the target's button.
void StoreTargetPath(const LaunchTarget& target, std::string_view path);
