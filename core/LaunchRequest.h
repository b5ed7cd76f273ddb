#pragma once

#include <cstdint>
#include <string>

// The values handed to the shell for one launch, in the order the shell takes
// them, then the launch's startup id. The operation is always "none" (the
// shell's default operation), so it is not a field. Texts are whole: the old
// 80-byte limit is not applied.
struct LaunchRequest {
    static constexpr std::int16_t ShowNormal = 1;

    std::uintptr_t owner = 0;  // the main window's handle
    std::string program;
    std::string parameters;    // always empty for the toolbar's launches
    std::string directory;
    std::int16_t showMode = ShowNormal;
    // The desktop's startup notification id for this launch, handed to the
    // program as DESKTOP_STARTUP_ID; empty: none.
    std::string startupId;

    bool operator==(const LaunchRequest&) const = default;
};
