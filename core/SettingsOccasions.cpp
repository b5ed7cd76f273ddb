#include "core/SettingsOccasions.h"

#include "core/LaunchTarget.h"
#include "core/NumberText.h"
#include "core/SettingsFile.h"

#include <array>
#include <string>
#include <vector>

// The section and key names below are spelt exactly as each occasion passes
// them; the file matches them ignoring case.

namespace {

struct FlagStep {
    const char* section;
    const char* key;
    bool ToolbarSettings::*field;
};

constexpr const char* General = "General";
constexpr const char* Paths = "Paths";

// Every read's default: the value a default ToolbarSettings holds.
const ToolbarSettings& Defaults()
{
    static const ToolbarSettings defaults;
    return defaults;
}

// The switches as both loads read them: LoadDialogSettings names the fourth
// one's section "general".
std::array<FlagStep, 4> FlagSteps(const char* fourthSection)
{
    return {{
        {General, "AlwaysOnTop", &ToolbarSettings::AlwaysOnTop},
        {General, "StartWithWindows", &ToolbarSettings::StartWithWindows},
        {General, "ShowHints", &ToolbarSettings::ShowHints},
        {fourthSection, "SaveToolbarPosition", &ToolbarSettings::SaveToolbarPosition},
    }};
}

// The key a path is read under: the loads spell Winsock's "Winsockpath".
const char* ReadKey(const LaunchTarget& target)
{
    return target.path == &ToolbarSettings::WinsockPath ? "Winsockpath" : target.key;
}

void ReadFlags(const SettingsFile& file, ToolbarSettings& settings, const char* fourthSection)
{
    for (const FlagStep& step : FlagSteps(fourthSection))
        settings.*step.field = file.ReadFlag(step.section, step.key, Defaults().*step.field);
}

void ReadPaths(const SettingsFile& file, ToolbarSettings& settings)
{
    for (const LaunchTarget& target : LaunchTargets())
        settings.*target.path = file.ReadText(Paths, ReadKey(target), Defaults().*target.path);
}

}  // namespace

void LoadToolbarSettings(ToolbarSettings& settings, const PositionLoaded& onPosition)
{
    const SettingsFile file(SettingsFileName);
    ReadFlags(file, settings, General);
    settings.PositionTop = LowWord(file.ReadNumber(General, "PositionTop", Defaults().PositionTop));
    settings.PositionLeft = LowWord(file.ReadNumber(General, "PositionLeft", Defaults().PositionLeft));
    if (onPosition)
        onPosition(settings.PositionTop, settings.PositionLeft);
    ReadPaths(file, settings);
}

void StoreWindowPosition(ToolbarSettings& settings, std::int16_t top, std::int16_t left)
{
    const SettingsFile file(SettingsFileName);
    settings.SaveToolbarPosition = file.ReadFlag(General, "SaveToolbarPosition", Defaults().SaveToolbarPosition);
    if (!settings.SaveToolbarPosition)
        return;
    // Both in one replacement: the lock is waited for once, and the file
    // never holds a new top with an old left.
    file.WriteTogether({{General, "PositionTop", NumberToText(top)}, {General, "PositionLeft", NumberToText(left)}});
}

void LoadDialogSettings(ToolbarSettings& settings)
{
    const SettingsFile file(SettingsFileName);
    ReadFlags(file, settings, "general");
    ReadPaths(file, settings);
}

void SaveDialogSettings(const ToolbarSettings& settings)
{
    const SettingsFile file(SettingsFileName);
    std::vector<SettingsFile::Entry> entries;
    for (const FlagStep& step : FlagSteps(General))
        entries.push_back({step.section, step.key, settings.*step.field ? "1" : "0"});
    for (const LaunchTarget& target : LaunchTargets())
        entries.push_back({Paths, target.key, settings.*target.path});

    // All eleven go in one replacement of the file, or none: a crash in the
    // middle of the save leaves the old settings or the new ones, never a mix,
    // and a save that fails (a path that cannot be stored, a full disk, the
    // folder's lock held elsewhere) leaves the file as it was and raises the
    // write error once.
    file.WriteTogether(entries);
}

void StoreTargetPath(const LaunchTarget& target, std::string_view path)
{
    const SettingsFile file(SettingsFileName);
    file.WriteText(Paths, target.key, path);
}
