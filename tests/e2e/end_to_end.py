#!/usr/bin/python3
"""The built program under a real X server, driven like a user and read like
a screen reader.

Starts Xvfb and openbox on a free display, runs the program in a German
locale, types with xdotool, reads the window over AT-SPI, and ends it with
Alt+F4. Then starts the Orca screen reader and checks that it speaks each
verdict and the error box. Run it under its own session bus:
    dbus-run-session -- /usr/bin/python3 end_to_end.py PROGRAM
Waits on conditions with deadlines, never on fixed sleeps, and stops every
process it started.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

import story
from accessibility import BoxTextInsertions, check_box_structure, find
from compare_window import close_with_alt_f4, main_window, start, type_numbers
from expected_texts import RESULT, SMALLER, TITLE, in_box, not_a_number
from xsession import (Failure, Session, active_window, key, run, scaled, type_text, wait_for,
                      windows_named)

ORCA = "/usr/bin/orca"
ORCA_STARTS = scaled(60)  # its first start reads every application on the bus
# Orca drops an event of the same type from the same program that comes
# within 0.1 s of the last one as a flood (its event manager's spam filter,
# which logs "Ignoring object:announcement due to multiple instances in short
# time"). Not scaled: it is Orca's, not a deadline.
ORCA_FLOOD_WINDOW = 0.1


def end_with_exit_code_zero(process):
    wait_for("the program to end", lambda: process.poll() is not None)
    code = process.returncode
    if code != 0:
        raise Failure(f"exit code {code}")


def check_compare_and_error(session, program):
    insertions = BoxTextInsertions()
    process, window, application = start(session, program, locale="de_DE.UTF-8", application_name=TITLE)
    title = run(["xdotool", "getwindowname", window]).strip()
    if title != TITLE:
        raise Failure(f"window title {title!r}")

    frame = application.getChildAtIndex(0) if application.childCount else None
    if frame is None or frame.getRole() != pyatspi.ROLE_FRAME or frame.name != TITLE:
        raise Failure(f"the window to a screen reader: {frame and frame.getRoleName()!r} {frame and frame.name!r}")
    # A label; a notification where Qt has no announcements (before 6.8),
    # which Orca speaks as it is shown: the build says which.
    role = {"label": pyatspi.ROLE_LABEL, "notification": pyatspi.ROLE_NOTIFICATION}[
        os.environ["COMPARE_EXPECTED_RESULT_ROLE"]]
    panel = wait_for("the result line", lambda: find(application, lambda a: a.name == RESULT))
    if panel.getRole() != role:
        raise Failure(f"the result line's role: {panel.getRoleName()!r}, expected {os.environ['COMPARE_EXPECTED_RESULT_ROLE']}")

    def check_box(box, message, typed):
        check_box_structure(message, message.name)
        # The message as it was inserted is the text as typed, as its name
        # says, not the form it is drawn in.
        inserted = insertions.wait_for_more()
        if inserted[-1:] != [message.name]:
            raise Failure(f"the box's text-changed:insert events carry {[text[:80] for text in inserted]!r}")

    story.tell(process, window, application, ",", check_box=check_box)
    insertions.stop()


def autolaunched_buses():
    """The user's session buses that dbus-launch started: the only ones that
    fork away (a test's own, and the accessibility bus, run with --nofork)."""
    buses = set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                words = file.read().split(b"\0")
            owner = os.stat(f"/proc/{pid}").st_uid
        except OSError:
            continue  # ended meanwhile
        if owner == os.getuid() and os.path.basename(words[0]) == b"dbus-daemon" and b"--fork" in words:
            buses.add(pid)
    return buses


def check_no_bus_of_its_own(session, program):
    """Started with no session bus to talk to, and a home folder it cannot
    write, the program opens its window without starting a bus of its own
    (which would outlive it, and make it wait for dbus-launch)."""
    with tempfile.TemporaryDirectory() as folder:
        home, runtime = os.path.join(folder, "home"), os.path.join(folder, "runtime")
        os.mkdir(home, 0o500)
        os.mkdir(runtime, 0o700)
        env = {name: value for name, value in os.environ.items() if name != "DBUS_SESSION_BUS_ADDRESS"}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        before = autolaunched_buses()
        process = session.start([program], env=env)
        window = main_window()
        started = autolaunched_buses() - before
        close_with_alt_f4(process, window)
        if started:
            raise Failure(f"the program started a session bus of its own: dbus-daemon {sorted(started)}")


def check_title_from_file_name(session, program):
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "MY.TOOL.EXE")
        shutil.copy2(program, copy)
        process, window, application = start(session, copy, locale="de_DE.UTF-8", application_name="My")
        type_text("x")
        key("Return")
        wait_for("an error box titled My", lambda: windows_named("My"))
        key("Return")
        wait_for("the error box to close", lambda: not windows_named("My"))
        wait_for("the window to be active again", lambda: active_window() == window)
        key("Tab", "Tab", "Tab")  # Number 2, Compare, Close
        key("Return")
        end_with_exit_code_zero(process)


class ScreenReader:
    """Orca in the test's own session, speaking into its debug log only: no
    sound device and no speech server (autospawn off in a private HOME)."""

    def __init__(self, session, folder):
        home = os.path.join(folder, "home")
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"))
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write("DisableAutoSpawn\n")
        self.log = os.path.join(folder, "orca.log")
        # Orca opens its log block-buffered; open it line-buffered instead so
        # that every spoken line can be waited for as it comes.
        launcher = (
            "import builtins, runpy, sys\n"
            "real_open = builtins.open\n"
            f"def line_buffered(file, mode='r', *args, **kwargs):\n"
            f"    if file == {self.log!r}:\n"
            "        return real_open(file, mode, buffering=1)\n"
            "    return real_open(file, mode, *args, **kwargs)\n"
            "builtins.open = line_buffered\n"
            f"sys.argv = ['orca', '--debug-file', {self.log!r}]\n"
            f"runpy.run_path({ORCA!r}, run_name='__main__')\n")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        self.output = open(os.path.join(folder, "orca.out"), "w")
        session.start(["/usr/bin/python3", "-c", launcher], env=env, stdout=self.output, stderr=subprocess.STDOUT)
        try:
            wait_for("Orca to start", lambda: "Screen reader on." in self.spoken(), ORCA_STARTS)
        except Failure:
            self.output.flush()
            with open(os.path.join(folder, "orca.out"), encoding="utf-8", errors="replace") as output:
                print(output.read()[-3000:])
            if os.path.exists(self.log):
                with open(self.log, encoding="utf-8", errors="replace") as log:
                    print(log.read()[-3000:])
            raise

    def spoken(self):
        """Everything Orca has said so far, one utterance a line."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as log:
            text = log.read()
        # One entry a line, or (Orca 51) an entry over several, each further
        # line indented: SPEECH OUTPUT: 'text' {voice settings}, with or
        # without a time in front.
        entries = re.sub(r"\n[ \t]+", " ", text).splitlines()
        spoken = (re.search(r"SPEECH OUTPUT:\s*'(.*)'\s*(?:\{.*\})?\s*$", entry) for entry in entries)
        return [match.group(1) for match in spoken if match]

    def check_said(self, text, times):
        said = [line for line in self.spoken() if text in line]
        if len(said) != times:
            raise Failure(f"Orca said {text!r} {len(said)} times, not {times}: {said}")

    def wait_to_say(self, text, times=1):
        try:
            said = wait_for(f"Orca to say {text!r} {times} time(s)",
                            lambda: [line for line in self.spoken() if text in line][times - 1:])
        except Failure as failure:
            raise Failure(f"{failure}; Orca said {self.spoken()}; of the announcements its log has:\n"
                          + "\n".join(self.log_lines("announcement")[-20:])) from None
        self.heard_at = time.monotonic()
        print("Orca said:", said[-1])

    def wait_past_flood_window(self):
        """Until Orca would take the next announcement as a new one, as it
        does for a user, who hears a verdict before pressing again: the
        test, pressing at once, would be faster than any user."""
        wait_for("Orca's flood window to pass", lambda: time.monotonic() - self.heard_at > ORCA_FLOOD_WINDOW)

    def log_lines(self, word):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [line.strip()[:400] for line in log if word in line]


def check_spoken_verdict(session, program):
    with tempfile.TemporaryDirectory() as folder:
        reader = ScreenReader(session, folder)
        process, window, _ = start(session, program, locale="de_DE.UTF-8", application_name=TITLE)
        type_numbers("3", "5")
        reader.wait_to_say(SMALLER)
        # The same verdict again is spoken again, with the focus still in the box.
        reader.wait_past_flood_window()
        key("Return")
        reader.wait_to_say(SMALLER, times=2)
        reader.wait_past_flood_window()
        type_text("x")
        key("Return")
        reader.wait_to_say(in_box(not_a_number("5x")))
        key("Return")
        wait_for("the window to be active again", lambda: active_window() == window)
        close_with_alt_f4(process, window)
        # Nothing said twice: each verdict once a press, the message once.
        reader.check_said(SMALLER, 2)
        reader.check_said(in_box(not_a_number("5x")), 1)


class EndToEnd(unittest.TestCase):
    """One X session for all; each test starts the program on its own."""
    program = None

    @classmethod
    def setUpClass(cls):
        cls.session = cls.enterClassContext(Session())
        cls.session.start_x()

    def setUp(self):
        self.enterContext(self.session.one_test())

    def test_compare_and_error(self):
        check_compare_and_error(self.session, self.program)

    def test_no_bus_of_its_own(self):
        check_no_bus_of_its_own(self.session, self.program)

    def test_title_from_file_name(self):
        check_title_from_file_name(self.session, self.program)

    def test_spoken_verdict(self):
        if not os.path.exists(ORCA):
            self.skipTest(f"{ORCA} is not installed")
        check_spoken_verdict(self.session, self.program)


if __name__ == "__main__":
    EndToEnd.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
