#!/usr/bin/python3
"""The built program under a real X server, driven like a user and read like
a screen reader.

Starts Xvfb and openbox on a free display, runs the program in a German
locale, types with xdotool, reads the window over AT-SPI, and ends it with
Alt+F4. Run it under its own session bus:
    dbus-run-session -- /usr/bin/python3 end_to_end.py PROGRAM
Waits on conditions with deadlines, never on fixed sleeps, and stops every
process it started.
"""
import os
import shutil
import sys
import tempfile

import pyatspi

from xsession import Failure, Session, active_window, key, run, type_text, wait_for, windows_named

SAME = "Number 1 is the same as number 2"


def accessible_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def find(root, predicate):
    """Depth-first search of the accessible tree."""
    if root is None:
        return None
    if predicate(root):
        return root
    for index in range(root.childCount):
        found = find(root.getChildAtIndex(index), predicate)
        if found is not None:
            return found
    return None


def labels_with_text(root, text):
    return find(root, lambda a: a.getRoleName() == "label" and a.name == text)


def start_program(session, program, title):
    env = dict(os.environ, LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_SCALE_FACTOR", None)
    process = session.start([program], env=env)
    window = wait_for("the Compare window", lambda: windows_named("Compare"))[0]
    wait_for("the window to be active", lambda: active_window() == window)
    application = wait_for("the program on the accessibility bus", lambda: accessible_application(title))
    return process, window, application


def end_with_exit_code_zero(process):
    wait_for("the program to end", lambda: process.poll() is not None)
    code = process.returncode
    if code != 0:
        raise Failure(f"exit code {code}")


def check_compare_and_error(session, program):
    process, window, application = start_program(session, program, "compare")
    title = run(["xdotool", "getwindowname", window]).strip()
    if title != "Compare":
        raise Failure(f"window title {title!r}")

    panel = wait_for("the result line", lambda: labels_with_text(application, "Result"))
    type_text("3,5")
    key("Tab")
    type_text("3,50")
    key("Return")
    wait_for("the verdict", lambda: panel.name == SAME)
    print("verdict read over AT-SPI:", panel.name)

    # Back to the first box (keyboard focus selects its text) and a bad text.
    key("shift+Tab")
    type_text("3.5")
    key("Return")
    wait_for("an error box titled compare", lambda: windows_named("compare"))
    expected = "'3.5' ist kein gültiger Gleitkommawert."
    message = wait_for("the error text over AT-SPI", lambda: labels_with_text(application, expected))
    print("error box read over AT-SPI:", message.name)
    key("Return")
    wait_for("the error box to close", lambda: not windows_named("compare"))
    wait_for("the window to be active again", lambda: active_window() == window)
    if panel.name != SAME:
        raise Failure(f"result line changed after an error: {panel.name!r}")

    key("alt+F4")
    end_with_exit_code_zero(process)


def check_title_from_file_name(session, program):
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "MY.TOOL.EXE")
        shutil.copy2(program, copy)
        process, window, application = start_program(session, copy, "My")
        type_text("x")
        key("Return")
        wait_for("an error box titled My", lambda: windows_named("My"))
        key("Return")
        wait_for("the error box to close", lambda: not windows_named("My"))
        wait_for("the window to be active again", lambda: active_window() == window)
        key("Tab", "Tab", "Tab")  # Number 2, Compare, Close
        key("Return")
        end_with_exit_code_zero(process)


def main():
    program = os.path.abspath(sys.argv[1])
    session = Session()
    try:
        session.start_x()
        check_compare_and_error(session, program)
        check_title_from_file_name(session, program)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    finally:
        session.stop()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
