#pragma once

class QWindow;

// What the program tells the X11 window manager about a window beyond what Qt
// says. Does nothing on other platforms.
class WindowManagerHints {
public:
    // Keeps `window` out of task lists and pagers (the states
    // _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER). Only for a
    // window that is not mapped yet: Qt keeps the states it finds on such a
    // window when it maps it, and the window manager clears them when the
    // window is unmapped again, so this goes before every showing.
    static void KeepOffTaskList(const QWindow& window);
};
