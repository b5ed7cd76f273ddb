#pragma once

#include <string_view>

#include <sys/types.h>

// For a second start of the program: the toolbar of the instance that runs
// already comes forward instead, as the user asked for it.
//
// On its own connection to the display DISPLAY names (no toolkit is started),
// it looks among the windows the window manager lists (_NET_CLIENT_LIST) for
// the toolbar of process `pid` on this host: the window of class "quorvel"
// with that _NET_WM_PID and WM_CLIENT_MACHINE that is no dialog of another
// (no WM_TRANSIENT_FOR). It moves the toolbar to the current desktop unless
// it is on all of them, and asks the window manager to activate it
// (_NET_ACTIVE_WINDOW, as a pager asks: this start is the user's request).
// Without such a window manager the window is mapped and raised.
//
// `startupId` is the DESKTOP_STARTUP_ID this start was given, or empty: its
// time is the activation's, and its startup sequence is ended ("remove:"),
// since this start shows no window of its own.
//
// False when there is no display, or no such window.
bool BringRunningToolbarForward(pid_t pid, std::string_view startupId);
