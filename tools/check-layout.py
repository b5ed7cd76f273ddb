#!/usr/bin/env python3
"""Check the source layout: the layers include only downwards, and the modules
of a folder do not include each other in a circle.

The layers, from the bottom:
  core/              the settings and launch rules; no Qt, no window code
  platform/system/   the POSIX side; no Qt, no window code
  platform/desktop/  the freedesktop.org side, over platform/system; no Qt,
                     no window code
  platform/x11/      the files that speak X11
  platform/widgets/  forms and controls on Qt Widgets
  ui/                one module per window
  app/               the main routine

Breaches it reports:
  - core/, platform/system/ or platform/desktop/ including a Qt header
    (<QString>, <QtCore/...>, <qglobal.h>) or window-system code (<xcb/...>,
    <X11/...>);
  - core/ including a header of platform/widgets/, ui/ or app/;
  - platform/system/ including a header of platform/desktop/,
    platform/widgets/, ui/ or app/;
  - platform/desktop/ including a header of platform/widgets/, ui/ or app/;
  - platform/ including a header of ui/ or app/; ui/ including one of app/.

An include that names its folder under platform/ ("system/FileNames.h") is
that file; any other is found by its file name.

A module is a header and its source (Name.h, Name.cpp). Module A depends on
module B when A.h or A.cpp includes B.h. Every circle of such dependencies
inside platform/desktop/, platform/widgets/, ui/ or app/ is reported, e.g. "TForm -> CaptionBar ->
TForm": each module of a circle would need the others to be understood or
changed.

  tools/check-layout.py [--graph] [SOURCE_ROOT]

--graph prints each module's dependencies inside its folder. Exits with 1 when
anything is reported. Uses only the Python standard library.
"""

import argparse
import re
import sys
from pathlib import Path

LAYERS = ['core', 'platform/system', 'platform/desktop', 'platform/x11', 'platform/widgets', 'ui', 'app']
CYCLE_FREE = ['platform/desktop', 'platform/widgets', 'ui', 'app']

# Which layers each layer may not include, and whether Qt and window-system
# headers are out of bounds for it.
FORBIDDEN = {
    'core': (['platform/x11', 'platform/widgets', 'ui', 'app'], True),
    'platform/system': (['platform/desktop', 'platform/x11', 'platform/widgets', 'ui', 'app'], True),
    'platform/desktop': (['platform/x11', 'platform/widgets', 'ui', 'app'], True),
    'platform/x11': (['platform/widgets', 'ui', 'app'], False),
    'platform/widgets': (['ui', 'app'], False),
    'ui': (['app'], False),
    'app': ([], False),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
QT_HEADER = re.compile(r'^(Q[A-Za-z0-9]*(/|$|\.h$)|q[a-z0-9_]*\.h$)')
WINDOW_HEADER = re.compile(r'^(xcb|X11)/')


def sources(root, layer):
    folder = root / layer
    return sorted(p for p in folder.iterdir() if p.suffix in ('.h', '.cpp'))


def layer_of(root, name, owner):
    """The layer of an included header: the folder it names under platform/
    when that file exists, else the layer holding a header of its file name."""
    if '/' in name:
        for layer in LAYERS:
            if layer.startswith('platform/') and name.startswith(layer[len('platform/'):] + '/') \
                    and (root / 'platform' / name).is_file():
                return layer
    return owner.get(Path(name).name)


def includes(path):
    """The (kind, name) of each #include of a file: kind is '<' or '"'."""
    return INCLUDE.findall(path.read_text(encoding='utf-8', errors='replace'))


def check(root, graph):
    problems = []
    owner = {}  # header file name -> its layer
    for layer in LAYERS:
        for path in sources(root, layer):
            if path.suffix == '.h':
                owner[path.name] = layer

    modules = {layer: {} for layer in LAYERS}  # layer -> module -> set of modules
    for layer in LAYERS:
        banned_layers, no_qt = FORBIDDEN[layer]
        for path in sources(root, layer):
            where = f'{layer}/{path.name}'
            deps = modules[layer].setdefault(path.stem, set())
            for kind, name in includes(path):
                if no_qt and kind == '<' and (QT_HEADER.match(name) or WINDOW_HEADER.match(name)):
                    problems.append(f'{where} includes <{name}>: {layer}/ holds no Qt or window code')
                if kind != '"':
                    continue
                target = layer_of(root, name, owner)
                if target is None:
                    continue  # a generated header (ui_About.h) or one from elsewhere
                if target in banned_layers:
                    shown = f'platform/{name}' if (root / 'platform' / name).is_file() else f'{target}/{name}'
                    problems.append(f'{where} includes {shown}: {layer}/ may not depend on {target}/')
                if target == layer and Path(name).stem != path.stem:
                    deps.add(Path(name).stem)

    for layer in CYCLE_FREE:
        for group, circle in cycles(modules[layer]):
            problems.append(f'{layer}/: include cycle among {", ".join(group)}; one circle: '
                            + ' -> '.join(circle + [circle[0]]))

    if graph:
        for layer in LAYERS:
            print(f'{layer}/')
            for module, deps in sorted(modules[layer].items()):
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
    parser.add_argument('--graph', action='store_true', help="print each folder's module dependencies")
    parser.add_argument('root', nargs='?', type=Path, default=Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    problems = check(args.root, args.graph)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print('layout: layers include downwards only; no include cycles')


if __name__ == '__main__':
    main()
