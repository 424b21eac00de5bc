#!/usr/bin/python3
"""The built program on KDE's KWin, as a Plasma user runs it: KWin on a
virtual output, with XWayland; the program as a Wayland client (Plasma's
default) and as an X client. On X typed at with xdotool, on Wayland through
KWin's fake input; KWin's own Alt+F4 through its shortcut service; read
over AT-SPI. Run it under its own session bus:
    dbus-run-session -- /usr/bin/python3 kwin_end_to_end.py PROGRAM
The user's story, and its error box its window's: transient for it (so that
Plasma's task list shows it under its window, not as a window of its own),
centred over it, with no button to maximise it, and on X modal and asking
for no button to minimise it; and the colours of the scheme chosen with
Plasma's own tool, as it changes, dark to light and back, and for a window
started dark, read off the window's picture. Waits on conditions with
deadlines, never on fixed sleeps, and stops every process it started."""
import collections
import configparser
import os
import subprocess
import sys
import unittest

import kwin
import story
from compare_window import close_with_alt_f4, error_box, start
from screen import window_picture
from xsession import Failure, centre_offset, net_wm, run, wait_for

SCHEMES = "/usr/share/color-schemes"

# KWin takes the place the program gives the box on X, and places it over
# its window on Wayland: within what rounding and the frame make of it.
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


def apply_scheme(scheme):
    result = subprocess.run(["plasma-apply-colorscheme", scheme], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise Failure(f"plasma-apply-colorscheme {scheme}: {result.stdout}{result.stderr}")


session = None


def setUpModule():
    """One KWin for both: what the session bus started for the first (the
    accessibility bus, the portal) keeps the displays it was started with."""
    global session
    session = kwin.Session()
    unittest.addModuleCleanup(session.stop)
    session.start_kwin()


class KWinX(unittest.TestCase):
    """The program as an X client, on XWayland."""
    program = None
    platform, desktop = "xcb", kwin

    def setUp(self):
        self.session = session
        self.enterContext(self.session.one_test())
        self.process, self.window, self.application = start(
            self.session, self.program, platform=self.platform, desktop=self.desktop, application_name="Compare",
            stderr=subprocess.PIPE)
        self.addCleanup(self.process.stderr.close)

    def check_box(self, box, message, typed):
        off = centre_offset(box, self.window, self.desktop.geometry)
        print(f"box for {typed!r}: {self.desktop.geometry(box)}, window {self.desktop.geometry(self.window)}")
        self.assertEqual(self.desktop.transient_for(box), self.window, "the box is not transient for the window")
        self.assertLessEqual(max(off), CENTRED_WITHIN, f"the box's centre is {off} pixels off the window's")
        self.check_box_asks(box)

    def check_box_asks(self, box):
        self.assertIn("_NET_WM_STATE_MODAL", net_wm(box, "_NET_WM_STATE"))
        self.assertFalse(motif_decorations(box) & (MOTIF_MINIMIZE | MOTIF_MAXIMIZE),
                         "the box asks for a button to minimise or maximise it")

    def window_colour(self, window):
        """The colour most of the window's pixels have: its background."""
        return collections.Counter(self.picture(window).getdata()).most_common(1)[0][0]

    @staticmethod
    def picture(window):
        return window_picture(window)

    def test_story_and_the_box(self):
        story.tell(self.process, self.window, self.application, ".", desktop=self.desktop,
                   check_box=self.check_box, openbox=False)
        self.assertEqual(self.process.stderr.read().decode(errors="replace"), "")

    def test_minimised_box_comes_back(self):
        # KWin draws a minimise button on the box, whatever the box asks for.
        # A box KWin knows as modal it minimises with its window, and the
        # window chosen in the task list brings both back; a box it does not
        # (KWin 5.27 on Wayland) it minimises alone, and the box must come
        # back of itself. Either way the box is there again and takes the
        # keys. Both windows are found in KWin's own record.
        self.desktop.type_text("3x")
        self.desktop.key("Return")
        error_box(self.window, desktop=self.desktop)
        windows = kwin.wayland.windows()
        window = next(found["id"] for found in windows if not found["transientFor"])
        box = next(found["id"] for found in windows if found["transientFor"] == window)

        def box_back():
            found = kwin.wayland.window(box)
            return found and not found["minimized"] and found["active"]
        kwin.wayland.minimise(box)
        try:
            wait_for("the window minimised with the box, or the box back",
                     lambda: kwin.wayland.window(window)["minimized"] or box_back())
        except Failure:
            raise Failure(f"the box minimised alone, the window it blocks left: {kwin.wayland.windows()}") from None
        if kwin.wayland.window(window)["minimized"]:
            kwin.wayland.choose(window)
            try:
                wait_for("the box shown and given the focus", box_back)
            except Failure:
                raise Failure(f"the window chosen, KWin has the box as {kwin.wayland.window(box)}") from None
        self.desktop.key("Return")
        wait_for("the box to close", lambda: kwin.wayland.window(box) is None)

    def wait_for_scheme(self, window, scheme):
        expected = scheme_window_colour(scheme)
        try:
            wait_for(f"the window in {scheme}'s colours", lambda: self.window_colour(window) == expected)
        except Failure:
            raise Failure(f"after {scheme}, the window is {self.window_colour(window)}, {scheme}'s is {expected}") \
                from None
        print(f"{scheme}: the window is {expected}")

    def test_colour_scheme_as_it_changes(self):
        self.addCleanup(apply_scheme, "BreezeLight")
        for scheme in ("BreezeDark", "BreezeLight", "BreezeDark"):
            apply_scheme(scheme)
            self.wait_for_scheme(self.window, scheme)
        # Started dark, then light.
        close_with_alt_f4(self.process, self.window, desktop=self.desktop, openbox=False)
        process, window, _ = start(self.session, self.program, platform=self.platform, desktop=self.desktop,
                                   stderr=subprocess.DEVNULL)
        self.wait_for_scheme(window, "BreezeDark")
        apply_scheme("BreezeLight")
        self.wait_for_scheme(window, "BreezeLight")


class KWinWayland(KWinX):
    """The program as a Wayland client, as Plasma starts it."""
    platform, desktop = "wayland", kwin.wayland

    def check_box_asks(self, box):
        """Of what the box asks, KWin's record: xdg-shell has no word for a
        box without a minimise button, and KWin 5.27 no modal-dialog
        protocol; a box of fixed size gets no maximise button."""
        found = kwin.wayland.window(box)
        print(f"KWin's record of the box: {found}")
        self.assertFalse(found["maximizable"], "KWin offers to maximise the box")

    @staticmethod
    def picture(window):
        return kwin.wayland.picture(window)

    def test_colour_scheme_as_it_changes(self):
        reason = kwin.screenshots_missing()
        if reason:
            self.skipTest(f"left out: {reason}; the X window's colours are read in KWinX")
        super().test_colour_scheme_as_it_changes()


if __name__ == "__main__":
    reason = kwin.missing()
    if reason:
        sys.exit(f"left out: {reason}")
    KWinX.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
