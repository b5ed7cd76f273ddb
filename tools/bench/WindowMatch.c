/*
 * Picks out a window by its title and WM_CLASS by walking the X window tree from the root.
 * TextProperty reads an 8-bit property. TitleMatches prefers _NET_WM_NAME and falls back to
 * WM_NAME. ClassMatches compares each NUL-separated part of WM_CLASS. Search descends depth-first
 * through viewable windows and stops at the first match, and MonotonicNs supplies timestamps.
 */
#include "WindowMatch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

long long MonotonicNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* Seconds are scaled to nanoseconds before the nanosecond part is added: 5 s and 250 ns give
       5000000250. */
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

/* The property's bytes (8-bit formats only), NUL-terminated; free with XFree. */
static unsigned char* TextProperty(Display* display, Window window, const char* name,
                                   unsigned long* length)
{
    const Atom atom = XInternAtom(display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = NULL;
    /* The length is counted in 32-bit units, so at most 4096 bytes are read and longer values are
       cut short; a missing property still succeeds, with data NULL. */
    if (XGetWindowProperty(display, window, atom, 0, 1024, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) != Success)
        return NULL;
    /* Other formats are dropped so that callers can compare the result as bytes. */
    if (data && format != 8) {
        XFree(data);
        return NULL;
    }
    *length = items;
    return data;
}

static int TitleMatches(Display* display, Window window, const char* title)
{
    unsigned long length = 0;
    unsigned char* text = TextProperty(display, window, "_NET_WM_NAME", &length);
    if (!text)
        text = TextProperty(display, window, "WM_NAME", &length);
    if (!text)
        return 0;
    /* Lengths are compared exactly, so a title with any extra text does not match. */
    const int same = length == strlen(title) && memcmp(text, title, length) == 0;
    XFree(text);
    return same;
}

/* WM_CLASS holds "instance\0class\0". */
static int ClassMatches(Display* display, Window window, const char* wmClass)
{
    unsigned long length = 0;
    unsigned char* text = TextProperty(display, window, "WM_CLASS", &length);
    if (!text)
        return 0;
    int same = 0;
    /* For "xterm\0XTerm\0" (12 bytes), the loop tests "xterm" and then "XTerm"; strnlen keeps a
       last part without a NUL inside the value. */
    for (unsigned long at = 0; at < length && !same;) {
        const char* part = (const char*)text + at;
        const size_t partLength = strnlen(part, length - at);
        same = partLength == strlen(wmClass) && memcmp(part, wmClass, partLength) == 0;
        at += partLength + 1;
    }
    XFree(text);
    return same;
}

int WindowMatches(Display* display, Window window, const struct WindowPattern* pattern)
{
    /* A NULL field matches anything, so a pattern with both fields NULL takes the first viewable
       window. */
    if (pattern->title && !TitleMatches(display, window, pattern->title))
        return 0;
    return !pattern->wmClass || ClassMatches(display, window, pattern->wmClass);
}

static Window Search(Display* display, Window under, const struct WindowPattern* pattern, int depth)
{
    Window root = None;
    Window parent = None;
    Window* children = NULL;
    unsigned int count = 0;
    /* Depths 0 to 3 query the tree, so windows up to four levels below the root are examined; a
       failed query counts as no match. */
    if (depth > 3 || !XQueryTree(display, under, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        /* Windows that are unmapped or unreadable are skipped along with everything below them. */
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        /* A matching window is returned without looking inside it; otherwise its subtree is
           searched before its next sibling. */
        if (WindowMatches(display, children[i], pattern))
            found = children[i];
        else
            found = Search(display, children[i], pattern, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

Window FindWindow(Display* display, const struct WindowPattern* pattern)
{
    return Search(display, DefaultRootWindow(display), pattern, 0);
}
