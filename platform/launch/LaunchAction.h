#pragma once

#include "system/LaunchPlan.h"

#include <string>

// What one click does, decided before anything runs (PathPlan.h).
struct LaunchAction {
    // What to exec. For an activation over D-Bus, what to exec when the call
    // fails; an empty file then means nothing.
    LaunchPlan plan;

    // The desktop's startup notification: whether to announce the launch,
    // and what the "new:" message says of it.
    bool announce = true;
    std::string name;         // NAME
    std::string bin;          // BIN, and a part of the id
    std::string description;  // DESCRIPTION
    std::string wmClass;      // WMCLASS; empty: not known

    // An application to activate over D-Bus first
    // (org.freedesktop.Application.Activate); empty: none.
    std::string busName;
    std::string objectPath;

    // Words for the user about a launch that did start but not as asked (the
    // desktop's default application in place of a default path that names
    // nothing here); empty otherwise.
    std::string note;
};
