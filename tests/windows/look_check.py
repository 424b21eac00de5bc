#!/usr/bin/python3
"""The program's look under wine, as Windows 11 and Windows 10 users see it:
on Windows 11 it follows the dark or light setting ("Choose your app mode",
AppsUseLightTheme), the main window and the error box alike, and its words
read on either; on Windows 10 it stays light, as there Qt's style has no
dark look.
    look_check.py PROGRAM [SCREENSHOT_FOLDER]
With a folder, the Windows 11 window's pictures, light and dark, are left
there for the README.
Every wait has a deadline; every process started is stopped at the end.
"""
import os
import sys
import tempfile
import unittest

from xsession import Failure, key, run, type_text
from expected_texts import GROUP, NUMBER_1, NUMBER_2, READABLE_IN_BOX, SMALLER
from compare_window import close_error_box, close_with_alt_f4, error_box, main_window, type_numbers
from wine import SLOW, private_wine
from screen import brightness, picture, wait_to_read

PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
DARK_BELOW, LIGHT_ABOVE = 90, 160  # mean grey of a dark and of a light window


def set_system(wine, version, dark):
    """The Windows version wine reports, and the app mode setting."""
    for args in (("reg", "add", r"HKCU\Software\Wine", "/v", "Version", "/d", version, "/f"),
                 ("reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD",
                  "/d", "0" if dark else "1", "/f")):
        if wine.run(*args).returncode != 0:
            raise Failure(f"wine {' '.join(args)} failed")
    wine.wait_idle()


def check_shade(window, dark, what):
    shade = brightness(window)
    if (shade >= DARK_BELOW) if dark else (shade <= LIGHT_ABOVE):
        raise Failure(f"{what} is not {'dark' if dark else 'light'}: mean grey {shade:.0f}")
    print(f"{what}: mean grey {shade:.0f}")


def look(wine, program, version, dark, looks_dark, screenshots):
    what = f"{version}, {'dark' if dark else 'light'} setting"
    set_system(wine, version, dark)
    process = wine.start(program)
    window = main_window(deadline=SLOW)
    run(["xdotool", "windowactivate", "--sync", window])
    # The group's and the boxes' words; the buttons' may sit on Windows 11's
    # accent colour, which tesseract reads poorly.
    wait_to_read(window, [GROUP, NUMBER_1, NUMBER_2], f"the window's words ({what})")
    type_numbers("3", "5")
    wait_to_read(window, SMALLER.split(), f"the verdict ({what})")
    check_shade(window, looks_dark, f"the window ({what})")
    if screenshots and version == "win11":
        name = "screenshot-windows-dark.png" if dark else "screenshot-windows.png"
        picture(window, grey=False, frame=True).save(os.path.join(screenshots, name))

    type_text("x")
    key("Return")
    box = error_box(window)
    wait_to_read(box, [READABLE_IN_BOX], f"the error box ({what})")
    check_shade(box, looks_dark, f"the error box ({what})")
    close_error_box(box)
    close_with_alt_f4(process, window, deadline=SLOW, openbox=False)


class LookCheck(unittest.TestCase):
    program = screenshots = None

    @classmethod
    def setUpClass(cls):
        prefix = cls.enterClassContext(tempfile.TemporaryDirectory())
        cls.wine = cls.enterClassContext(private_wine(prefix))

    def tearDown(self):
        self.wine.stop()  # a program left open would hold the next look

    def test_windows_11_dark(self):
        look(self.wine, self.program, "win11", True, True, self.screenshots)

    def test_windows_11_light(self):
        look(self.wine, self.program, "win11", False, False, self.screenshots)

    def test_windows_10_with_dark_asked_for(self):
        # Windows 10's style has no dark look.
        look(self.wine, self.program, "win10", True, False, self.screenshots)


if __name__ == "__main__":
    LookCheck.program = os.path.abspath(sys.argv[1])
    LookCheck.screenshots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
