#!/usr/bin/python3
"""The built program as a native Wayland client, as Debian's GNOME and
Plasma sessions run it: on sway with a headless output, typed at with
wtype, read over AT-SPI, ended with Alt+F4. Whatever it writes to standard
error must be a Qt message listed below with the reason it is expected.
Run it under its own session bus:
    dbus-run-session -- /usr/bin/python3 wayland_end_to_end.py PROGRAM
Waits on conditions with deadlines, never on fixed sleeps, and stops every
process it started.
"""
import os
import re
import sys
import unittest
import tempfile

import pyatspi

import story
import wayland
from accessibility import check_box_structure, find
from compare_window import start
from expected_texts import TITLE
from xsession import Failure, wait_for

# What Qt may say on standard error here, and why that is no fault.
KNOWN_MESSAGES = [
    # Every wtype run brings a virtual keyboard of its own, and sway hands
    # the program the change of keyboard first as "no keymap" (format 0)
    # before the keymap itself. Qt 6.8 says so and keeps its keymap; the keys
    # this test types arrive all the same. A real keyboard is not replaced
    # between two keys.
    r"^qt\.qpa\.wayland: unknown keymap format: 0$",
    # Debian testing's accessibility registry asks each program for a bus
    # of its own (GetApplicationBusAddress), which Qt 6.11's AT-SPI adaptor
    # does not offer: Qt says so, and the registry and Orca go on over the
    # accessibility bus, as this test reads the window.
    r'^qt\.accessibility\.atspi: AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress" ',
]


def check_window(window, application):
    """Its title, and the size it gives itself: a floating window keeps it."""
    node = wayland.window(window)
    if node["name"] != TITLE:
        raise Failure(f"window title {node['name']!r}")
    frame = wait_for("the window over AT-SPI", lambda: find(application, lambda a: a.getRole() == pyatspi.ROLE_FRAME))
    extents = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    shown = (node["window_rect"]["width"], node["window_rect"]["height"])
    if shown != (extents.width, extents.height):
        raise Failure(f"the compositor shows the window at {shown}, the program made it {extents.width}x{extents.height}")
    print(f"window: {node['name']!r}, {shown[0]}x{shown[1]}")


def check_box_is_modal(window, box, application, first_box_text):
    """With the box up, keys typed at the window behind it do not reach it."""
    wayland.activate(window)
    wayland.type_text("9")
    wayland.key("Tab")
    wayland.activate(box)
    edit = find(application, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.parent.getRole() != pyatspi.ROLE_ALERT)
    if edit.queryText().getText(0, -1) != first_box_text:
        raise Failure(f"a key reached the window behind the box: Number 1 holds {edit.queryText().getText(0, -1)!r}")


def check_errors(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        lines = [line.rstrip("\n") for line in file if line.strip()]
    unknown = [line for line in lines if not any(re.search(known, line) for known in KNOWN_MESSAGES)]
    for line in lines:
        if line not in unknown:
            print("known on standard error:", line)
    if unknown:
        raise Failure(f"unexpected on standard error: {unknown}")


def check_compare_and_error(session, program, errors):
    process, window, application = start(session, program, locale="de_DE.UTF-8", platform="wayland", desktop=wayland,
                                         application_name=TITLE, stderr=errors)
    check_window(window, application)


    def check_box(box, message, typed):
        check_box_structure(message, message.name)
        check_box_is_modal(window, box, application, typed)

    story.tell(process, window, application, ",", desktop=wayland, check_box=check_box, openbox=False)
    check_errors(errors.name)


class WaylandEndToEnd(unittest.TestCase):
    program = None

    @classmethod
    def setUpClass(cls):
        cls.session = wayland.Session()
        cls.addClassCleanup(cls.session.stop)
        cls.session.start_wayland()

    def test_compare_and_error(self):
        with tempfile.NamedTemporaryFile(prefix="compare-stderr-") as errors:
            check_compare_and_error(self.session, self.program, errors)


if __name__ == "__main__":
    WaylandEndToEnd.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
