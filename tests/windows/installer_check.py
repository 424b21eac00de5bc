#!/usr/bin/python3
"""The Windows delivery under wine, as a user and an administrator meet it.

In a private wine prefix on the test's own X server:
  - Compare.exe copied out of the zip on its own into an empty folder starts,
    compares and ends with exit status 0;
  - an older installation (the layout with Qt's DLLs beside the program) is
    upgraded: one entry in "Apps & features", the new files, none of the old;
  - the installed files, the Start-menu shortcut and the entry are checked;
  - the installed program, started in English and in German, is typed at
    with real keys and read off the screen with tesseract, the error box
    too; Alt+F4 ends it with exit status 0; it starts maximized and
    minimized;
  - asked for help with no console to write to, it shows a message box;
  - while it runs, the installer and the uninstaller, silent, change nothing
    and exit with 3; closed, both succeed;
  - an installation into a folder of the user's choosing in Program Files
    leaves nothing, not even the folders made for it, when uninstalled;
  - one into a folder outside Program Files is refused (exit 2);
  - its pages and its own messages are German on a German Windows and
    English on an English one, chosen without asking.
    installer_check.py DIST PRODUCT VERSION OLDER_SETUP_EXE PUBLISHER
Every wait has a deadline; every process started is stopped at the end.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

from xsession import Failure, key, run, wait_for, windows_named
from expected_texts import READABLE_IN_BOX, RESULT, SAME, SMALLER, TITLE, in_box, not_a_number
from compare_window import close_error_box, close_with_alt_f4, error_box, main_window, type_numbers
from wine import SLOW, private_wine
from screen import wait_to_read

# The product's name, as the build gives it (the command line): its folder
# in Program Files, its program, its entry in "Apps & features".
PRODUCT = EXE = INSTALLED = PROGRAM = UNINSTALLER = UNINSTALL_KEY = STANDALONE = None
UNINSTALL_KEYS = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
EXIT_FAILED = 2
EXIT_RUNNING = 3
SETUP_CAPTIONS = None


def use_product(product):
    global PRODUCT, EXE, INSTALLED, PROGRAM, UNINSTALLER, UNINSTALL_KEY, STANDALONE, SETUP_CAPTIONS
    PRODUCT, EXE = product, product + ".exe"
    INSTALLED = "C:\\Program Files\\" + product
    PROGRAM = INSTALLED + "\\" + EXE
    UNINSTALLER = INSTALLED + r"\Uninstall.exe"
    UNINSTALL_KEY = UNINSTALL_KEYS + "\\" + product
    STANDALONE = r"C:\Tools" + "\\" + EXE
    # The installer's window as NSIS names it in each language.
    SETUP_CAPTIONS = {"en_US.UTF-8": f"{product} Setup", "de_DE.UTF-8": f"Installation von {product}"}


def compare_typed(wine, locale, first, second, expected_words, box_words=None, program=None):
    """Starts the program, types two numbers and Return, reads the verdict
    (or the error box, which OK closes), closes with Alt+F4."""
    process = wine.start(program or PROGRAM, locale=locale)
    window = main_window(deadline=SLOW)
    run(["xdotool", "windowactivate", "--sync", window])
    type_numbers(first, second)
    if box_words:
        box = error_box(window)
        wait_to_read(box, box_words, f"the error box for {first!r} in {locale}")
        # Small text reads unreliably; what Ctrl+C copies is the message itself.
        key("ctrl+c")
        message = in_box(not_a_number(first))
        wait_for(f"Ctrl+C to copy {message!r}", lambda: run(["xclip", "-o", "-selection", "clipboard"], check=False)
                 == message)
        close_error_box(box)
    wait_to_read(window, expected_words, f"{first!r} against {second!r} in {locale}")
    close_with_alt_f4(process, window, deadline=SLOW, openbox=False)


def files_in(folder):
    """Every file under the folder with its contents' hash and its time."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as data:
                found[os.path.relpath(path, folder)] = (hashlib.sha256(data.read()).hexdigest(),
                                                       os.stat(path).st_mtime_ns)
    return found


def compare_entries(wine):
    """The entries of "Apps & features" that are Compare's."""
    listed = wine.run("reg", "query", UNINSTALL_KEYS).stdout.splitlines()
    return [line.strip() for line in listed if PRODUCT.lower() in line.lower()]


def window_states(window):
    return run(["xprop", "-id", window, "_NET_WM_STATE", "WM_STATE"], check=False)


def started_with(wine, option, condition, what):
    # As cmd's start gives it: show command 3 for /max, 7 for /min. The
    # program holds no pipe of ours, so start returns at once.
    wine.start("start", option, "/unix", wine.path(PROGRAM)).wait(timeout=SLOW)
    window = wait_for("the Compare window", lambda: run(["xdotool", "search", "--name", "^Compare$"],
                                                          check=False).split(), deadline=SLOW)[0]
    wait_for(what, lambda: condition(window_states(window)))
    wine.start("taskkill", "/im", EXE).wait(timeout=SLOW)
    wait_for("the program to end", lambda: not run(["xdotool", "search", "--name", "^Compare$"], check=False))


def standalone(wine, dist, name):
    """Compare.exe alone, unpacked from the zip into an empty folder."""
    folder = wine.path(r"C:\Tools")
    os.makedirs(folder)
    with zipfile.ZipFile(os.path.join(dist, name + ".zip")) as zipped:
        listed = sorted(zipped.namelist())
        with open(os.path.join(folder, EXE), "wb") as program:
            program.write(zipped.read(f"{name}/{EXE}"))
    if [entry for entry in listed if not entry.startswith((f"{name}/{EXE}", name + "/licences/"))
            and entry != name + "/"]:
        raise Failure(f"the zip holds more than {EXE} and its licences: {listed}")
    compare_typed(wine, "en_US.UTF-8", "1", "2", SMALLER.split(), program=STANDALONE)


def upgrade(wine, setup, older, failures):
    """An older version's installation, then this one's over it."""
    if wine.run(older, "/S").returncode != 0:
        raise Failure("the older installer failed")
    wine.wait_idle()
    if not os.path.isfile(os.path.join(wine.path(INSTALLED), "Qt6Core.dll")):
        raise Failure("the older installation has no Qt6Core.dll")
    result = wine.run(setup, "/S")
    wine.wait_idle()
    if result.returncode != 0:
        raise Failure(f"the installer exited with {result.returncode} over the older version")
    left = sorted(name for name in files_in(wine.path(INSTALLED))
                  if name.endswith(".dll") or name.startswith("platforms"))
    if left:
        failures.append(f"the upgrade left the older version's files: {left}")
    entries = compare_entries(wine)
    if len(entries) != 1:
        failures.append(f"after the upgrade, the entries of Apps & features: {entries}")


def installed_as_expected(wine, version, publisher, dist, name, failures):
    staged = os.path.join(dist, name)
    expected = sorted(files_in(staged)) + ["Uninstall.exe"]
    found = files_in(wine.path(INSTALLED))
    if sorted(found) != sorted(expected):
        failures.append(f"installed {sorted(found)}, expected {sorted(expected)}")
    elif found[EXE][0] != files_in(staged)[EXE][0]:
        failures.append(f"the installed {EXE} is not the one built")
    shortcut = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs" + f"\\{PRODUCT}.lnk")
    if not os.path.isfile(shortcut):
        failures.append("no Start-menu shortcut")
    entry = wine.registry(UNINSTALL_KEY) or {}
    for key_name, value in (("DisplayName", PRODUCT), ("DisplayVersion", version),
                            ("Publisher", publisher)):
        if entry.get(key_name) != value:
            failures.append(f"uninstall entry {key_name}: {entry.get(key_name)!r}, expected {value!r}")
    for key_name in ("DisplayIcon", "UninstallString", "QuietUninstallString", "EstimatedSize"):
        if not entry.get(key_name):
            failures.append(f"uninstall entry has no {key_name}")
    return shortcut


def while_running(wine, setup, failures):
    """Neither installer nor uninstaller touches a running Compare."""
    process = wine.start(PROGRAM)
    window = main_window(deadline=SLOW)
    before = files_in(wine.path(INSTALLED))
    code = wine.run(setup, "/S").returncode
    if code != EXIT_RUNNING:
        failures.append(f"the installer over a running Compare exited with {code}")
    # The uninstaller as "Apps & features" runs it copies itself away and
    # goes on from there; run in place (_?=, which takes no quotes, so the
    # folder's short name), it says how it ended.
    short = wine.run("winepath", "-s", INSTALLED).stdout.strip()
    code = wine.run(UNINSTALLER, "/S", "_?=" + short).returncode
    if code != EXIT_RUNNING:
        failures.append(f"the uninstaller of a running Compare exited with {code}")
    wine.run(UNINSTALLER, "/S")
    wait_for("the uninstaller's copy to end", lambda: not uninstaller_copies(), deadline=SLOW)
    if files_in(wine.path(INSTALLED)) != before:
        failures.append("a running Compare's files changed")
    if wine.registry(UNINSTALL_KEY) is None:
        failures.append("the uninstaller removed a running Compare's entry")
    close_with_alt_f4(process, window, deadline=SLOW, openbox=False)
    # Closed, the installer goes ahead.
    code = wine.run(setup, "/S").returncode
    wine.wait_idle()
    if code != 0:
        failures.append(f"the installer over a closed Compare exited with {code}")


def in_the_system_language(wine, setup, failures):
    """The installer's window and its message while Compare runs, in the
    language of the Windows it runs on."""
    captions = list(SETUP_CAPTIONS.values())
    for locale, caption in SETUP_CAPTIONS.items():
        process = wine.start(setup, locale=locale)
        shown = wait_for("the installer's window", lambda: [name for name in captions if windows_named(name)],
                         deadline=SLOW)
        if shown != [caption]:
            failures.append(f"in {locale}, the installer's window is titled {shown}, expected {caption!r}")
        # Cancel, and Yes to the question whether to quit.
        window = windows_named(shown[0])[0]
        run(["xdotool", "windowactivate", "--sync", window])
        key("Escape")
        wait_for("the question whether to quit", lambda: len(windows_named(shown[0])) > 1 or process.poll() is not None)
        key("Return")
        wait_for("the installer to end", lambda: process.poll() is not None, deadline=SLOW)
    # Its own message, while Compare runs, in German.
    program = wine.start(STANDALONE, locale="de_DE.UTF-8")
    window = main_window(deadline=SLOW)
    setup_process = wine.start(setup, locale="de_DE.UTF-8")
    box = wait_for("the installer's message that Compare runs", lambda: windows_named(SETUP_CAPTIONS["de_DE.UTF-8"]),
                   deadline=SLOW)[0]
    wait_to_read(box, ["Sie", "dann"], "the installer's German message that Compare runs")
    run(["xdotool", "windowactivate", "--sync", box])
    key("Escape")  # Cancel
    wait_for("the installer to end", lambda: setup_process.poll() is not None, deadline=SLOW)
    if setup_process.returncode != EXIT_RUNNING:
        failures.append(f"the installer cancelled beside a running Compare exited with {setup_process.returncode}")
    close_with_alt_f4(program, window, deadline=SLOW, openbox=False)


def uninstaller_copies():
    """The uninstallers running from the temporary folder they copy
    themselves to (~nsu...)."""
    listed = subprocess.run(["pgrep", "-f", "~nsu"], capture_output=True, text=True).stdout
    return listed.split()


def uninstall(wine, folder):
    # The uninstaller copies itself away and goes on from there.
    wine.run(folder + r"\Uninstall.exe", "/S")
    wait_for("the uninstaller to remove the folder", lambda: not os.path.exists(wine.path(folder)), deadline=SLOW)
    wine.wait_idle()


class InstallerCheck(unittest.TestCase):
    """One private prefix for all: each step finds the installation as the
    step before left it, in the order of the steps' numbers."""
    dist = version = older = publisher = None

    @classmethod
    def setUpClass(cls):
        cls.name = f"{PRODUCT}-{cls.version}-windows-x64"
        cls.setup = os.path.join(cls.dist, f"{PRODUCT}-{cls.version}-setup.exe")
        prefix = cls.enterClassContext(tempfile.TemporaryDirectory())
        cls.wine = cls.enterClassContext(private_wine(prefix))

    def setUp(self):
        self.failures = []

    def tearDown(self):
        # What the step's checks found that let it go on fails it too.
        self.assertFalse(self.failures, "\n".join(self.failures))

    def test_01_compare_alone_from_the_zip(self):
        standalone(self.wine, self.dist, self.name)

    def test_02_upgrade_over_an_older_version(self):
        upgrade(self.wine, self.setup, self.older, self.failures)

    def test_03_installed_as_expected(self):
        type(self).shortcut = installed_as_expected(self.wine, self.version, self.publisher, self.dist, self.name,
                                                    self.failures)

    def test_04_typed_in_english_and_german(self):
        # The separator comes from the regional settings, which wine takes
        # from the locale.
        compare_typed(self.wine, "en_US.UTF-8", "3.5", "3.50", SAME.split())
        compare_typed(self.wine, "de_DE.UTF-8", "3,5", "3,50", SAME.split())
        # The message is German, which tesseract's English model reads in
        # part; Ctrl+C copies it exactly.
        compare_typed(self.wine, "de_DE.UTF-8", "3.5", "1", [RESULT], box_words=[READABLE_IN_BOX])

    def test_05_started_maximized_and_minimized(self):
        started_with(self.wine, "/max", lambda states: "_NET_WM_STATE_MAXIMIZED_VERT" in states
                     and "_NET_WM_STATE_MAXIMIZED_HORZ" in states, "a maximized window")
        started_with(self.wine, "/min", lambda states: "Iconic" in states or "_NET_WM_STATE_HIDDEN" in states,
                     "a minimized window")

    def test_06_help_in_a_message_box(self):
        # Asked for help from the Start menu or Explorer, with no console to
        # write to: a message box shows it.
        self.wine.start("start", "/unix", self.wine.path(PROGRAM), "/?").wait(timeout=SLOW)
        wait_to_read(main_window(deadline=SLOW), ["two numbers", "regional format"], "the help in a message box")
        key("Return")
        wait_for("the help's box to close", lambda: not windows_named(TITLE))

    def test_07_installer_and_uninstaller_beside_the_running_program(self):
        while_running(self.wine, self.setup, self.failures)

    def test_08_uninstalled(self):
        uninstall(self.wine, INSTALLED)
        self.assertFalse(os.path.exists(getattr(self, "shortcut", "")), "the shortcut is left after uninstalling")
        self.assertIsNone(self.wine.registry(UNINSTALL_KEY), "the uninstall entry is left after uninstalling")

    def test_09_into_a_folder_of_ones_own_in_program_files(self):
        # Made for the installation, and gone with it.
        chosen = r"C:\Program Files\Apps\Tools" + "\\" + PRODUCT
        if self.wine.run_line(self.setup, "/S /D=" + chosen).returncode != 0:
            raise Failure(f"the installer failed to install into {chosen}")
        self.wine.wait_idle()
        if not os.path.isfile(self.wine.path(chosen + "\\" + EXE)):
            self.failures.append(f"/D={chosen} installed elsewhere")
        uninstall(self.wine, chosen)
        if os.path.exists(self.wine.path(r"C:\Program Files\Apps")):
            self.failures.append(r"uninstalling left C:\Program Files\Apps, which the installer made")

    def test_10_refused_outside_program_files(self):
        # Anywhere else other users could replace the uninstaller that an
        # administrator runs: refused, with nothing written.
        for outside in (r"C:\Apps" + "\\" + PRODUCT, r"C:\Program Files\..\Apps" + "\\" + PRODUCT):
            code = self.wine.run_line(self.setup, "/S /D=" + outside).returncode
            self.wine.wait_idle()
            if code != EXIT_FAILED:
                self.failures.append(f"/D={outside} exited with {code}, expected {EXIT_FAILED}")
            if os.path.exists(self.wine.path(r"C:\Apps")) or self.wine.registry(UNINSTALL_KEY) is not None:
                self.failures.append(f"/D={outside} installed something")

    def test_11_in_the_system_language(self):
        in_the_system_language(self.wine, self.setup, self.failures)


if __name__ == "__main__":
    InstallerCheck.dist, InstallerCheck.version = os.path.abspath(sys.argv[1]), sys.argv[3]
    InstallerCheck.older, InstallerCheck.publisher = os.path.abspath(sys.argv[4]), sys.argv[5]
    use_product(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
