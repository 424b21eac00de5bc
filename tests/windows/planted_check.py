#!/usr/bin/python3
"""Compare.exe runs no code but its own and Windows', under wine, in a folder
of its own (C:\\app, as a zip unpacked into Downloads would be):
  - a DLL that records its own loading, planted beside the program under
    the name of every DLL the program loads, imports or loads as it runs
    (wine's trace of the whole story: start, a screen reader's client asking
    for the window's elements, a verdict, the error box, the end), is never
    loaded, and the story goes as without it;
  - Qt plugins (a platform and a platform theme, with Qt's metadata, keyed
    "windows") in a folder named by Qt's -platformpluginpath, by
    QT_QPA_PLATFORM_PLUGIN_PATH or by QT_PLUGIN_PATH are never loaded: the
    option is refused, the variables ignored, with no box of Qt's;
  - Qt's logging settings left where another user could have left them (the
    drive's \\opt, C:\\ProgramData, the program's folder, a qt.conf beside it)
    are not obeyed, where the user's own are.
    planted_check.py COMPARE_EXE PLANTED_DLL PLANTED_PLATFORM PLANTED_THEME CLIENT_EXE
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from xsession import Failure, key, run, scaled
from expected_texts import TITLE
from compare_window import close_error_box, close_with_alt_f4, error_box, main_window, type_numbers
from wine import SLOW, private_wine

APP = r"C:\app"
# What wine's trace says of each DLL it loads.
LOADED = re.compile(r'^([0-9a-f]+):trace:loaddll:.*Loaded L"([^"]+)" at [0-9A-Fa-f]+: (builtin|native)', re.M)
# A rule that makes Qt's Windows platform speak as the window is made.
SPEAKING_RULE = "[Rules]\nqt.qpa.window.debug=true\n"
SPOKEN = "qt.qpa.window: "
# A program that answers its command line without a window.
ANSWERS = scaled(60)


class RunsOnlyItsOwn(unittest.TestCase):
    program = dll = platform = theme = client = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.TemporaryDirectory()
        cls.context = private_wine(cls.prefix.name)
        cls.wine = cls.context.__enter__()
        os.makedirs(cls.wine.path(APP))
        shutil.copy(cls.program, cls.wine.path(APP + r"\Compare.exe"))
        cls.log = cls.wine.path(r"C:\planted.log")

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)
        cls.prefix.cleanup()

    def setUp(self):
        self.planted = []
        self.forget_loaded()

    def tearDown(self):
        self.remove_planted()

    def remove_planted(self):
        for path in reversed(self.planted):
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)
        self.planted = []

    @contextlib.contextmanager
    def planting(self):
        """What is planted in the block, removed at its end."""
        try:
            yield
        finally:
            self.remove_planted()

    def forget_loaded(self):
        if os.path.exists(self.log):
            os.remove(self.log)

    def plant(self, windows_path, source=None, text=None):
        path = self.wine.path(windows_path)
        made = os.path.dirname(path)
        while not os.path.exists(made):
            self.planted.append(made)
            made = os.path.dirname(made)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if source:
            shutil.copy(source, path)
        else:
            with open(path, "w", encoding="utf-8", newline="\r\n") as file:
                file.write(text)
        self.planted.append(path)

    def loaded_planted(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as lines:
            return lines.read().splitlines()

    def start(self, *args, **kwargs):
        """The program started from its own folder, as Explorer starts it:
        a path that names no drive is on the program's drive."""
        return self.wine.start(APP + r"\Compare.exe", *args, cwd=self.wine.path(APP), **kwargs)

    def story(self, *args, stderr=subprocess.DEVNULL, wine_env=None):
        """The program started, asked for its elements as a screen reader
        asks, given a verdict and a text that is not a number, and closed."""
        process = self.start(*args, stderr=stderr, wine_env=wine_env)
        window = main_window(deadline=SLOW)
        asked = self.wine.run(self.client, TITLE)
        if asked.returncode != 0:
            raise Failure(f"the client could not ask the window for its elements ({asked.returncode})")
        run(["xdotool", "windowactivate", "--sync", window])
        type_numbers("1", "2")
        key("shift+Tab")
        type_numbers("x", "2")
        close_error_box(error_box(window, deadline=SLOW))
        close_with_alt_f4(process, window, deadline=SLOW, openbox=False)

    def test_no_dll_planted_beside_it_is_loaded(self):
        with tempfile.TemporaryFile("w+", encoding="utf-8", errors="replace") as trace:
            self.story(stderr=trace, wine_env={"WINEDEBUG": "+loaddll"})
            trace.seek(0)
            loaded = [(process, path.replace("\\\\", "\\")) for process, path, _ in LOADED.findall(trace.read())]
        # The program's own process, not the services wine starts beside it.
        program = next(process for process, path in loaded if path.lower().endswith("\\compare.exe"))
        names = sorted({path.rsplit("\\", 1)[-1].lower() for process, path in loaded
                        if process == program and path.lower().endswith(".dll")})
        print("loaded as the program ran:", " ".join(names))
        self.assertIn("uiautomationcore.dll", names)
        for name in names:
            self.plant(APP + "\\" + name, source=self.dll)
        # Wine takes some of the DLLs a program imports from the program's
        # folder, whatever its load configuration says (Windows follows it),
        # and the program, its imports unresolved, cannot start: those load
        # before any code of the program runs, as it answers --version too.
        # They go; what the program loads itself must come from System32.
        self.wine.run(APP + r"\Compare.exe", "--version", cwd=self.wine.path(APP))
        by_wine = self.loaded_planted()
        print("taken from the program's folder by wine's loader:", " ".join(by_wine))
        for path in by_wine:
            os.remove(self.wine.path(path.lower()))
        self.forget_loaded()
        self.story()
        self.assertEqual(self.loaded_planted(), [])

    def test_no_plugin_from_a_folder_given(self):
        # Qt looks in the folder the option or QT_QPA_PLATFORM_PLUGIN_PATH
        # names, and in platforms\ and platformthemes\ of QT_PLUGIN_PATH's.
        for folder in (r"C:\qpa", r"C:\qpa\platforms", r"C:\qpa\platformthemes"):
            self.plant(folder + r"\planted_platform.dll", source=self.platform)
            self.plant(folder + r"\planted_theme.dll", source=self.theme)
        with self.subTest("-platformpluginpath"):
            self.forget_loaded()
            refused = self.wine.run(APP + r"\Compare.exe", "-platformpluginpath", r"C:\qpa", timeout=ANSWERS)
            self.assertEqual(refused.returncode, 1, refused.stderr)
            self.assertIn("Unknown option 'platformpluginpath'.", refused.stderr)
            self.assertEqual(self.loaded_planted(), [])
        for variable in ("QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH"):
            with self.subTest(variable):
                self.forget_loaded()
                process = self.start(**{variable: r"C:\qpa"})
                close_with_alt_f4(process, main_window(deadline=SLOW), deadline=SLOW, openbox=False)
                self.assertEqual(self.loaded_planted(), [])

    def spoken(self, *args, **env):
        """Whether the planted rule was obeyed: what the program said on
        standard error as its window was made and closed."""
        with tempfile.TemporaryFile("w+", encoding="utf-8", errors="replace") as said:
            process = self.start(*args, stderr=said, QT_FORCE_STDERR_LOGGING="1", **env)
            close_with_alt_f4(process, main_window(deadline=SLOW), deadline=SLOW, openbox=False)
            said.seek(0)
            return SPOKEN in said.read()

    def test_no_settings_from_others_folders(self):
        own = self.wine.run("cmd", "/c", "echo %LOCALAPPDATA%").stdout.strip()
        # The user's own file is obeyed, which shows the rule is heard; the
        # others are not.
        for where, obeyed in ((own + r"\QtProject\qtlogging.ini", True),
                              (r"C:\opt\compare\qt-windows-x64\qtlogging.ini", False),
                              (APP + r"\qtlogging.ini", False),
                              (r"C:\ProgramData\QtProject\qtlogging.ini", False),
                              (APP + r"\QtProject\qtlogging.ini", False),
                              (APP + r"\data\QtProject\qtlogging.ini", False)):
            with self.subTest(where), self.planting():
                self.plant(where, text=SPEAKING_RULE)
                self.assertEqual(self.spoken(), obeyed)
        with self.subTest("QT_LOGGING_RULES, the user's"):
            self.assertTrue(self.spoken(QT_LOGGING_RULES=SPEAKING_RULE.splitlines()[1]))
        with self.subTest("a qt.conf beside the program"), self.planting():
            self.plant(APP + r"\qt.conf", text="[Paths]\nPrefix=C:/elsewhere\n")
            self.plant(r"C:\elsewhere\qtlogging.ini", text=SPEAKING_RULE)
            self.assertFalse(self.spoken())


if __name__ == "__main__":
    (RunsOnlyItsOwn.program, RunsOnlyItsOwn.dll, RunsOnlyItsOwn.platform, RunsOnlyItsOwn.theme,
     RunsOnlyItsOwn.client) = (os.path.abspath(path) for path in sys.argv[1:6])
    unittest.main(argv=sys.argv[:1], verbosity=2)
