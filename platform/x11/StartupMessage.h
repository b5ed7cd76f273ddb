#pragma once

#include <xcb/xcb.h>

#include <string>
#include <string_view>

// Startup notification on X11 (the freedesktop.org Startup Notification
// protocol): how a message ("new: ID=... NAME=...", "remove: ID=...") reaches
// the desktop. It goes to the root window of the screen DISPLAY names, as one
// _NET_STARTUP_INFO_BEGIN and then _NET_STARTUP_INFO client messages of 20
// bytes each, with its closing zero byte, the last piece filled up with zero
// bytes; a receiver joins the pieces by their window, a throw-away unmapped
// window made for that one message. The message must hold no zero byte.
void SendStartupMessage(xcb_connection_t* connection, const std::string& message);

// A value of a message, as the protocol quotes it: in double quotes, with a
// backslash before each " and each backslash. The text is shown as
// VisibleText shows it: valid UTF-8 without control characters (a zero byte
// would end the message).
[[nodiscard]] std::string QuotedStartupValue(std::string_view text);

// The screen number of the display DISPLAY names (0 when it names none).
[[nodiscard]] int DisplayScreenNumber();

// The root window of screen `screen`, XCB_WINDOW_NONE when there is none.
[[nodiscard]] xcb_window_t RootWindow(xcb_connection_t* connection, int screen);
