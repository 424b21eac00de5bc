#!/usr/bin/python3
"""The program on a GNOME desktop's settings, light and dark: GNOME's
colour-scheme setting (gsettings, kept by dconf) reaches programs through
the desktop portal, here with its GTK back end, as GNOME sessions without
their own portal have it. The window and its error box must be dark while
the setting asks for dark, follow it when it changes, and be light again
with the default; with and without Qt's GTK theme. Under that theme, the
program stands once on the accessibility bus. Run it under its own session
bus:
    dbus-run-session -- /usr/bin/python3 gnome_look.py PROGRAM
"""
import os
import shutil
import subprocess
import sys
import unittest
import tempfile

import pyatspi

from accessibility import accessible_application
from compare_window import close_error_box, close_with_alt_f4, error_box, start
from expected_texts import TITLE
from screen import brightness
from xsession import Failure, Session, key, run, scaled, type_text, wait_for

DARK_BELOW = 90
LIGHT_ABOVE = 160
# Qt's GTK theme, where the release has it (qt6-gtk-platformtheme).
PORTAL_ANSWERS = scaled(30)  # one call to the desktop portal
PORTAL_FOLLOWS = scaled(60)  # the portal passing on a changed setting
GTK_THEME_PLUGIN = "platformthemes/libqgtk3.so"


def gnome_settings(home):
    """A user's GNOME settings in a home of the test's own: dconf for
    gsettings, the portal told to use its GTK back end, and everything a
    service started on the session bus needs to find them."""
    config = os.path.join(home, ".config")
    os.makedirs(os.path.join(config, "xdg-desktop-portal"))
    with open(os.path.join(config, "xdg-desktop-portal", "portals.conf"), "w", encoding="utf-8") as file:
        file.write("[preferred]\ndefault=gtk\n")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    os.environ.update(HOME=home, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                      XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=runtime,
                      XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="dconf")
    run(["dbus-update-activation-environment", "DISPLAY", "XAUTHORITY", "HOME", "XDG_CONFIG_HOME",
         "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP", "GSETTINGS_BACKEND"])


def unmount_documents(home):
    """The portal starts the document portal, which mounts a file system in
    the runtime folder where FUSE is at hand; it goes before the folder."""
    documents = os.path.join(home, "runtime", "doc")
    if os.path.ismount(documents):
        subprocess.run(["fusermount3", "-u", documents], stdin=subprocess.DEVNULL, check=False)


def portal_scheme():
    """What the portal answers for color-scheme: 0 default, 1 dark, 2 light."""
    result = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
                             "--object-path", "/org/freedesktop/portal/desktop",
                             "--method", "org.freedesktop.portal.Settings.Read",
                             "org.freedesktop.appearance", "color-scheme"],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=PORTAL_ANSWERS)
    digits = [c for c in result.stdout if c.isdigit()]
    return int(digits[-1]) if result.returncode == 0 and digits else None


def set_color_scheme(value, portal_value):
    run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", value])
    wait_for(f"the portal to say {value}", lambda: portal_scheme() == portal_value, deadline=PORTAL_FOLLOWS)


def wait_for_look(window, dark, what):
    seen = []

    def looks():
        seen[:] = [brightness(window)]
        return seen[0] < DARK_BELOW if dark else seen[0] > LIGHT_ABOVE
    try:
        wait_for(what, looks)
    except Failure:
        raise Failure(f"{what}: mean grey {seen[0]:.0f}") from None
    print(f"{what}: mean grey {seen[0]:.0f}")


def start_and_look(session, program, theme, dark, when):
    """The program started, its window and its error box dark or light."""
    process, window, _ = start(session, program, environment={"QT_QPA_PLATFORMTHEME": theme})
    wait_for_look(window, dark, f"{theme}: the window, {when}")
    type_text("x")
    key("Return")
    box = error_box(window)
    wait_for_look(box, dark, f"{theme}: the error box, {when}")
    close_error_box(box)
    return process, window


def check_theme(session, program, theme):
    set_color_scheme("prefer-dark", 1)
    process, window = start_and_look(session, program, theme, True, "dark")

    set_color_scheme("default", 0)
    wait_for_look(window, False, f"{theme}: the window, light again")
    set_color_scheme("prefer-dark", 1)
    wait_for_look(window, True, f"{theme}: the window, dark again")

    if theme == "gtk3":
        application = wait_for("the program on the accessibility bus", lambda: accessible_application(TITLE))
        desktop = pyatspi.Registry.getDesktop(0)
        entries = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        named = [entry for entry in entries if entry is not None and entry.name == TITLE]
        if named != [application]:
            raise Failure(f"{len(named)} entries named {TITLE} on the accessibility bus")
    close_with_alt_f4(process, window)

    set_color_scheme("default", 0)
    process, window = start_and_look(session, program, theme, False, "light by default")
    close_with_alt_f4(process, window)


class GnomeLook(unittest.TestCase):
    """One X session with GNOME's settings for every look."""
    program = plugins = None

    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="compare-home-")
        cls.addClassCleanup(shutil.rmtree, cls.home, ignore_errors=True)
        cls.addClassCleanup(unmount_documents, cls.home)
        cls.session = Session()
        cls.addClassCleanup(cls.session.stop)
        cls.session.start_x()
        gnome_settings(cls.home)

    def setUp(self):
        self.enterContext(self.session.one_test())

    def test_gnome_theme(self):
        check_theme(self.session, self.program, "gnome")

    def test_gtk3_theme(self):
        if not os.path.exists(os.path.join(self.plugins, GTK_THEME_PLUGIN)):
            self.skipTest(f"Qt's GTK theme ({GTK_THEME_PLUGIN}) is not installed")
        check_theme(self.session, self.program, "gtk3")


if __name__ == "__main__":
    GnomeLook.program, GnomeLook.plugins = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
