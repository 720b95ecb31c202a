#!/usr/bin/python3
# Reads, over the accessibility bus as a screen reader does, every text field of the application with the
# given process id and prints them as JSON: name, role, text and whether the text can be edited.
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find_application(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(i)
            try:
                if application is not None and application.get_process_id() == pid:
                    return application
            except gi.repository.GLib.Error:
                pass
        time.sleep(0.2)
    return None


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    text = node.get_text_iface()
    if text is not None and node.get_role() in (Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT):
        found.append({
            "name": node.get_name(),
            "role": node.get_role_name(),
            "text": text.get_text(0, text.get_character_count()),
            "editable": node.get_editable_text_iface() is not None,
        })
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), found, depth + 1)


def main():
    application = find_application(int(sys.argv[1]), 30)
    if application is None:
        print("application not on the accessibility bus", file=sys.stderr)
        return 1
    found = []
    walk(application, found)
    json.dump(found, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
