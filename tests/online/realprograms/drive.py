#!/usr/bin/python3
"""Works one running copy of the game over AT-SPI as a person would: a menu item, a button of a window, a text
field. The copy is named by its process id; a window by a part of its title. Each command waits up to SECONDS for
what it needs and, when that does not come, prints every window of the copy and what it holds, and fails.
  drive.py PID SECONDS menu MENU ITEM
  drive.py PID SECONDS press TITLE-PART BUTTON
  drive.py PID SECONDS type TITLE-PART FIELD TEXT     (FIELD: the field's name, or "#n" the n-th text field;
                                                       the text goes in, then a key is pressed and let go there)
  drive.py PID SECONDS autopilot                       (Online > AutoPilot until it plays; a question the table
                                                       asks before answered as with "answer")
  drive.py PID SECONDS answer                          (a box the table shows now answered as the AutoPilot's
                                                       player would: "No" to the up-card, else its "OK")
  drive.py PID SECONDS windows                         (the titles of the copy's windows, one a line)
  drive.py PID SECONDS read TITLE-PART                 (every name and text the window shows, one a line)
  drive.py PID SECONDS report                          (every window and what each box shows, on the error stream)
  drive.py PID SECONDS watch                           (the scoresheet's reading each time it changes, one a line,
                                                       until SECONDS pass or the copy is gone)"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

# A press whose handler opens a modal box answers only once the box has closed: the call is left waiting.
Atspi.set_timeout(2000, 2000)


def flat(text):
    return (text or "").replace("\t", " ").replace("\n", " | ")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def windows(pid):
    app = application(pid)
    if app is None:
        return []
    out = []
    for i in range(app.childCount):
        try:
            w = app.getChildAtIndex(i)
            if w is not None:
                out.append(w)
        except Exception:
            pass
    return out


def window(pid, title):
    for w in windows(pid):
        try:
            if title in (w.name or "") and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        except Exception:
            pass
    return None


def boxes(pid):
    out = []
    for w in windows(pid):
        try:
            if w.getRoleName() != "frame" and w.getState().contains(pyatspi.STATE_SHOWING):
                out.append(w.name)
        except Exception:
            pass
    return out


def descendants(node, depth=0):
    if depth > 30:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 400)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def lines(node):
    out = []
    for d in descendants(node):
        try:
            role = d.getRoleName()
            shown = d.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            continue
        if not shown:
            continue
        name, text = flat(d.name), flat(text_of(d))
        if name or text:
            out.append("%s\t%s\t%s" % (role, name, text if text != name else ""))
    return out


def report(pid, why):
    print(why, file=sys.stderr)
    for w in windows(pid):
        try:
            print("window %r (%s)" % (w.name, "showing" if w.getState().contains(pyatspi.STATE_SHOWING) else "hidden"),
                  file=sys.stderr)
            if w.getState().contains(pyatspi.STATE_SHOWING) and w.getRoleName() != "frame":
                for line in lines(w):
                    print("  " + line, file=sys.stderr)
        except Exception as e:
            print("window gone: %s" % e, file=sys.stderr)
    return 1


def act(node):
    try:
        node.queryAction().doAction(0)
    except Exception as e:  # a modal box opened by the press keeps the answer back
        if "Timeout" not in str(e) and "timeout" not in str(e) and "NoReply" not in str(e):
            raise


def until(seconds, find):
    end = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None or time.monotonic() > end:
            return found
        time.sleep(0.05)


def find_named(w, name, roles):
    for d in descendants(w):
        try:
            if d.name == name and d.getRoleName() in roles and d.getState().contains(pyatspi.STATE_ENABLED):
                if d.getState().contains(pyatspi.STATE_SHOWING):
                    return d
        except Exception:
            pass
    return None


def menu(pid, seconds, top, item):
    def top_item():
        frame = window(pid, "Rev Orari by")
        if frame is None:
            return None
        for d in descendants(frame):
            try:
                if d.getRoleName() == "menu bar":
                    for m in descendants(d):
                        if m.getRoleName() == "menu item" and m.name == top:
                            return m
            except Exception:
                pass
        return None

    # The menu opens first, as a person opens it; its items then say whether they are enabled. While a box of the
    # copy shows, its menus cannot be reached.
    end = time.monotonic() + seconds
    while True:
        if boxes(pid):
            if time.monotonic() > end:
                return report(pid, "a box holds the menus: %s" % boxes(pid))
            time.sleep(0.05)
            continue
        m = until(max(0.1, end - time.monotonic()), top_item)
        if m is None:
            return report(pid, "no menu %s" % top)
        act(m)
        found = until(1.0, lambda: find_named(m, item, ("menu item", "check menu item")))
        if found is not None:
            act(found)
            return 0
        if time.monotonic() > end:
            return report(pid, "no enabled menu item %s > %s" % (top, item))


def press(pid, seconds, title, button):
    def find():
        w = window(pid, title)
        return find_named(w, button, ("push button", "toggle button")) if w is not None else None

    found = until(seconds, find)
    if found is None:
        return report(pid, "no button %r in a window %r" % (button, title))
    act(found)
    return 0


def type_text(pid, seconds, title, field, text):
    def find():
        w = window(pid, title)
        if w is None:
            return None
        fields = []
        for d in descendants(w):
            try:
                if d.getRoleName() in ("text", "entry", "password text") and d.getState().contains(pyatspi.STATE_SHOWING):
                    fields.append(d)
            except Exception:
                pass
        if field.startswith("#"):
            n = int(field[1:])
            return fields[n] if n < len(fields) else None
        for f in fields:
            if f.name == field:
                return f
        return None

    # A copy slow to answer (a loaded machine) is asked again until the text is in.
    def filled():
        f = find()
        if f is None:
            return None
        try:
            f.queryEditableText().setTextContents(text)
            return f if text_of(f) == text else None
        except Exception:
            return None

    found = until(seconds, filled)
    if found is None:
        return report(pid, "no text field %r holding %r in a window %r" % (field, text, title))
    # The window reacts to the keys let go in the field: End, pressed and let go there through the X server.
    def focus():
        try:
            found.queryComponent().grabFocus()
        except Exception:
            pass

    focus()
    ids = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", title],
                         capture_output=True, text=True).stdout.split()
    for wid in ids:
        name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()
        if title in name:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=seconds)
            focus()
            subprocess.run(["xdotool", "key", "End"], check=False, timeout=seconds)
            return 0
    return report(pid, "no X window %r (%s)" % (title, ids))


def menu_item_named(pid, top, name):
    frame = window(pid, "Rev Orari by")
    if frame is None:
        return None
    for d in descendants(frame):
        try:
            if d.getRoleName() == "menu item" and d.name == top:
                for m in descendants(d):
                    if m.name == name:
                        return m
        except Exception:
            pass
    return None


def answer_boxes(pid, seconds):
    """The questions the table asks a player between the AutoPilot's turns: the up-card ("No"), a notice ("OK")."""
    for title in boxes(pid):
        if "Want Discard" in title:
            press(pid, seconds, title, "No")
        elif title not in ("", None):
            w = window(pid, title)
            if w is not None and find_named(w, "OK", ("push button",)) is not None:
                press(pid, seconds, title, "OK")


def autopilot(pid, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if menu_item_named(pid, "Online", "AutoPilot Off") is not None:
            return 0
        if boxes(pid):
            answer_boxes(pid, 2)
            time.sleep(0.05)
            continue
        if menu_item_named(pid, "Online", "AutoPilot") is not None:
            menu(pid, 2, "Online", "AutoPilot")
        time.sleep(0.05)
    return report(pid, "the AutoPilot did not start")


def watch(pid, seconds):
    end = time.monotonic() + seconds
    sheet, last = None, None
    while time.monotonic() < end:
        try:
            if sheet is None:
                frame = window(pid, "Rev Orari by")
                if frame is None and application(pid) is None:
                    return 0
                sheet = next((d for d in descendants(frame) if d.name == "Scoresheet"), None) if frame else None
            if sheet is not None:
                sheet.clear_cache()  # the reading as it is now, not as a cache kept it
                reading = sheet.description
                if reading and reading != last:
                    print(flat(reading), flush=True)
                    last = reading
        except Exception:
            sheet = None
        time.sleep(0.05)
    return 0


def main():
    pid, seconds, command = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    args = sys.argv[4:]
    if command == "menu":
        return menu(pid, seconds, args[0], args[1])
    if command == "press":
        return press(pid, seconds, args[0], args[1])
    if command == "type":
        return type_text(pid, seconds, args[0], args[1], args[2])
    if command == "autopilot":
        return autopilot(pid, seconds)
    if command == "windows":
        for w in windows(pid):
            try:
                if w.getState().contains(pyatspi.STATE_SHOWING):
                    print(w.name)
            except Exception:
                pass
        return 0
    if command == "watch":
        return watch(pid, seconds)
    if command == "answer":
        answer_boxes(pid, seconds)
        return 0
    if command == "report":
        report(pid, "the windows of %d:" % pid)
        return 0
    if command == "read":
        w = until(seconds, lambda: window(pid, args[0]))
        if w is None:
            return report(pid, "no window %r" % args[0])
        print("\n".join(lines(w)))
        return 0
    print("unknown command %r" % command, file=sys.stderr)
    return 2


sys.exit(main())
