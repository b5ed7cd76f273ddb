#pragma once

#include "ScopedSeam.h"
#include "launch/Launcher.h"

#include <string>
#include <vector>

// What the launcher hands to the spawn, recorded instead of started, for as
// long as the recorder lives: each click's plan (file, arguments, working
// directory, environment).
class SpawnRecorder {
public:
    SpawnRecorder()
        : seam_(&Launcher::SetSpawner, [this](LaunchPlan& plan) {
              plans.push_back(plan);
              return ShellResult::Started();
          })
    {
    }

    std::vector<LaunchPlan> plans;

    // The DESKTOP_STARTUP_ID a plan gives its program, or "".
    static std::string StartupIdOf(const LaunchPlan& plan)
    {
        for (const std::string& entry : plan.environment) {
            if (entry.starts_with("DESKTOP_STARTUP_ID="))
                return entry.substr(entry.find('=') + 1);
        }
        return {};
    }

private:
    ScopedSeam<Launcher::Spawner> seam_;
};
