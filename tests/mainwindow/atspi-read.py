#!/usr/bin/python3
# Reads, over the accessibility bus as a screen reader does, the application with the given process id.
#   atspi-read.py PID           every text field as JSON: name, role, text and whether it can be edited
#   atspi-read.py PID combos    every combo box as JSON: name, the names of the labels it is labelled by,
#                               and the window it is in
#   atspi-read.py PID items     every list item as JSON: name, description, and the role and name of the
#                               object it is in
#   atspi-read.py PID buttons   every check box, radio button and push button as JSON: name, the names of
#                               the labels it is labelled by (but those around it), and the window it is in
#   atspi-read.py PID listen    one JSON line per focus, per appearing object, per change of a name and per
#                               text inserted or removed (with the text the event carries), as a screen
#                               reader is told of them, after a line "ready"; ends when its input is closed
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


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


def labelled_by(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def walk_combos(node, found, window="", depth=0):
    if node is None or depth > 40:
        return
    role = node.get_role()
    if role in (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.WINDOW):
        window = node.get_name()
    if role == Atspi.Role.COMBO_BOX:
        text = node.get_text_iface()
        found.append({"name": node.get_name(), "labelledBy": labelled_by(node), "window": window,
                      "text": text.get_text(0, text.get_character_count()) if text is not None else None})
    for i in range(node.get_child_count()):
        walk_combos(node.get_child_at_index(i), found, window, depth + 1)


def walk_items(node, found, depth=0):
    if node is None or depth > 40:
        return
    if node.get_role() == Atspi.Role.LIST_ITEM:
        parent = node.get_parent()
        found.append({"name": node.get_name(), "description": node.get_description(),
                      "parentRole": parent.get_role_name() if parent is not None else None,
                      "parentName": parent.get_name() if parent is not None else None})
    for i in range(node.get_child_count()):
        walk_items(node.get_child_at_index(i), found, depth + 1)


def walk_buttons(node, found, window="", ancestors=(), depth=0):
    if node is None or depth > 40:
        return
    role = node.get_role()
    if role in (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.WINDOW):
        window = node.get_name()
    if role in (Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON, Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON):
        # A screen reader passes over a label that contains the button (a group box around it).
        labels = []
        for relation in node.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for i in range(relation.get_n_targets()):
                    target = relation.get_target(i)
                    if target not in ancestors:
                        labels.append(target.get_name())
        found.append({"name": node.get_name(), "role": node.get_role_name(), "labelledBy": labels,
                      "window": window})
    for i in range(node.get_child_count()):
        walk_buttons(node.get_child_at_index(i), found, window, ancestors + (node,), depth + 1)


def listen(pid):
    def on_event(event):
        source = event.source
        try:
            if source.get_process_id() != pid:
                return
            if event.type.startswith("object:state-changed") and not event.detail1:
                return
            line = {"event": event.type, "name": source.get_name(), "role": source.get_role_name()}
            if event.type.startswith("object:text-changed"):
                line["text"] = str(event.any_data)
            print(json.dumps(line), flush=True)
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:focused")
    listener.register("object:state-changed:showing")
    listener.register("object:property-change:accessible-name")
    listener.register("object:text-changed:insert")
    listener.register("object:text-changed:delete")

    def input_closed(*_):
        Atspi.event_quit()
        return False

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, input_closed)
    print("ready", flush=True)
    Atspi.event_main()


def main():
    pid = int(sys.argv[1])
    mode = sys.argv[2] if len(sys.argv) > 2 else "fields"
    application = find_application(pid, 30)
    if application is None:
        print("application not on the accessibility bus", file=sys.stderr)
        return 1
    found = []
    if mode == "listen":
        listen(pid)
        return 0
    if mode == "combos":
        walk_combos(application, found)
    elif mode == "items":
        walk_items(application, found)
    elif mode == "buttons":
        walk_buttons(application, found)
    else:
        walk(application, found)
    json.dump(found, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
