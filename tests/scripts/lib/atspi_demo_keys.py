"""Plays three moves of the demo by keys in the real program and checks what a screen reader
hears of it over AT-SPI: after each move a focus event on an action button whose name or
description holds the new node's text and its action; the item's banner in its node's
announcement; the inventory entry's description.

Usage: atspi_demo_keys.py PROGRAM DEMO_GAME WORK_DIR (inside an X display and a D-Bus session
whose accessibility bus runs). Prints one line per check; exits 1 when one fails.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, GAME, WORK = sys.argv[1:4]

# Each move: the key, then the new node's text and the caption of the action that then has
# the focus (taken from demo/demo.ini).
MOVES = [
    ("2", "W karczmie pachnie dymem i kapustą.", "1. Zapytaj o młyn"),
    ("1", "Młyn? karczmarz ścisza głos.", "1. Weź latarnię"),
    ("1", "Karczmarz podaje ci starą latarnię naftową.", "Dalej"),
]
ITEM_BANNER = "Dodano przedmot, Latarnia"  # as a screen reader is to say it
ITEM_NAME, ITEM_DESCRIPTION = "Latarnia", "Stara latarnia naftowa"
WAIT_SECONDS = 20

events = []  # (type, role, name, description, detail1), in arrival order
failures = []
proc = None


def snapshot(accessible):
    try:
        return (accessible.getRoleName(), accessible.name or "", accessible.description or "")
    except Exception:  # the object may be gone by the time the event is read
        return ("", "", "")


def on_event(event):
    role, name, description = snapshot(event.source)
    events.append((event.type, role, name, description, event.detail1))


def report(ok, what):
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and "talewright" in (app.name or "").lower():
            return app
    return None


def find(accessible, test, depth=0):
    if accessible is None or depth > 12:
        return None
    if test(accessible):
        return accessible
    for index in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(index), test, depth + 1)
        if found is not None:
            return found
    return None


def focus_event_for(text, caption):
    for kind, role, name, description, detail in events:
        focus = kind == "focus:" or (kind == "object:state-changed:focused" and detail == 1)
        spoken = name + "\n" + description
        if focus and role == "push button" and text in spoken and caption in spoken:
            return True
    return False


def run():
    """A generator of steps; each yield waits for its condition or the time-out."""
    deadline = time.monotonic() + WAIT_SECONDS
    while application() is None:
        if time.monotonic() > deadline:
            report(False, "the program never appeared on the accessibility bus")
            return
        yield
    window = ""
    while not window:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Tajemnica"],
                               capture_output=True, text=True).stdout.split()
        window = found[0] if found else ""
        if not window and time.monotonic() > deadline:
            report(False, "the main window never showed")
            return
        yield
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    # The first node's announcement when the window takes the focus.
    deadline = time.monotonic() + WAIT_SECONDS
    while not focus_event_for("Stoisz na skraju wsi.", "1. Idź drogą w stronę młyna"):
        if time.monotonic() > deadline:
            report(False, "no focus event on the first node's first action")
            break
        yield
    for key, text, caption in MOVES:
        events.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
        deadline = time.monotonic() + WAIT_SECONDS
        while not focus_event_for(text, caption) and time.monotonic() < deadline:
            yield
        report(focus_event_for(text, caption),
               "key %s: focus event on a button that tells \"%s\" and \"%s\"" % (key, text, caption))
    report(focus_event_for(MOVES[-1][1], ITEM_BANNER),
           "the item's banner is announced with its node: \"%s\"" % ITEM_BANNER)

    inventory = find(application(), lambda a: a.getRoleName() == "list" and a.name == "Inwentarz")
    report(inventory is not None, "the inventory is a list named \"Inwentarz\"")
    entry = find(inventory, lambda a: a.getRoleName() == "list item" and a.name == ITEM_NAME)
    report(entry is not None and entry.description == ITEM_DESCRIPTION,
           "the entry \"%s\" is described as \"%s\" (got %r)" %
           (ITEM_NAME, ITEM_DESCRIPTION, entry.description if entry else None))


def main():
    global proc
    # Listening for the property changes makes the program send them, so names and
    # descriptions read here are never stale copies.
    pyatspi.Registry.registerEventListener(
        on_event, "focus:", "object:state-changed:focused", "object:state-changed:showing",
        "object:property-change:accessible-name", "object:property-change:accessible-description")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       SDL_AUDIODRIVER="dummy", TMPDIR=WORK, XDG_CONFIG_HOME=WORK + "/config")
    with open(WORK + "/program.log", "w") as log:
        proc = subprocess.Popen([PROGRAM, GAME], env=environment, stdout=log, stderr=log)
    steps = run()

    def tick():
        try:
            next(steps)
            return True
        except StopIteration:
            pyatspi.Registry.stop()
            return False

    GLib.timeout_add(100, tick)
    pyatspi.Registry.start()
    proc.terminate()
    proc.wait(timeout=10)
    if failures:
        sys.exit(1)


main()
