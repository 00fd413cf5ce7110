#!/usr/bin/env python3
"""Reads the real window through AT-SPI, as a screen reader on a Linux desktop does.

accessibility_test.py PROGRAM RECORDING LEVEL TIME POINTS

Starts PROGRAM (the window), finds it in the accessibility tree and checks the role and the name
of each control; then types RECORDING into the edit box and presses ANALYZE, both through
AT-SPI, and checks that the three result labels are read out as the lines LEVEL, TIME and
POINTS. Then the same run under a level name that holds a line feed, a carriage return, a tab
and a right-to-left override: its Level line is read with escapes and stays one line above the
others, which read as before. Needs a display and a session bus with the accessibility bus
(xvfb-run -a dbus-run-session -- ...); exits 77 (skipped) when AT-SPI's Python bindings are
missing.
"""

import os
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"skipped: AT-SPI's Python bindings are missing ({error}); "
          "install python3-gi and gir1.2-atspi-2.0", file=sys.stderr)
    sys.exit(77)

CAPTION = "ZelvanCup 4 Event 8 Points Calculator"
# The 12 bytes of the level name's field, at offset 20 of a recording, and its Level line.
ODD_LEVEL = b"\xe2\x80\xaeA\nB\rC\tD.L"
ODD_LEVEL_LINE = "Level: \\xE2\\x80\\xAEA\\x0AB\\x0DC\\x09D.L"
WRONG_LEVEL_LINE = "Points: ERROR: WRONG LEVEL! NO POINTS!"
# The machine may be busy: a slow start is not a fault, one that never comes is.
DEADLINE_SECONDS = 120


def wait_for(what, probe, process):
    """The first true value of probe(), or a failure after the deadline or once process ends."""
    end = time.monotonic() + DEADLINE_SECONDS
    while True:
        if process.poll() is not None:
            sys.exit(f"FAIL: the window ended (status {process.returncode}) before {what}")
        try:
            value = probe()
        except GLib.Error:
            value = None  # the tree changes under the reader: ask again
        if value:
            return value
        if time.monotonic() > end:
            sys.exit(f"FAIL: {what} within {DEADLINE_SECONDS} s")
        time.sleep(0.2)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main_window(app):
    for window in children(app):
        if window.get_name() == CAPTION:
            return window
    return None


def controls(window):
    """Each control of the window as (role, name), in the order the window holds them."""
    return [(child.get_role(), child.get_name()) for child in children(window)]


def control(window, role, name):
    for child in children(window):
        if child.get_role() == role and child.get_name() == name:
            return child
    sys.exit(f"FAIL: no {role.value_nick} named {name!r}; the window holds {controls(window)}")


def expect_controls(window, lines):
    label, entry, button = Atspi.Role.LABEL, Atspi.Role.TEXT, Atspi.Role.PUSH_BUTTON
    # The edit box has no text of its own to be known by (its text is its value): it is read
    # by the label that names it.
    expected = [
        (label, "Upload a rec file"),
        (label, lines[0]),
        (label, lines[1]),
        (label, lines[2]),
        (entry, "Upload a rec file"),
        (button, "Select..."),
        (button, "ANALYZE"),
    ]
    found = controls(window)
    if found != expected:
        sys.exit(f"FAIL: the window reads as\n  {found}\nexpected\n  {expected}")


def with_level(recording, level, folder):
    """A copy of the recording in folder whose header names another level."""
    with open(recording, "rb") as source:
        data = bytearray(source.read())
    data[20:32] = level
    path = os.path.join(folder, "renamed.rec")
    with open(path, "wb") as copy:
        copy.write(data)
    return path


def analyse(window, window_process, recording, lines):
    """Types recording into the edit box, presses ANALYZE and waits for the lines."""
    edit = control(window, Atspi.Role.TEXT, "Upload a rec file")
    if not Atspi.EditableText.set_text_contents(edit, recording):
        sys.exit("FAIL: the edit box does not take text through AT-SPI")
    analyze = control(window, Atspi.Role.PUSH_BUTTON, "ANALYZE")
    if not Atspi.Action.do_action(analyze, 0):
        sys.exit("FAIL: ANALYZE cannot be pressed through AT-SPI")
    wait_for("the result lines", lambda: controls(window)[1:4] == [
        (Atspi.Role.LABEL, line) for line in lines], window_process)
    expect_controls(window, lines)
    if Atspi.Text.get_text(edit, 0, Atspi.Text.get_character_count(edit)) != recording:
        sys.exit("FAIL: the edit box's text is not the path typed into it")


def expect_one_line_above_the_others(window):
    """The Level label is as tall as the Time label and ends above it."""
    level, time_label = (Atspi.Component.get_extents(children(window)[i], Atspi.CoordType.WINDOW)
                         for i in (1, 2))
    if level.height != time_label.height or level.y + level.height > time_label.y:
        sys.exit(f"FAIL: the Level line takes {level.height} pixels from {level.y} down, the "
                 f"Time line {time_label.height} from {time_label.y}")


def main():
    program, recording, level, time_line, points = sys.argv[1:6]
    Atspi.init()
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window_process = subprocess.Popen([program], env=environment)
    try:
        app = wait_for("the window in the accessibility tree",
                       lambda: application_of(window_process.pid), window_process)
        window = wait_for(f"a window named {CAPTION!r}", lambda: main_window(app), window_process)
        wait_for("the controls", lambda: len(children(window)) >= 7, window_process)
        expect_controls(window, ["Level:", "Time:", "Points:"])

        analyse(window, window_process, recording, [level, time_line, points])
        expect_one_line_above_the_others(window)
        with tempfile.TemporaryDirectory() as folder:
            renamed = with_level(recording, ODD_LEVEL, folder)
            analyse(window, window_process, renamed, [ODD_LEVEL_LINE, time_line, WRONG_LEVEL_LINE])
            expect_one_line_above_the_others(window)
    finally:
        window_process.terminate()
        window_process.wait()
    print("the window reads as designed, before and after an analysis, and keeps a level name "
          "with controls on one line")


if __name__ == "__main__":
    main()
