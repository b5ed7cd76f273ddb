#!/usr/bin/env python3
"""A drag source of another toolkit for the end-to-end tests: a small GTK 3
window, titled "Quorvel drag source", whose whole area can be dragged with the
left button. It offers text/uri-list, as file managers do, with copy, move
and link, and hands over the bytes of LIST_FILE exactly as the file holds
them at that moment, so a test can change the list between two drags.

    DragSource.py LIST_FILE LOG_FILE

It writes to LOG_FILE, one line each:

    ready                          once the window is shown
    begin                          at the start of a drag
    action ACTION offered ACTIONS suggested ACTION
                                   each time the target's answer changes
                                   (NONE: refused), with what the drag
                                   offers then: the keys held change it
    sent HEX                       each time the target asks for the data
    delete                         when the target took a move: the source
                                   is to delete what it offered
    end ACTION                     at the end of a drag, with the action the
                                   target chose (NONE: no drop)

ACTIONS are COPY, MOVE, LINK, ASK and PRIVATE joined by "|".
"""
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('Gdk', '3.0')
from gi.repository import Gdk, Gtk  # noqa: E402

LIST_FILE, LOG_FILE = sys.argv[1], sys.argv[2]
NAMES = [('COPY', Gdk.DragAction.COPY), ('MOVE', Gdk.DragAction.MOVE), ('LINK', Gdk.DragAction.LINK),
         ('ASK', Gdk.DragAction.ASK), ('PRIVATE', Gdk.DragAction.PRIVATE)]


def names(actions):
    return '|'.join(name for name, flag in NAMES if actions & flag) or 'NONE'


def log(line):
    with open(LOG_FILE, 'a', encoding='ascii') as out:
        out.write(line + '\n')


def on_action(context, action):
    log(f'action {names(action)} offered {names(context.get_actions())} '
        f'suggested {names(context.get_suggested_action())}')


def on_begin(_widget, context):
    log('begin')
    context.connect('action-changed', on_action)


def on_get(_widget, _context, data, _info, _time):
    with open(LIST_FILE, 'rb') as source:
        payload = source.read()
    data.set(data.get_target(), 8, payload)
    log('sent ' + payload.hex())


def main():
    window = Gtk.Window(title='Quorvel drag source')
    window.set_default_size(160, 120)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label='Drag from here'))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new('text/uri-list', 0, 0)],
                         Gdk.DragAction.COPY | Gdk.DragAction.MOVE | Gdk.DragAction.LINK)
    area.connect('drag-begin', on_begin)
    area.connect('drag-data-get', on_get)
    area.connect('drag-data-delete', lambda _widget, _context: log('delete'))
    area.connect('drag-end', lambda _widget, context: log(f'end {names(context.get_selected_action())}'))
    window.connect('destroy', Gtk.main_quit)
    window.connect('map-event', lambda *_: log('ready'))
    window.show_all()
    Gtk.main()


if __name__ == '__main__':
    main()
