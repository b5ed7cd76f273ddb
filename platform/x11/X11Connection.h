#pragma once

#include <xcb/xcb.h>

// What the program's few direct X11 requests share (the desktop's close
// request, the task-list hints, startup notification).

// The program's X11 connection; nullptr when it does not run on X11.
[[nodiscard]] xcb_connection_t* X11Connection();

// The atom named `name`, XCB_ATOM_NONE when the server gives none.
[[nodiscard]] xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
