#!/usr/bin/env python3
"""Reads a running application as a screen reader does, over AT-SPI, and
prints what it finds, one item a line, fields separated by tabs:

    window  ROLE  NAME  showing|hidden     each top-level window, in order
    button  NAME                           each push button of the frame
                                           windows, in reading order

    AtspiRead.py APPLICATION_NAME

Waits up to ten seconds for the application to appear on the accessibility
bus; exits with 1 when it does not.
"""
import sys
import time

import pyatspi


def find_application(name, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    return None


def push_buttons(node):
    """The push buttons below node, depth first, in the order the node lists them."""
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            yield child.name
        yield from push_buttons(child)


def main():
    application = find_application(sys.argv[1])
    if application is None:
        print(f"no application {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    frames = []
    for window in application:
        if window is None:
            continue
        showing = window.getState().contains(pyatspi.STATE_SHOWING)
        print("window", window.getRoleName(), window.name, "showing" if showing else "hidden", sep="\t")
        if window.getRole() == pyatspi.ROLE_FRAME:
            frames.append(window)
    for frame in frames:
        for name in push_buttons(frame):
            print("button", name, sep="\t")
    return 0


if __name__ == "__main__":
    sys.exit(main())
