#!/usr/bin/env python3
"""A D-Bus activatable application for the end-to-end tests.

    ActivatableApp.py BUS_NAME LOG

Owns BUS_NAME on the session bus and serves org.freedesktop.Application on
the object path the Desktop Entry Specification derives from it. Each call of
Activate writes one line to LOG: "Activate" and the platform data's keys and
values, sorted, tab-separated. Prints "ready" once it owns the name; ends
after the first Activate, or after a minute.
"""

import sys

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = '''
<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>
    <method name="Open">
      <arg type="as" name="uris" direction="in"/><arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" name="action_name" direction="in"/><arg type="av" name="parameter" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
  </interface>
</node>
'''


def main():
    name, log = sys.argv[1], sys.argv[2]
    path = '/' + name.replace('.', '/').replace('-', '_')
    loop = GLib.MainLoop()

    def call(connection, sender, object_path, interface, method, parameters, invocation):
        if method == 'Activate':
            data = parameters.unpack()[0]
            fields = [f'{key}={data[key]}' for key in sorted(data)]
            with open(log, 'a', encoding='utf-8') as out:
                out.write('\t'.join(['Activate'] + fields) + '\n')
            GLib.timeout_add(100, loop.quit)
        invocation.return_value(None)

    def acquired(connection, _name):
        print('ready', flush=True)

    def bus(connection, _name):
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
        connection.register_object(path, info, call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, name, Gio.BusNameOwnerFlags.NONE, bus, acquired, None)
    GLib.timeout_add_seconds(60, loop.quit)
    loop.run()


if __name__ == '__main__':
    main()
