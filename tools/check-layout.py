#!/usr/bin/env python3
"""Check the source layout: every source file lies in a known room, includes
name the room of what they include, rooms include only the rooms below them,
and the modules of a room do not include each other in a circle.

The rooms, each a folder and a CMake target of its own, from the bottom:
  platform/system/              the POSIX side; plain C++
  platform/desktop/             the freedesktop.org standards; plain C++
  platform/x11/                 the only files that speak X11
  platform/launch/              starting a button's program
  platform/widgets/look/        the classic look: colours, fonts, style, glyphs
  platform/widgets/text/        byte texts and accelerators between Qt and us
  platform/widgets/hints/       hints and the notice window
  platform/widgets/             forms and controls
  platform/widgets/accessible/  what assistive tools read
  platform/widgets/filedialog/  the open-file dialog
  platform/widgets/application/ the application object
  core/                         the settings and the launch targets; plain C++
  ui/                           one module per window
  app/                          the main routine

Breaches it reports:
  - a source file (.h, .cpp) under core/, platform/, ui/ or app/ outside the
    rooms above, so that no moved file silently drops out of the check;
  - an include of a header of the program that is not written with its room
    (platform headers from platform/: "x11/X11Connection.h",
    "widgets/look/WindowsLook.h"; the others from the top:
    "core/SettingsFile.h"), including one of the same room;
  - a room including a header of a room it may not use (MAY_USE);
  - a plain C++ room including a Qt header (<QString>, <QtCore/...>,
    <qglobal.h>), and a room other than platform/x11/ including
    window-system headers (<xcb/...>, <X11/...>);
  - a circle of includes among the modules of one room, e.g. "TForm ->
    CaptionBar -> TForm": each module of a circle would need the others to be
    understood or changed.

A module is a header and its source (Name.h, Name.cpp). Module A depends on
module B when A.h or A.cpp includes B.h.

  tools/check-layout.py [--graph] [SOURCE_ROOT]

--graph prints each module's dependencies inside its room. Exits with 1 when
anything is reported. Uses only the Python standard library.
"""

import argparse
import re
import sys
from pathlib import Path

SYSTEM = 'platform/system'
DESKTOP = 'platform/desktop'
X11 = 'platform/x11'
LAUNCH = 'platform/launch'
LOOK = 'platform/widgets/look'
TEXT = 'platform/widgets/text'
HINTS = 'platform/widgets/hints'
WIDGETS = 'platform/widgets'
ACCESSIBLE = 'platform/widgets/accessible'
FILEDIALOG = 'platform/widgets/filedialog'
APPLICATION = 'platform/widgets/application'
CORE = 'core'
UI = 'ui'
APP = 'app'

PLATFORM = [SYSTEM, DESKTOP, X11, LAUNCH, LOOK, TEXT, HINTS, WIDGETS, ACCESSIBLE, FILEDIALOG, APPLICATION]

# The rooms each room may include, besides its own.
MAY_USE = {
    SYSTEM: [],
    DESKTOP: [SYSTEM],
    X11: [SYSTEM],
    LAUNCH: [SYSTEM, DESKTOP, X11],
    LOOK: [],
    TEXT: [SYSTEM],
    HINTS: [LOOK],
    WIDGETS: [SYSTEM, X11, LOOK, TEXT, HINTS],
    ACCESSIBLE: [WIDGETS, TEXT],
    FILEDIALOG: [SYSTEM, DESKTOP, WIDGETS, LOOK, TEXT],
    APPLICATION: [SYSTEM, X11, WIDGETS, LOOK, HINTS, ACCESSIBLE],
    CORE: [SYSTEM],
    UI: PLATFORM + [CORE],
    APP: PLATFORM + [CORE, UI],
}

# The rooms in plain C++: no Qt and no window system.
PLAIN = {SYSTEM, DESKTOP, CORE}
WINDOW_SYSTEM = {X11}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
QT_HEADER = re.compile(r'^(Q[A-Za-z0-9]*(/|$|\.h$)|q[a-z0-9_]*\.h$)')
WINDOW_HEADER = re.compile(r'^(xcb|X11)/')
SOURCE_TOPS = ['core', 'platform', 'ui', 'app']


def room_of(root, path):
    """The room a file lies in: the folder it is in, when that is a room."""
    folder = path.parent.relative_to(root).as_posix()
    return folder if folder in MAY_USE else None


def sources(root):
    for top in SOURCE_TOPS:
        yield from sorted(p for p in (root / top).rglob('*') if p.suffix in ('.h', '.cpp'))


def includes(path):
    """The (kind, name) of each #include of a file: kind is '<' or '"'."""
    return INCLUDE.findall(path.read_text(encoding='utf-8', errors='replace'))


def written_name(root, header):
    """How an include of `header` is to be written: from platform/ for the
    platform's headers, from the top for the others."""
    relative = header.relative_to(root).as_posix()
    return relative[len('platform/'):] if relative.startswith('platform/') else relative


def check(root, graph):
    problems = []
    headers = {}  # file name -> every header of that name
    for path in sources(root):
        if path.suffix == '.h':
            headers.setdefault(path.name, []).append(path)

    modules = {room: {} for room in MAY_USE}  # room -> module -> set of modules
    for path in sources(root):
        where = path.relative_to(root).as_posix()
        room = room_of(root, path)
        if room is None:
            problems.append(f'{where} lies in no room of the layout (see tools/check-layout.py)')
            continue
        deps = modules[room].setdefault(path.stem, set())
        for kind, name in includes(path):
            if kind == '<':
                if room in PLAIN and (QT_HEADER.match(name) or WINDOW_HEADER.match(name)):
                    problems.append(f'{where} includes <{name}>: {room}/ is plain C++')
                elif room not in WINDOW_SYSTEM and WINDOW_HEADER.match(name):
                    problems.append(f'{where} includes <{name}>: only platform/x11/ speaks X11')
                continue
            found = headers.get(Path(name).name)
            if not found:
                continue  # a generated header (ui_About.h, ProgramVersion.h) or one from elsewhere
            target = next((h for h in found if written_name(root, h) == name), None)
            if target is None:
                expected = ' or '.join(f'"{written_name(root, h)}"' for h in found)
                problems.append(f'{where} includes "{name}": write it with its room, {expected}')
                continue
            target_room = room_of(root, target)
            if target_room is None:
                continue  # reported as a file outside the rooms
            if target_room != room and target_room not in MAY_USE[room]:
                problems.append(f'{where} includes "{name}": {room}/ may not use {target_room}/')
            if target_room == room and target.stem != path.stem:
                deps.add(target.stem)

    for room in MAY_USE:
        for group, circle in cycles(modules[room]):
            problems.append(f'{room}/: include cycle among {", ".join(group)}; one circle: '
                            + ' -> '.join(circle + [circle[0]]))

    if graph:
        for room in MAY_USE:
            print(f'{room}/')
            for module, deps in sorted(modules[room].items()):
                print(f'  {module} -> {", ".join(sorted(deps)) if deps else "-"}')
    return problems


def cycles(edges):
    """Each group of two or more modules that all reach each other (Tarjan's
    strongly connected components), sorted, with a shortest circle from its
    first module."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(group)

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return [(sorted(group), circle_in(group, edges)) for group in sorted(groups, key=min)]


def circle_in(group, edges):
    """A shortest circle from the group's first module back to it, within the group."""
    start = min(group)
    paths = {start: [start]}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for nxt in sorted(edges.get(node, ())):
                if nxt == start:
                    return paths[node]
                if nxt in group and nxt not in paths:
                    paths[nxt] = paths[node] + [nxt]
                    following.append(nxt)
        frontier = following
    return sorted(group)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--graph', action='store_true', help="print each room's module dependencies")
    parser.add_argument('root', nargs='?', type=Path, default=Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    problems = check(args.root.resolve(), args.graph)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print('layout: every file in a room; includes name their room and point down; no include cycles')


if __name__ == '__main__':
    main()
