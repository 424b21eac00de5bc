#!/usr/bin/python3
"""The Windows installer and the installed program under wine, as a user
meets them.

In a private wine prefix on the test's own X server: installs silently,
checks the files, the Start-menu shortcut and the "Apps & features" entry;
starts the installed Compare.exe in English and in German, types with real
keys, and reads the verdict and the error box off the screen with tesseract;
closes with Alt+F4 (exit status 0); starts it maximized and minimized; then
uninstalls silently and checks that nothing is left.
    installer_check.py SETUP_EXE VERSION
Every wait has a deadline; every process started is stopped at the end.
"""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image, ImageGrab, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "expected"))
from xsession import Failure, Session, key, report, run, type_text, wait_for, windows_named  # noqa: E402
from expected_texts import SAME, SMALLER, in_box, not_a_number  # noqa: E402

PROGRAM = r"C:\Program Files\Compare\Compare.exe"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Compare"
SLOW = 90.0  # wine's first start of a program in a new prefix takes a while


class Wine:
    def __init__(self, session, prefix):
        self.session = session
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=")

    def path(self, windows_path):
        """Where a C: path of the prefix is on this machine."""
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def run(self, *args, locale="en_US.UTF-8", timeout=SLOW):
        return subprocess.run(["wine", *args], env=dict(self.env, LANG=locale, LC_ALL=locale),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)

    def start(self, *args, locale="en_US.UTF-8"):
        return self.session.start(["wine", *args], env=dict(self.env, LANG=locale, LC_ALL=locale),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_idle(self):
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=SLOW, check=False)

    def registry(self, key_path):
        result = self.run("reg", "query", key_path)
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)", line)
            if match:
                values[match.group(1)] = match.group(3).strip()
        return values if result.returncode == 0 else None


def read_window(window):
    """The texts tesseract reads off a window, one for each way of preparing
    the picture: small screen text reads best enlarged, and sometimes best as
    black on white alone."""
    geometry = run(["xdotool", "getwindowgeometry", "--shell", window])
    g = dict(line.split("=", 1) for line in geometry.split())
    left, top = int(g["X"]), int(g["Y"])
    box = (left, top, left + int(g["WIDTH"]), top + int(g["HEIGHT"]))
    grey = ImageOps.grayscale(ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]))
    readings = []
    for scale, threshold in ((3, None), (4, 150), (4, None), (5, 180)):
        image = grey.resize((grey.width * scale, grey.height * scale), Image.LANCZOS)
        if threshold:
            image = image.point(lambda p: 255 if p > threshold else 0)
        with tempfile.NamedTemporaryFile(suffix=".png") as picture:
            image.save(picture.name)
            readings.append(" ".join(run(["tesseract", picture.name, "stdout", "--psm", "6"]).split()))
    return readings


def wait_to_read(window, words, what):
    seen = []

    def reads():
        seen[:] = read_window(window)
        return any(all(word.lower() in reading.lower() for word in words) for reading in seen)
    try:
        wait_for(what, reads)
    except Failure:
        raise Failure(f"{what}: the screen reads {seen!r}") from None


def main_window():
    found = wait_for("the Compare window", lambda: windows_named("Compare"), deadline=SLOW)
    return found[0]


def compare_typed(wine, locale, first, second, expected_words, box_words=None):
    """Starts the installed program, types two numbers and Return, reads the
    verdict (or the error box, which OK closes), closes with Alt+F4."""
    process = wine.start(PROGRAM, locale=locale)
    window = main_window()
    run(["xdotool", "windowactivate", "--sync", window])
    type_text(first)
    key("Tab")
    type_text(second)
    key("Return")
    if box_words:
        box = wait_for("the error box", lambda: [w for w in windows_named("Compare") if w != window])[0]
        wait_to_read(box, box_words, f"the error box for {first!r} in {locale}")
        # Small text reads unreliably; what Ctrl+C copies is the message itself.
        key("ctrl+c")
        message = in_box(not_a_number(first))
        wait_for(f"Ctrl+C to copy {message!r}", lambda: run(["xclip", "-o", "-selection", "clipboard"], check=False)
                 == message)
        key("Return")
        wait_for("the error box to close", lambda: box not in windows_named("Compare"))
    wait_to_read(window, expected_words, f"{first!r} against {second!r} in {locale}")
    run(["xdotool", "windowactivate", "--sync", window])
    key("alt+F4")
    code = process.wait(timeout=SLOW)
    if code != 0:
        raise Failure(f"Alt+F4 ended the program with exit status {code}")


def window_states(window):
    return run(["xprop", "-id", window, "_NET_WM_STATE", "WM_STATE"], check=False)


def started_with(wine, option, condition, what):
    # As cmd's start gives it: show command 3 for /max, 7 for /min. The
    # program holds no pipe of ours, so start returns at once.
    wine.start("start", option, "/unix", wine.path(PROGRAM)).wait(timeout=SLOW)
    window = wait_for("the Compare window", lambda: run(["xdotool", "search", "--name", "^Compare$"],
                                                          check=False).split(), deadline=SLOW)[0]
    wait_for(what, lambda: condition(window_states(window)))
    wine.start("taskkill", "/im", "Compare.exe").wait(timeout=SLOW)
    wait_for("the program to end", lambda: not run(["xdotool", "search", "--name", "^Compare$"], check=False))


def main():
    setup, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    session = Session()
    failures = []
    with tempfile.TemporaryDirectory() as prefix:
        wine = None
        try:
            session.start_x()
            wine = Wine(session, prefix)  # on the display just started
            wine.run("wineboot", "--init")
            wine.wait_idle()

            result = wine.run(setup, "/S")
            wine.wait_idle()
            if result.returncode != 0:
                raise Failure(f"the installer exited with {result.returncode}")
            installed = os.path.dirname(wine.path(PROGRAM))
            for name in ("Compare.exe", "Uninstall.exe", "Qt6Core.dll", "Qt6Widgets.dll",
                         os.path.join("platforms", "qwindows.dll"), os.path.join("licences", "Compare.txt")):
                if not os.path.isfile(os.path.join(installed, name)):
                    failures.append(f"not installed: {name}")
            shortcut = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Compare.lnk")
            if not os.path.isfile(shortcut):
                failures.append("no Start-menu shortcut")
            entry = wine.registry(UNINSTALL_KEY) or {}
            for name, expected in (("DisplayName", "Compare"), ("DisplayVersion", version),
                                   ("Publisher", "The Compare developers")):
                if entry.get(name) != expected:
                    failures.append(f"uninstall entry {name}: {entry.get(name)!r}, expected {expected!r}")
            for name in ("DisplayIcon", "UninstallString", "QuietUninstallString", "EstimatedSize"):
                if not entry.get(name):
                    failures.append(f"uninstall entry has no {name}")

            # The separator comes from the regional settings, which wine takes
            # from the locale.
            compare_typed(wine, "en_US.UTF-8", "1", "2", SMALLER.split())
            compare_typed(wine, "en_US.UTF-8", "3.5", "3.50", SAME.split())
            compare_typed(wine, "de_DE.UTF-8", "3,5", "3,50", SAME.split())
            # The message is German: tesseract's English model may miss the
            # umlaut, the quotes and more at this size; two words must show.
            box_words = ["kein", "kommawert"]
            compare_typed(wine, "de_DE.UTF-8", "3.5", "1", ["Result"], box_words=box_words)

            started_with(wine, "/max", lambda states: "_NET_WM_STATE_MAXIMIZED_VERT" in states
                         and "_NET_WM_STATE_MAXIMIZED_HORZ" in states, "a maximized window")
            started_with(wine, "/min", lambda states: "Iconic" in states or "_NET_WM_STATE_HIDDEN" in states,
                         "a minimized window")

            # The uninstaller copies itself away and goes on from there.
            wine.run(r"C:\Program Files\Compare\Uninstall.exe", "/S")
            wait_for("the uninstaller to remove the folder", lambda: not os.path.exists(installed), deadline=SLOW)
            wine.wait_idle()
            if os.path.exists(shortcut):
                failures.append("the shortcut is left after uninstalling")
            if wine.registry(UNINSTALL_KEY) is not None:
                failures.append("the uninstall entry is left after uninstalling")
        except (Failure, subprocess.TimeoutExpired) as error:
            failures.append(str(error))
        finally:
            if wine:
                subprocess.run(["wineserver", "--kill"], env=wine.env, check=False)
            session.stop()

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
