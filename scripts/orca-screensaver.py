#!/usr/bin/python3
# A stand-in for the desktop's screen saver on the session bus, for scripts/orca: it answers the idle time
# written to the file given (milliseconds, "0" when missing), printing "idle SECONDS" for each answer, and
# sends ActiveChanged with each line "active" or "inactive" read from its input. Prints "ready" once the
# name is owned.
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="GetSessionIdleTime"><arg type="u" direction="out"/></method>
    <method name="GetActive"><arg type="b" direction="out"/></method>
    <signal name="ActiveChanged"><arg type="b"/></signal>
  </interface>
</node>
"""
PATH = "/org/freedesktop/ScreenSaver"
NAME = "org.freedesktop.ScreenSaver"

idle_file = sys.argv[1]
active = False
connection = None


def idle_seconds():
    try:
        with open(idle_file) as f:
            return int(f.read().strip() or "0") // 1000
    except (OSError, ValueError):
        return 0


def on_call(_connection, _sender, _path, _interface, method, _parameters, invocation):
    if method == "GetSessionIdleTime":
        idle = idle_seconds()
        invocation.return_value(GLib.Variant("(u)", (idle,)))
        print("idle", idle, flush=True)
        print("screen saver stand-in: asked the idle time", idle, file=sys.stderr, flush=True)
    elif method == "GetActive":
        invocation.return_value(GLib.Variant("(b)", (active,)))


def on_input(channel, _condition):
    global active
    line = channel.readline()
    if not line:
        loop.quit()
        return False
    active = line.strip() == "active"
    print("screen saver stand-in: active" if active else "screen saver stand-in: inactive", file=sys.stderr, flush=True)
    connection.emit_signal(None, PATH, NAME, "ActiveChanged", GLib.Variant("(b)", (active,)))
    connection.flush_sync(None)
    return True


def on_bus(bus, _name):
    global connection
    connection = bus
    bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0], on_call)


def on_name(_bus, _name):
    print("ready", flush=True)


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *_: loop.quit())
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_input)
loop.run()
