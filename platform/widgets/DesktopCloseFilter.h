#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

// The desktop's close request for the main window (the window manager's close,
// a task bar's "Close"), delivered even while a modal window is open.
//
// Qt drops a close request for a window that a modal window blocks. Here it
// still closes the main form: its close handler runs, and the quit request that
// follows ends the open modal window with the cancel result before the program
// ends. Without a modal window Qt delivers the request itself.
class DesktopCloseFilter : public QAbstractNativeEventFilter {
public:
    // Does nothing unless the application runs on X11.
    DesktopCloseFilter();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};
