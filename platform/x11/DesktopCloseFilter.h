#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

// The desktop's close request for the main window (the window manager's close,
// a task bar's "Close"), delivered even while a modal window is open.
//
// Qt drops a close request for a window that a modal window blocks. Here it
// still reaches the application, which closes the main form: its close handler
// runs, and the quit request that follows ends the open modal window with the
// cancel result before the program ends. Without a modal window Qt delivers
// the request itself.
class DesktopCloseFilter : public QAbstractNativeEventFilter {
public:
    // Receives the X window a close request is for, while a modal window is
    // open; closes the main form when it is that form's window, and returns
    // whether it was.
    using CloseRequest = std::function<bool(std::uintptr_t window)>;

    // Does nothing unless the application runs on X11.
    explicit DesktopCloseFilter(CloseRequest closeRequest);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    CloseRequest closeRequest_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};
