#!/usr/bin/python3
"""The installed Compare, /usr/bin/Compare, as a user meets it: its window
on an X server of its own, typed at with xdotool and read over
AT-SPI, as every desktop test tells the user's story (story.py);
the launcher entry that starts it, its icon in the hicolor theme, and its
manual page. Run by debian/tests/installed-program."""
import os
import subprocess
import unittest

import story
from compare_window import start
from desktop import launcher_for
from expected_texts import TITLE
from xsession import Session, run



def installed(package="compare"):
    """The package's program and launcher entry, as it installed them: the
    one file in /usr/bin, and the one entry, whose name is the app id."""
    listed = subprocess.run(["dpkg-query", "--listfiles", package], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    programs = [path for path in listed if os.path.dirname(path) == "/usr/bin"]
    entries = [path for path in listed if path.startswith("/usr/share/applications/") and path.endswith(".desktop")]
    if len(programs) != 1 or len(entries) != 1:
        raise AssertionError(f"the package installs programs {programs} and launcher entries {entries}")
    return programs[0], entries[0], os.path.basename(entries[0])[:-len(".desktop")]


PROGRAM, ENTRY, APP_ID = installed()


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

    def test_the_users_story(self):
        entry = launcher_for(ENTRY, PROGRAM)
        process, window, application = start(self.session, PROGRAM, application_name=TITLE)
        self.assertIn(f'"{entry["StartupWMClass"]}"', run(["xprop", "-id", window, "WM_CLASS"]))
        self.assertIn("_NET_WM_ICON(CARDINAL)", run(["xprop", "-id", window, "_NET_WM_ICON"], check=False))
        story.tell(process, window, application, ".")


if __name__ == "__main__":
    unittest.main(verbosity=2)
