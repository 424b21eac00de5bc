#!/usr/bin/python3
"""The built program on GNOME Shell, Debian's own desktop, as a user there
starts it: headless, on a virtual monitor, with XWayland; typed at through
mutter, read over AT-SPI, seen in the shell's screenshots. Run it under its
own session bus:
    dbus-run-session -- /usr/bin/python3 gnome_shell_end_to_end.py PROGRAM
On GNOME the program takes the X display: the user's story there, its error
box its window's (transient for it, centred over it, modal, listed with it
alone, no button to minimise or maximise it), light and dark followed as
the setting changes, the window's title bar with it, both ways, and one
design of its error sign at the monitor's scales of 1 and 2. Waits on
conditions with deadlines, never on fixed sleeps, and stops every process it
started."""
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops, ImageOps, ImageStat

import pyatspi

import gnome
import story
from accessibility import find
from compare_window import close_error_box, close_with_alt_f4, error_box, start
from xsession import Failure, centre_offset, net_wm, run, wait_for

# The box's centre may lie this far from its window's: mutter centres it,
# within what rounding and the frame make of it.
CENTRED_WITHIN = 16
# Mean greys: below DARK is dark, above LIGHT is light.
DARK, LIGHT = 90, 160
# The error sign compared at one size: the mean difference of its greys
# (0 to 255) within which two pictures show the same design. Scaling
# alone differs by a few; a bar and a cross differ by tens.
SIGN_SIZE, SAME_DESIGN = 32, 12


def greys(window):
    """The mean grey of the window's title bar, which mutter draws above it,
    and of its content, off the shell's screenshot."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Image.open(gnome.screenshot(os.path.join(folder, "screen.png"))).convert("RGB")
    x, y, width, height = gnome.geometry(window)
    top = int(run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).partition("=")[2].split(",")[2])
    if top <= 0:
        raise Failure("mutter drew no title bar over the window")
    mean = lambda box: ImageStat.Stat(ImageOps.grayscale(shot.crop(box))).mean[0]  # noqa: E731
    return mean((x + 4, y - top + 4, x + 40, y - 4)), mean((x, y, x + width, y + height))


def luminance(rgb):
    linear = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb[:3]]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b):
    """WCAG 2.2's contrast ratio of two colours."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def frame_contrasts(application):
    """For each number box, off the shell's screenshot: how much the most
    standing-out of the outer three pixels at the middle of each side of its
    frame stands out from the window three pixels outside it."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Image.open(gnome.screenshot(os.path.join(folder, "screen.png"))).convert("RGB")
    found = {}
    for name in ("Number 1", "Number 2"):
        box = find(application, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == name)
        extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        left, top = extents.x, extents.y
        right, bottom = left + extents.width - 1, top + extents.height - 1
        middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
        sides = {"top": ((middle_x, top), (0, 1)), "bottom": ((middle_x, bottom), (0, -1)),
                 "left": ((left, middle_y), (1, 0)), "right": ((right, middle_y), (-1, 0))}
        for side, ((x, y), (dx, dy)) in sides.items():
            window = shot.getpixel((x - 3 * dx, y - 3 * dy))
            found[f"{name}, {side}"] = max(contrast(shot.getpixel((x + i * dx, y + i * dy)), window) for i in range(3))
    return found


def error_sign(box):
    """The box's error sign, off the shell's screenshot: its red disc and
    what is drawn on it, in greys, at one size."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Image.open(gnome.screenshot(os.path.join(folder, "screen.png"))).convert("RGB")
    x, y, width, height = gnome.geometry(box)
    picture = shot.crop((x, y, x + width, y + height))
    red, green, blue = picture.split()
    reddish = ImageChops.multiply(red.point(lambda v: 255 if v > 150 else 0),
                                  ImageChops.lighter(green, blue).point(lambda v: 255 if v < 90 else 0))
    bounds = reddish.getbbox()
    if not bounds:
        raise Failure("the box shows no red sign")
    return ImageOps.grayscale(picture.crop(bounds)).resize((SIGN_SIZE, SIGN_SIZE), Image.LANCZOS), bounds


def look(window):
    title, content = greys(window)
    name = lambda grey: "dark" if grey < DARK else "light" if grey > LIGHT else f"grey {grey:.0f}"  # noqa: E731
    return name(title), name(content)


def set_color_scheme(value):
    subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", value], check=True)


class GnomeShell(unittest.TestCase):
    program = None

    @classmethod
    def setUpClass(cls):
        # One shell for every test: the accessibility bus it brings up lives
        # as long as the session bus, in the shell's runtime folder.
        cls.session = gnome.Session()
        cls.addClassCleanup(cls.session.stop)
        cls.session.start_gnome()

    def setUp(self):
        self.enterContext(self.session.one_test())
        self.addCleanup(set_color_scheme, "default")
        # No platform named: the program's own choice on GNOME.
        try:
            self.process, self.window, self.application = start(
                self.session, self.program, platform=None, desktop=gnome, application_name="Compare",
                stderr=subprocess.PIPE, activate=True)
        except Failure as failure:
            if not gnome.windows_named("Compare"):
                raise Failure(f"{failure}: no X window is titled Compare, the program did not take XWayland") from None
            raise
        self.addCleanup(self.process.stderr.close)

    def check_box(self, box, message, typed):
        off = centre_offset(box, self.window)
        print(f"box for {typed!r}: {gnome.geometry(box)}, window {gnome.geometry(self.window)}")
        self.assertEqual(gnome.transient_for(box), self.window, "the box is not transient for the window")
        self.assertLessEqual(max(off), CENTRED_WITHIN, f"the box's centre is {off} pixels off the window's")
        # GNOME Shell lists no window whose state says to skip the taskbar.
        self.assertLessEqual({"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"}, net_wm(box, "_NET_WM_STATE"))
        actions = net_wm(box, "_NET_WM_ALLOWED_ACTIONS")
        self.assertFalse(actions & {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"}, f"the box may be {sorted(actions)}")

    def test_story_and_the_box(self):
        story.tell(self.process, self.window, self.application, ".", desktop=gnome, check_box=self.check_box,
                   openbox=False)
        self.assertEqual(self.process.stderr.read().decode(errors="replace"), "")

    def test_light_and_dark_as_they_change(self):
        wait_for("the window drawn light, its title bar too", lambda: look(self.window) == ("light", "light"))
        for scheme, expected in (("prefer-dark", "dark"), ("default", "light"), ("prefer-dark", "dark")):
            set_color_scheme(scheme)
            try:
                wait_for(f"the window {expected} after {scheme}",
                         lambda: look(self.window) == (expected, expected))
            except Failure:
                title, content = look(self.window)
                raise Failure(f"after {scheme}: the title bar {title}, the window {content}") from None
            print(f"{scheme}: title bar and window {expected}, greys {greys(self.window)}")
            # Where the boxes are stays plain to see.
            faint = {side: ratio for side, ratio in frame_contrasts(self.application).items() if ratio < 3}
            self.assertEqual(faint, {}, f"after {scheme}, frames that stand out less than 3:1")

    @classmethod
    def sign_for(cls, window):
        """The sign of the box a text that is no number opens."""
        gnome.type_text("3x")
        gnome.key("Return")
        box = error_box(window, desktop=gnome)
        sign, bounds = wait_for("the box drawn, its sign on it", lambda: cls.try_sign(box))
        close_error_box(box, desktop=gnome)
        return sign, bounds

    @staticmethod
    def try_sign(box):
        try:
            return error_sign(box)
        except Failure:
            return None

    def test_one_error_sign_at_both_scales(self):
        # As GNOME's display settings set a scale of 2, the box's sign is
        # drawn with twice the pixels: the same design as at 1.
        at_one, bounds_at_one = self.sign_for(self.window)
        close_with_alt_f4(self.process, self.window, desktop=gnome, openbox=False)
        self.addCleanup(gnome.set_scale, 1)
        gnome.set_scale(2)
        _, window, _ = start(self.session, self.program, platform=None, desktop=gnome,
                                   stderr=subprocess.DEVNULL, activate=True)
        at_two, bounds_at_two = self.sign_for(window)
        difference = ImageStat.Stat(ImageChops.difference(at_one, at_two)).mean[0]
        print(f"error sign at scale 1 {bounds_at_one}, at 2 {bounds_at_two}: mean difference {difference:.1f}")
        self.assertGreater(bounds_at_two[2] - bounds_at_two[0], 1.5 * (bounds_at_one[2] - bounds_at_one[0]),
                           "the sign is no bigger at scale 2")
        self.assertLessEqual(difference, SAME_DESIGN, "the sign differs between the scales")


if __name__ == "__main__":
    reason = gnome.missing()
    if reason:
        sys.exit(f"left out: {reason}")
    GnomeShell.program = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
