#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <string_view>

// The desktop's startup notification (the freedesktop "Startup Notification"
// convention) for the programs the toolbar starts, so that the desktop can
// show that something is starting and give the new window the focus.
//
// Begin gives one launch a unique id,
// "quorvel-<pid>-<host>-<bin>-<n>_TIME<t>", where t is the X server time of
// the latest key or mouse-button input of the program (the click that asked
// for the launch); the program is to get it as DESKTOP_STARTUP_ID. On X11
// Begin also announces the launch to the desktop with a "new:" message (ID,
// NAME, SCREEN, BIN, DESCRIPTION, WMCLASS when known, TIMESTAMP). Cancel
// withdraws it with "remove:", for a launch that failed; a program that did
// start ends the sequence itself when its window appears (or the window
// manager does, by WMCLASS, or gives up on it after a while).
//
// A message goes to the desktop as SendStartupMessage (x11/StartupMessage.h)
// sends it. Away from X11 no message is sent.
class StartupNotifier : public QObject {
    Q_OBJECT
public:
    explicit StartupNotifier(QObject* parent = nullptr);

    // What a "new:" message says of the launch.
    struct Launch {
        std::string name;         // what the user calls it
        std::string bin;          // the program's file name
        std::string description;  // "Starting ..."
        std::string wmClass;      // the class its window will have; empty: not known
    };

    [[nodiscard]] std::string Begin(const Launch& launch);
    void Cancel(const std::string& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Broadcast(const std::string& message);

    std::uint32_t userTime_ = 0;  // X server time of the latest input
    unsigned sequence_ = 0;
};
