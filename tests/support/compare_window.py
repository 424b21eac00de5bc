"""The Compare window as the desktop tests meet it on a display of theirs:
found by its title, typed at, its error box found and closed, and closed
with Alt+F4. Every wait has a deadline."""
import subprocess

from expected_texts import TITLE
from xsession import DEADLINE, Failure, key, run, type_text, wait_for, windows_named


def main_window(deadline=DEADLINE):
    return wait_for("the Compare window", lambda: windows_named(TITLE), deadline=deadline)[0]


def type_numbers(first, second):
    """The two numbers into the two boxes, from the first, then Return."""
    type_text(first)
    key("Tab")
    type_text(second)
    key("Return")


def other_windows(window):
    """The error box: the program's main window and its error box share a
    title."""
    return [found for found in windows_named(TITLE) if found != window]


def error_box(window, deadline=DEADLINE):
    return wait_for("the error box", lambda: other_windows(window), deadline=deadline)[0]


def close_error_box(box):
    """OK, by Return, as the box's focused button."""
    key("Return")
    wait_for("the error box to close", lambda: box not in windows_named(TITLE))


def close_with_alt_f4(process, window, deadline=DEADLINE):
    """Alt+F4 on the window must end the program with exit status 0."""
    run(["xdotool", "windowactivate", "--sync", window])
    key("alt+F4")
    try:
        code = process.wait(timeout=deadline)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end on Alt+F4") from None
    if code != 0:
        raise Failure(f"Alt+F4 ended the program with exit status {code}")
