#!/usr/bin/python3
"""The built program on KDE's KWin, as a Plasma user runs it as an X
program: KWin on a virtual output, with XWayland; typed at with xdotool,
KWin's own Alt+F4 through its shortcut service, read over AT-SPI. Run it
under its own session bus:
    dbus-run-session -- /usr/bin/python3 kwin_end_to_end.py PROGRAM
The user's story, and its error box its window's: transient for it, centred
over it, modal, framed with no button to minimise or maximise it; and the
colours of the scheme chosen with Plasma's own tool, as it changes, dark to
light and back, and for a window started dark. Waits on conditions with
deadlines, never on fixed sleeps, and stops every process it started."""
import collections
import configparser
import os
import subprocess
import sys
import unittest

import kwin
import story
from compare_window import close_with_alt_f4, start
from screen import window_picture
from xsession import Failure, centre_offset, net_wm, run, wait_for

SCHEMES = "/usr/share/color-schemes"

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


def scheme_window_colour(scheme):
    """The window colour a KDE colour scheme gives, from its own file."""
    colours = configparser.ConfigParser(interpolation=None)
    colours.read(os.path.join(SCHEMES, f"{scheme}.colors"), encoding="utf-8")
    return tuple(int(part) for part in colours["Colors:Window"]["BackgroundNormal"].split(","))


def window_colour(window):
    """The colour most of the window's pixels have: its background."""
    return collections.Counter(window_picture(window).getdata()).most_common(1)[0][0]


def apply_scheme(scheme):
    result = subprocess.run(["plasma-apply-colorscheme", scheme], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise Failure(f"plasma-apply-colorscheme {scheme}: {result.stdout}{result.stderr}")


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

    def wait_for_scheme(self, window, scheme):
        expected = scheme_window_colour(scheme)
        try:
            wait_for(f"the window in {scheme}'s colours", lambda: window_colour(window) == expected)
        except Failure:
            raise Failure(f"after {scheme}, the window is {window_colour(window)}, {scheme}'s is {expected}") from None
        print(f"{scheme}: the window is {expected}")

    def test_colour_scheme_as_it_changes(self):
        self.addCleanup(apply_scheme, "BreezeLight")
        for scheme in ("BreezeDark", "BreezeLight", "BreezeDark"):
            apply_scheme(scheme)
            self.wait_for_scheme(self.window, scheme)
        # Started dark, then light.
        close_with_alt_f4(self.process, self.window, desktop=kwin, openbox=False)
        process, window, _ = start(self.session, self.program, platform="xcb", desktop=kwin,
                                   stderr=subprocess.DEVNULL)
        self.wait_for_scheme(window, "BreezeDark")
        apply_scheme("BreezeLight")
        self.wait_for_scheme(window, "BreezeLight")


if __name__ == "__main__":
    reason = kwin.missing()
    if reason:
        sys.exit(f"left out: {reason}")
    KWin.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
