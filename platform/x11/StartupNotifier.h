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
// "quorvel-<pid>-<host>-<file name>-<n>_TIME<t>", where t is the X server
// time of the latest key or mouse-button input of the program (the click that
// asked for the launch); the program is to get it as DESKTOP_STARTUP_ID. On
// X11 Begin also announces the launch to the desktop with a "new:" message
// (ID, NAME and BIN: the program's file name, SCREEN, DESCRIPTION, TIMESTAMP).
// Cancel withdraws it with "remove:", for a launch that failed; a program
// that did start ends the sequence itself when its window appears (or the
// desktop gives up on it after a while).
//
// A message goes to the desktop as SendStartupMessage (x11/StartupMessage.h)
// sends it. Away from X11 no message is sent.
class StartupNotifier : public QObject {
    Q_OBJECT
public:
    explicit StartupNotifier(QObject* parent = nullptr);

    [[nodiscard]] std::string Begin(std::string_view program);
    void Cancel(const std::string& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Broadcast(const std::string& message);

    std::uint32_t userTime_ = 0;  // X server time of the latest input
    unsigned sequence_ = 0;
};
