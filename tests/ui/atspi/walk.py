#!/usr/bin/python3
"""Walks the accessibility tree of one window of one application over AT-SPI and prints a line per object:
depth, role, name, description, then "showing"/"-", "focusable"/"-". What does not show is read further only with
--all. Usage: walk.py APPLICATION WINDOW-TITLE-PART [--all]"""
import sys
import pyatspi


def flat(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def walk(node, depth, out, everything):
    try:
        states = node.getState()
        showing = states.contains(pyatspi.STATE_SHOWING)
        focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        out.append("\t".join([str(depth), node.getRoleName(), flat(node.name), flat(node.description),
                              "showing" if showing else "-", "focusable" if focusable else "-"]))
        # What is not shown is not read further (a hidden panel's controls).
        if not showing and depth > 0 and not everything:
            return
        for i in range(min(node.childCount, 400)):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1, out, everything)
    except Exception as e:  # an object gone while it was read
        out.append("%d\terror\t%s\t\t-\t-" % (depth, flat(str(e))))


def main():
    app_name, title = sys.argv[1], sys.argv[2]
    everything = "--all" in sys.argv[3:]
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != app_name:
            continue
        windows = [w for w in app if w is not None]
        exact = [w for w in windows if (w.name or "") == title]
        for window in exact or windows:
            if title in (window.name or ""):
                out = []
                walk(window, 0, out, everything)
                print("\n".join(out))
                return 0
        print("no window %r among %r" % (title, [w.name for w in app if w is not None]), file=sys.stderr)
        return 2
    print("no application %r among %r" % (app_name, [a.name for a in desktop if a is not None]), file=sys.stderr)
    return 3


sys.exit(main())
