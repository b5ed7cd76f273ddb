#pragma once

#include <functional>
#include <string>

class QObject;

// Starting a D-Bus activatable application: org.freedesktop.Application's
// Activate on its bus name and object path, on the session bus, with the
// launch's startup id in the platform data ("desktop-startup-id" and
// "activation-token"), as the Desktop Entry Specification describes.
//
// The call never blocks the caller: `done` runs later, from the event loop,
// with whether the application answered (a name nobody owns and no service
// can start fails at once). Nothing is called when `owner` goes first. False
// at once, with `done` never called, when there is no session bus to ask.
[[nodiscard]] bool ActivateOverDBus(const std::string& busName, const std::string& objectPath,
                                    const std::string& startupId, QObject* owner,
                                    std::function<void(bool answered)> done);
