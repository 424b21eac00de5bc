"""The Compare window as the desktop tests meet it on a display of theirs:
found by its title, typed at, its error box found and closed, and closed
with Alt+F4. Every wait has a deadline.

Each helper drives the display through `desktop`, a module with
windows_named, active_window, activate, key and type_text: xsession (X11,
the default) or wayland."""
import os
import shutil
import subprocess

import xsession
from expected_texts import TITLE
from xsession import DEADLINE, Failure, scaled, wait_for


def start(session, program, locale="C.UTF-8", platform="xcb", desktop=xsession, application_name=None,
          environment=None, stderr=None, activate=False):
    """Starts the program as every desktop test starts it: on the platform
    given (None: the program's own choice), in a locale, at its own scale, with Qt's accessibility on for a
    screen reader, environment added; returns it once its window has the
    focus, with the window and, where application_name is given, its entry
    on the accessibility bus of that name. activate: the window is given the
    focus, as a user clicks a desktop's "is ready" notice, where the desktop
    gives none to a window started without a launcher's token."""
    env = dict(os.environ, LC_ALL=locale, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               **(environment or {}))
    env.pop("QT_SCALE_FACTOR", None)
    env.pop("QT_QPA_PLATFORM", None)
    if platform:
        env["QT_QPA_PLATFORM"] = platform
    process = session.start([program], env=env, stderr=stderr)
    window = main_window(desktop=desktop)
    if activate:
        desktop.activate(window)
    wait_for("the window to have the focus", lambda: desktop.active_window() == window)
    application = None
    if application_name:
        from accessibility import accessible_application  # pyatspi, which the tests under wine do without
        application = wait_for("the program on the accessibility bus",
                               lambda: accessible_application(application_name))
    return process, window, application


def main_window(deadline=DEADLINE, desktop=xsession):
    return wait_for("the Compare window", lambda: desktop.windows_named(TITLE), deadline=deadline)[0]


def type_numbers(first, second, desktop=xsession):
    """The two numbers into the two boxes, from the first, then Return."""
    desktop.type_text(first)
    desktop.key("Tab")
    desktop.type_text(second)
    desktop.key("Return")


def other_windows(window, desktop=xsession):
    """The error box: the program's main window and its error box share a
    title."""
    return [found for found in desktop.windows_named(TITLE) if found != window]


def error_box(window, deadline=DEADLINE, desktop=xsession):
    return wait_for("the error box", lambda: other_windows(window, desktop), deadline=deadline)[0]


def close_error_box(box, desktop=xsession):
    """OK, by Return, as the box's focused button."""
    desktop.key("Return")
    wait_for("the error box to close", lambda: box not in desktop.windows_named(TITLE))


def _read(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read().strip()
    except OSError:  # the thread ended meanwhile
        return "?"


def threads(pid):
    """What each thread of a process is doing: its name, state and the kernel
    function it waits in; enough to tell a hang on exit from a lost key."""
    described = []
    for task in sorted(os.listdir(f"/proc/{pid}/task")):
        folder = f"/proc/{pid}/task/{task}"
        state = _read(f"{folder}/stat").rsplit(")", 1)[-1].split()[:1]
        described.append(f"{_read(folder + '/comm')} {''.join(state)} {_read(folder + '/wchan')}")
    return ", ".join(described)


def stacks(pid):
    """Where each thread of a process is, by gdb where there is one (and the
    test may trace the program): what a hang waits for."""
    if not shutil.which("gdb"):
        return ""
    result = subprocess.run(["gdb", "--batch", "-p", str(pid), "-ex", "thread apply all bt 30"],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=scaled(60))
    frames = [line for line in result.stdout.splitlines() if line.startswith(("#", "Thread"))]
    return "\n" + "\n".join(frames[-120:]) if frames else ""


# The window manager takes Alt+F4 and asks the window to close. Under load
# openbox has been seen (about once in a hundred runs) to leave a press
# unanswered: the window stays on the screen, the program idle in its event
# loop, asked nothing.
WINDOW_MANAGER_ANSWERS = scaled(5.0)


def close_with_alt_f4(process, window, deadline=DEADLINE, desktop=xsession, openbox=True):
    """Alt+F4 on the window must end the program with exit status 0. Under
    openbox, a press it left unanswered (the window still on the screen) is
    made once more, and said; a window that went while the program stayed
    is the program's fault. Wine and sway, which take the key themselves,
    get one press."""
    desktop.activate(window)
    desktop.key("alt+F4")
    if openbox:
        try:
            process.wait(timeout=WINDOW_MANAGER_ANSWERS)
        except subprocess.TimeoutExpired:
            if window in desktop.windows_named(TITLE):
                print(f"Alt+F4 went unanswered for {WINDOW_MANAGER_ANSWERS:.0f} s, the window still there: pressed again")
                desktop.activate(window)
                desktop.key("alt+F4")
    try:
        code = process.wait(timeout=deadline)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end on Alt+F4; its threads: {threads(process.pid)}"
                      f"{stacks(process.pid)}") from None
    if code != 0:
        raise Failure(f"Alt+F4 ended the program with exit status {code}")
