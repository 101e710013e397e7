# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
"""What a screen reader sees of a program, over AT-SPI.

  atspi.py dump APP          every object of APP's windows, one JSON object a line: its path of
                             child indexes, role, name, states, extents on the screen and, for a
                             text, its text
  atspi.py press APP NAME    the "Press" action of the object named NAME
  atspi.py listen SECONDS    the names APP's objects are told to take, one a line, for that long
                             (what a screen reader that keeps names hears of their changes)
"""
import json
import sys
import time

import pyatspi


def application(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit("no application %r on the accessibility bus" % name)


def objects(node, path=()):
    yield path, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from objects(child, path + (i,))


def describe(path, node):
    out = {"path": "/".join(map(str, path)), "role": node.getRoleName(), "name": node.name,
           "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates())}
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        out.update(x=e.x, y=e.y, w=e.width, h=e.height)
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        out["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    return out


def listen(seconds):
    def changed(event):
        print(event.source.name if event.source is not None else "", flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    from gi.repository import GLib
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main():
    command = sys.argv[1]
    if command == "listen":
        listen(float(sys.argv[2]))
        return
    app_name = sys.argv[2]
    app = application(app_name)
    if command == "dump":
        for path, node in objects(app):
            if path:
                print(json.dumps(describe(path, node), ensure_ascii=False))
    elif command == "press":
        for _, node in objects(app):
            if node.name == sys.argv[3]:
                action = node.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) == "Press":
                        action.doAction(i)
                        return
                sys.exit("%r has no Press action" % sys.argv[3])
        sys.exit("nothing named %r" % sys.argv[3])
    else:
        sys.exit(__doc__)


main()
