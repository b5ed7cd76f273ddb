#pragma once

/* Picking out a program's top-level window by its title and WM_CLASS. */

#include <X11/Xlib.h>

struct WindowPattern {
    const char* title;     /* _NET_WM_NAME, else WM_NAME, must equal it; NULL: any */
    const char* wmClass;   /* the WM_CLASS instance or class must equal it; NULL: any */
};

/* Whether the window carries the pattern's title and class. */
int WindowMatches(Display* display, Window window, const struct WindowPattern* pattern);

/* The first viewable window below root that matches, or None. */
Window FindWindow(Display* display, const struct WindowPattern* pattern);

/* CLOCK_MONOTONIC in nanoseconds. */
long long MonotonicNs(void);
