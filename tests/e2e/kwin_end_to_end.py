#!/usr/bin/python3
"""The built program on KDE's KWin, as a Plasma user runs it as an X
program: KWin on a virtual output, with XWayland; typed at with xdotool,
KWin's own Alt+F4 through its shortcut service, read over AT-SPI. Run it
under its own session bus:
    dbus-run-session -- /usr/bin/python3 kwin_end_to_end.py PROGRAM
The user's story, and its error box its window's: transient for it, centred
over it, modal, framed with no button to minimise or maximise it. Waits on
conditions with deadlines, never on fixed sleeps, and stops every process it
started."""
import os
import subprocess
import sys
import unittest

import kwin
import story
from compare_window import start
from xsession import centre_offset, net_wm, run

# KWin takes the place the program gives the box: within what rounding and
# the frame make of it.
CENTRED_WITHIN = 16
# The Motif hints' decorations word, and its two buttons a box must not have.
MOTIF_DECORATIONS, MOTIF_MINIMIZE, MOTIF_MAXIMIZE = 2, 0x20, 0x40


def motif_decorations(window):
    """The decorations an X window asks its window manager for, or all."""
    words = run(["xprop", "-id", window, "_MOTIF_WM_HINTS"], check=False).partition("=")[2].split(",")
    if len(words) <= MOTIF_DECORATIONS or not int(words[0], 16) & 2:
        return 0x7f
    return int(words[MOTIF_DECORATIONS], 16)


class KWin(unittest.TestCase):
    program = None

    @classmethod
    def setUpClass(cls):
        cls.session = kwin.Session()
        cls.addClassCleanup(cls.session.stop)
        cls.session.start_kwin()

    def setUp(self):
        self.enterContext(self.session.one_test())
        self.process, self.window, self.application = start(
            self.session, self.program, platform="xcb", desktop=kwin, application_name="Compare",
            stderr=subprocess.PIPE)
        self.addCleanup(self.process.stderr.close)

    def check_box(self, box, message, typed):
        off = centre_offset(box, self.window)
        print(f"box for {typed!r}: {kwin.geometry(box)}, window {kwin.geometry(self.window)}")
        self.assertEqual(kwin.transient_for(box), self.window, "the box is not transient for the window")
        self.assertLessEqual(max(off), CENTRED_WITHIN, f"the box's centre is {off} pixels off the window's")
        self.assertIn("_NET_WM_STATE_MODAL", net_wm(box, "_NET_WM_STATE"))
        self.assertFalse(motif_decorations(box) & (MOTIF_MINIMIZE | MOTIF_MAXIMIZE),
                         "the box asks for a button to minimise or maximise it")

    def test_story_and_the_box(self):
        story.tell(self.process, self.window, self.application, ".", desktop=kwin, check_box=self.check_box,
                   openbox=False)
        self.assertEqual(self.process.stderr.read().decode(errors="replace"), "")


if __name__ == "__main__":
    reason = kwin.missing()
    if reason:
        sys.exit(f"left out: {reason}")
    KWin.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
