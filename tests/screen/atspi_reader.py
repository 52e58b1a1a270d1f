#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game "Vinkora" as a screen reader reads it, through AT-SPI.

  atspi_reader.py tree            its accessible objects, one JSON object a line
  atspi_reader.py listen SECONDS  its change events as they come, one JSON
                                  object a line, after a line "ready"
Exits 3 when no application "Vinkora" is on the accessibility bus.
"""
import json
import sys

import pyatspi
from gi.repository import GLib

APPLICATION = "Vinkora"


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APPLICATION:
            return app
    return None


def states(obj):
    return sorted(state.value_nick for state in obj.getState().getStates())


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def tree(app):
    pending = [app]
    while pending:
        obj = pending.pop(0)
        print(json.dumps({"name": obj.name, "role": obj.getRoleName(), "states": states(obj),
                          "actions": actions(obj)}, ensure_ascii=False))
        pending.extend(child for child in obj if child is not None)


def listen(app, seconds):
    def heard(event):
        try:
            if event.source.getApplication().name != APPLICATION:
                return
            # The name as it is when asked: Qt's event names only the object.
            print(json.dumps({"type": event.type, "name": event.source.name,
                              "role": event.source.getRoleName(), "detail1": event.detail1},
                             ensure_ascii=False), flush=True)
        except Exception:  # an object gone while its event was on the way
            pass

    for kind in ("object:property-change:accessible-name", "object:state-changed:focused"):
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(0, lambda: print("ready", flush=True) and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()


def main():
    app = application()
    if app is None:
        return 3
    if sys.argv[1:2] == ["tree"]:
        tree(app)
    elif sys.argv[1:2] == ["listen"] and len(sys.argv) == 3:
        listen(app, float(sys.argv[2]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
