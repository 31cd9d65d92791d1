#!/usr/bin/python3
"""kliv as a screen reader meets it, through the accessibility bus (AT-SPI).

Run by kliv_access_e2e.sh under a session bus, an X server and a window
manager. The bundled notebook: every page is a page tab named by its tab
text, and every entry of every page, turned to by Ctrl+PgDn, a list item
named by its description. A small notebook: a keystroke listener hears every
key first and keeps what it takes from kliv; Down, Up, Tab, the arrows on the
tabs, Enter and Ctrl+PgUp give the focus and selection events a screen reader
announces; an entry's action starts its program (a marker script), and a
missing program's failure box is an alert that says so; F1 focuses the help
text and Esc the entry again; the system menu is a menu of that name, and
minimised and restored, the frame says so. The page buttons turn the page.
The frame and the entries are where the screen shows them.
Usage: kliv_access_e2e.py BUILD_DIR
"""
import ctypes
import json
import os
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
BIN = os.path.join(BUILD, "bin")
WORK = tempfile.mkdtemp(prefix="kliv-access-")
started = time.monotonic()
events = []


def fail(message):
    print(f"kliv access e2e: {message}", file=sys.stderr)
    sys.exit(1)


def role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return None


def name_of(node):
    try:
        return node.name
    except Exception:
        return None


def listener(event):
    events.append((event.type, role_of(event.source), name_of(event.source), event.detail1))


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_until(predicate, what, timeout=15):
    end = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        try:
            if predicate():
                return
        except Exception:
            pass
        time.sleep(0.02)
    fail(f"timed out waiting for {what}; events since: {events[-12:]}")


def saw(since, kind, role=None, name=None):
    for event_type, event_role, event_name, detail in events[since:]:
        if not event_type.startswith(kind):
            continue
        if kind.startswith("object:state-changed") and detail != 1:
            continue
        if role is not None and event_role != role:
            continue
        if name is not None and event_name != name:
            continue
        return True
    return False


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and name_of(app) == "kliv":
            return app
    return None


def find(node, role, name=None):
    if role_of(node) == role and (name is None or name_of(node) == name):
        return node
    for child in node:
        if child is None:
            continue
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def children(node, role):
    return [child for child in node if child is not None and role_of(child) == role]


def has_state(node, state):
    return node.getState().contains(state)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def start(datafile):
    system = os.path.join(WORK, "system.ini")
    with open(system, "w") as f:
        f.write("[PM_ControlPanel]\nLogoDisplayTime=0\n")
    # Nothing of the user's: no window state, history or cache from earlier runs.
    env = dict(os.environ, PM_DISPLAY="sdl", PM_SYSTEM_INI=system, PM_USER_INI=os.path.join(WORK, "user.ini"),
               XDG_CONFIG_HOME=os.path.join(WORK, "config"), XDG_STATE_HOME=os.path.join(WORK, "state"),
               XDG_CACHE_HOME=os.environ.get("XDG_CACHE_HOME", os.path.join(WORK, "cache")))
    process = subprocess.Popen([os.path.join(BIN, "kliv"), datafile], env=env)
    wait_until(lambda: application() is not None, "the application kliv on the accessibility bus")
    return process


def stop(process):
    key("alt+F4")
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("kliv did not end on Alt+F4")
    if process.returncode != 0:
        fail(f"kliv ended with status {process.returncode}")


def selected_tab(tabs):
    for tab in tabs:
        if has_state(tab, pyatspi.STATE_SELECTED):
            return tab
    return None


def entries_of(tab):
    found = find(tab, "list")
    return [] if found is None else [name_of(item) for item in children(found, "list item")]


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def screen_picture():
    """What the X server shows, as a function from a screen point to its (red, green, blue)."""
    data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
    header = struct.unpack(">25I", data[:100])
    header_size, width, byte_order, bytes_per_line, masks, colours = (header[0], header[4], header[7], header[12],
                                                                     header[14:17], header[19])
    pels = data[header_size + 12 * colours:]
    step = bytes_per_line // width
    if step != 4:
        fail(f"the screen picture has {step} bytes a pel")
    form = "<I" if byte_order == 0 else ">I"

    def pel(x, y):
        (value,) = struct.unpack_from(form, pels, y * bytes_per_line + x * step)
        return tuple((value & mask) >> ((mask & -mask).bit_length() - 1) for mask in masks)
    return pel


def where_on_screen(process, frame, entries):
    """The frame lies where its host window is, and an entry where its text is drawn: the screen's own places,
    below the window manager's panel, not the program's desktop turned upside down."""
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)], capture_output=True,
                             text=True).stdout.split()
    places = []
    for window in windows:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True, capture_output=True,
                               text=True).stdout
        geometry = dict(line.split("=", 1) for line in shell.split())
        places.append(tuple(int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
    if extents(frame) not in places:
        fail(f"the frame's extents {extents(frame)} are not where its window is: {places}")
    picture = screen_picture()
    items = [item for item in children(entries, "list item") if not has_state(item, pyatspi.STATE_FOCUSED)][:2]
    if not items:
        fail("no entry to find on the screen")
    for item in items:
        x, y, width, height = extents(item)
        # The description, in the list's blue, is drawn across the middle of the entry's row.
        rows = [row for row in range(y, y + height) for column in range(x + width // 4, x + 3 * width // 4)
                if (lambda red, green, blue: blue >= 160 and red <= 96 and green <= 96)(*picture(column, row))]
        middle = (min(rows) + max(rows)) / 2 - y if rows else None
        if middle is None or abs(middle - (height - 1) / 2) > height / 12:
            fail(f"the entry {name_of(item)!r} at {(x, y, width, height)} has its text "
                 f"{'nowhere' if middle is None else f'{middle:.0f} rows down'} in it")


def bundled_notebook():
    datafile = os.path.join(BIN, "KLIV.DAT")
    model = json.loads(subprocess.run([os.path.join(BIN, "kvc"), "dump", datafile], check=True,
                                      capture_output=True, text=True).stdout)
    process = start(datafile)
    title = model["settings"]["WindowTitle"]
    wait_until(lambda: find(application(), "frame", title) is not None, f"the frame '{title}'")
    # The window the program starts with is announced, even though it came before the bridge was heard.
    wait_until(lambda: saw(0, "window:activate", "frame", title), f"the frame '{title}' announced as activated")
    book = find(find(application(), "frame", title), "page tab list")
    if book is None:
        fail("no page tab list in the notebook")
    tabs = children(book, "page tab")
    where_on_screen(process, find(application(), "frame", title), find(tabs[0], "list"))
    wanted = [page["button"] for page in model["pages"]]
    if [name_of(tab) for tab in tabs] != wanted:
        fail(f"page tabs {[name_of(tab) for tab in tabs]}, wanted {wanted}")
    for number, page in enumerate(model["pages"]):
        if number > 0:
            mark = len(events)
            key("ctrl+Next")
            wait_until(lambda: saw(mark, "object:selection-changed", "page tab list"),
                       f"the selection event of Ctrl+PgDn to page {number + 1}")
            wait_until(lambda: selected_tab(tabs) is tabs[number] or name_of(selected_tab(tabs)) == page["button"],
                       f"page tab '{page['button']}' selected")
        descriptions = [" ".join(item["desc"].split()) for item in page["items"]]
        wait_until(lambda: entries_of(tabs[number]) == descriptions,
                   f"the entries of page '{page['button']}' as list items named by their descriptions "
                   f"(found {entries_of(tabs[number])})")
    stop(process)
    return sum(len(page["items"]) for page in model["pages"]), len(model["pages"])


def x_keycode(keysym):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        fail("cannot open the X display to look up a key code")
    code = x.XKeysymToKeycode(display, keysym)
    x.XCloseDisplay(display)
    return code


def own_keys():
    """A screen reader's own commands: every key reaches its keystroke listener first, named as the X server
    names it, and a key it takes (the letter m would find "Missing program", Down move to it) goes no further."""
    heard = []

    def on_key(event):
        pressed = event.type == pyatspi.KEY_PRESSED_EVENT
        heard.append(("press" if pressed else "release", event.id, event.hw_code, event.event_string))
        return event.event_string in ("m", "Down")

    kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
    pyatspi.Registry.registerKeystrokeListener(on_key, mask=pyatspi.allModifiers(), kind=kinds)
    # The listener answers from this loop while kliv waits for its word: the keys are sent beside it.
    sender = subprocess.Popen(["xdotool", "key", "Insert", "m", "Down"])
    wait_until(lambda: ("release", 0xff54, x_keycode(0xff54), "Down") in heard, "the release of Down heard")
    sender.wait()
    pyatspi.Registry.deregisterKeystrokeListener(on_key, mask=pyatspi.allModifiers(), kind=kinds)
    wanted = [(kind, keysym, x_keycode(keysym), name) for keysym, name in
              ((0xff63, "Insert"), (0x6d, "m"), (0xff54, "Down")) for kind in ("press", "release")]
    if heard != wanted:
        fail(f"the keystroke listener heard {heard}, wanted {wanted}")
    # End moves the focus to the last entry, after the keys before it are handled: had Down reached the list,
    # the focus would be there already; had m, a find would show its match in a list of its own instead.
    mark = len(events)
    key("End")
    wait_until(lambda: saw(mark, "object:state-changed:focused", "list item", "Missing program"),
               "End moving the focus to the last entry")
    recorder = find(application(), "list item", "Recorder")
    if recorder is None or not has_state(recorder, pyatspi.STATE_SHOWING):
        fail("a key the keystroke listener took reached kliv: the page's entries are not shown")
    key("Home")
    wait_until(lambda: has_state(find(application(), "list item", "Recorder"), pyatspi.STATE_FOCUSED),
               "the focus back on the first entry")


def small_notebook():
    marker = os.path.join(WORK, "marker")
    recorder = os.path.join(WORK, "record.sh")
    with open(recorder, "w") as f:
        f.write('#!/bin/sh\necho "$*" > "$1"\n')
    os.chmod(recorder, 0o755)
    datafile = os.path.join(WORK, "A.DAT")
    with open(datafile, "w") as f:
        f.write(f'''TITLE = "Access"
FONT = "8.Helv.ISO.Bold"
FONTSMALL = "8.Helv.ISO"
FONTLARGE = "18.Helv.ISO.Bold"
WIDTH = 60
HEIGHT = 65
PAGE "First" "Entries" "status one" "One"
ITEM "{recorder}" "{marker} started" "" "Recorder" "{WORK}"
ITEM "/nonexistent/program" "" "" "Missing program" "{WORK}"
PAGE "Second" "Second page" "status two" "Two"
ITEM "/nonexistent/three" "" "" "Entry three" "{WORK}"
''')
    process = start(datafile)
    wait_until(lambda: find(application(), "list item", "Recorder") is not None, "the entry Recorder")
    wait_until(lambda: has_state(find(application(), "list item", "Recorder"), pyatspi.STATE_FOCUSED),
               "the focus on the first entry")
    own_keys()
    steps = [
        (["Down"], [("object:selection-changed", "list", None),
                    ("object:state-changed:focused", "list item", "Missing program")]),
        (["Up"], [("object:selection-changed", "list", None),
                  ("object:state-changed:focused", "list item", "Recorder")]),
        (["Tab"], [("object:state-changed:focused", "page tab", "One")]),
        (["Down"], [("object:state-changed:focused", "page tab", "Two")]),
        (["Return"], [("object:selection-changed", "page tab list", None),
                      ("object:state-changed:selected", "page tab", "Two")]),
        (["ctrl+Prior"], [("object:selection-changed", "page tab list", None),
                          ("object:state-changed:selected", "page tab", "One")]),
    ]
    for keys, wanted in steps:
        mark = len(events)
        key(*keys)
        for kind, role, name in wanted:
            wait_until(lambda: saw(mark, kind, role, name), f"{kind} of {role} '{name}' after {' '.join(keys)}")

    # The page buttons the notebook draws turn the page as their clicks do; on the first page the one back is dimmed.
    for button, wanted in (("Next page", "Two"), ("Previous page", "One")):
        mark = len(events)
        if not find(application(), "push button", button).queryAction().doAction(0):
            fail(f"the page button '{button}' did nothing")
        wait_until(lambda: saw(mark, "object:state-changed:selected", "page tab", wanted),
                   f"page tab '{wanted}' selected by the page button '{button}'")
    wait_until(lambda: not has_state(find(application(), "push button", "Previous page"), pyatspi.STATE_ENABLED),
               "the page button 'Previous page' dimmed on the first page")

    # An entry's action starts its program as Enter would.
    recorder_item = find(application(), "list item", "Recorder")
    action = recorder_item.queryAction()
    if action.nActions < 1 or not action.doAction(0):
        fail("the entry has no action that starts it")
    wait_until(lambda: os.path.exists(marker) and open(marker).read().strip() == f"{marker} started",
               "the marker program started by the entry's action")

    # A missing program: the failure box is an alert that says which.
    mark = len(events)
    find(application(), "list item", "Missing program").queryAction().doAction(0)
    wait_until(lambda: saw(mark, "window:activate", "alert"), "the failure box activated")
    alert = find(application(), "alert")
    said = name_of(alert) + ": " + alert.description
    if "/nonexistent/program" not in said:
        fail(f"the alert says {said!r}")
    if find(alert, "push button") is None:
        fail("the alert has no button")
    key("Return")
    wait_until(lambda: find(application(), "alert") is None, "the failure box answered by Enter")

    # F1 and Esc, minimise and restore: the focus goes, and comes back where it was.
    def focus():
        for node in walk(application()):
            if has_state(node, pyatspi.STATE_FOCUSED):
                return role_of(node), name_of(node)
        return None
    before = focus()
    key("F1")
    wait_until(lambda: focus() is not None and focus()[0] == "document text", "the help text focused after F1")
    if not find(application(), "document text").queryText().characterCount:
        fail("the help document has no text")
    key("Escape")
    wait_until(lambda: focus() == before, f"the focus back on {before} after Esc")
    frame = find(application(), "frame", "Access")
    key("alt+space")
    wait_until(lambda: focus() is not None and focus()[0] == "menu item", "the system menu's first item focused")
    if find(application(), "menu", "System menu") is None:
        menus = [name_of(node) for node in walk(application()) if role_of(node) == "menu"]
        fail(f"the open system menu is not a menu named 'System menu': {menus}")
    key("n")
    wait_until(lambda: has_state(frame, pyatspi.STATE_ICONIFIED), "the frame minimised by its system menu")
    for window in subprocess.run(["xdotool", "search", "--pid", str(process.pid)], capture_output=True,
                                 text=True).stdout.split():
        subprocess.run(["xdotool", "windowactivate", window], stderr=subprocess.DEVNULL)
    wait_until(lambda: not has_state(frame, pyatspi.STATE_ICONIFIED), "the frame restored by the window manager")
    wait_until(lambda: focus() == before, f"the focus back on {before} after the restore")
    stop(process)
    return said


def main():
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("needs a session bus: run it through kliv_access_e2e.sh")
    pyatspi.Registry.registerEventListener(
        listener, "object:selection-changed", "object:state-changed:focused", "object:state-changed:selected",
        "object:active-descendant-changed", "window:activate")
    entries, pages = bundled_notebook()
    alert = small_notebook()
    print(f"kliv access e2e: passed: {pages} pages and {entries} entries of the bundled notebook found by role and "
          f"name; keys, actions and the alert ({alert!r}) as a screen reader meets them; "
          f"{time.monotonic() - started:.1f} s")


main()
