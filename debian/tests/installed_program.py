#!/usr/bin/python3
"""The installed Compare, /usr/bin/Compare, as a user meets it: its window
on an X server of its own, typed at with xdotool and read over
AT-SPI, a verdict and the error box, Alt+F4 ending it with exit status 0;
the launcher entry that starts it, its icon in the hicolor theme, and its
manual page. Run by debian/tests/installed-program."""
import os
import subprocess
import unittest

from accessibility import accessible_application, find, labels_with_text
from compare_window import close_error_box, close_with_alt_f4, error_box, main_window, type_numbers
from desktop import launcher_for
from expected_texts import RESULT, SAME, TITLE, in_box, not_a_number
from xsession import Session, active_window, key, run, type_text, wait_for

PROGRAM = "/usr/bin/Compare"
APP_ID = "org.example.Compare"
ENTRY = f"/usr/share/applications/{APP_ID}.desktop"


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = cls.enterClassContext(Session())
        cls.session.start_x()

    def test_launcher_entry_icon_and_manual(self):
        entry = launcher_for(ENTRY, PROGRAM)
        self.assertEqual(entry.get("Icon"), APP_ID)
        self.assertEqual(subprocess.run(["desktop-file-validate", ENTRY]).returncode, 0)
        for size in ("32x32", "64x64"):
            self.assertTrue(os.path.isfile(f"/usr/share/icons/hicolor/{size}/apps/{APP_ID}.png"), size)
        self.assertTrue(os.path.isfile(f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"))
        manual = subprocess.run(["man", "-P", "cat", "Compare"], capture_output=True, text=True,
                                env=dict(os.environ, MANWIDTH="80"))
        self.assertIn("compare two numbers", manual.stdout)

    def test_verdict_and_error_box(self):
        entry = launcher_for(ENTRY, PROGRAM)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL="C.UTF-8")
        process = self.session.start([PROGRAM], env=env)
        window = main_window()
        wait_for("the window to be active", lambda: active_window() == window)
        self.assertIn(f'"{entry["StartupWMClass"]}"', run(["xprop", "-id", window, "WM_CLASS"]))
        self.assertIn("_NET_WM_ICON(CARDINAL)", run(["xprop", "-id", window, "_NET_WM_ICON"], check=False))
        application = wait_for("the program on the accessibility bus", lambda: accessible_application(TITLE))
        panel = wait_for("the result line", lambda: find(application, lambda a: a.name == RESULT))

        type_numbers("3.5", "3.50")
        wait_for("the verdict", lambda: panel.name == SAME)

        key("shift+Tab")  # back to the first box, which selects its text
        type_text("x")
        key("Return")
        box = error_box(window)
        wait_for("the error box over AT-SPI", lambda: labels_with_text(application, in_box(not_a_number("x"))))
        close_error_box(box)
        wait_for("the window to be active again", lambda: active_window() == window)
        self.assertEqual(panel.name, SAME, "the result line keeps its verdict after an error")
        close_with_alt_f4(process, window)


if __name__ == "__main__":
    unittest.main(verbosity=2)
