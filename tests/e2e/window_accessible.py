#!/usr/bin/python3
"""The window as a screen reader meets it: walks the AT-SPI tree of the
running electron-capacitor, checks each box's name and the drawing area's
name and description, presses Start and Clear through their actions and
checks the description each leaves. Exits 1 with what differed."""
import sys
import time

import pyatspi

BOXES = ["B, Тл", "U, В", "Vo, М/С", "Угол, Degrees"]
AREA = "Electron path"
BLANK = "Nothing drawn yet: Start draws the electrodes and the electron's path."
DEFAULT_RUN = ("The electrodes and the electron's path; the electron passed the anode after 9,864 passes; "
               "its energy moved by 0.07432201523300956 % of its scale, within 1 %.")


def application(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"FAIL: no application {name!r} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(app, test, what):
    for _ in range(50):
        found = [n for n in walk(app) if test(n)]
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no {what} in the tree")


def press(app, caption):
    button = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == caption, caption)[0]
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus") and action.getName(i) != "SetFocus":
            action.doAction(i)
            return
    action.doAction(0)


def eventually_described(area, want):
    for _ in range(100):
        if area.description == want:
            return
        time.sleep(0.1)
    sys.exit(f"FAIL: the drawing area says {area.description!r}, not {want!r}")


def main():
    app = application(sys.argv[1])
    texts = find(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT, "text box")
    names = sorted(t.name for t in texts)
    if names != sorted(BOXES):
        sys.exit(f"FAIL: the boxes are named {names}, not {sorted(BOXES)}")
    area = find(app, lambda n: n.name == AREA, f"drawing area named {AREA!r}")[0]
    eventually_described(area, BLANK)
    press(app, "Start")
    eventually_described(area, DEFAULT_RUN)
    press(app, "Clear")
    eventually_described(area, BLANK)
    print("the boxes' names:", ", ".join(names))
    print("after Start:", DEFAULT_RUN)


main()
