#!/usr/bin/python3
"""The program's two options of its own, where there is no display at all,
Qt's options still reaching Qt, and every other argument refused; the one
place the command line is tested, for Linux and, under wine, for Windows
(--windows: Windows' help switch and wording, and a platform Qt for
Windows does not have; the display cases are Linux's alone).
    command_line.py [--windows] VERSION COPYRIGHT_NOTICE -- COMMAND...
COMMAND runs the program (under wine, through its wrapper).
"""
import os
import subprocess
import sys
import tempfile
import unittest

from xsession import scaled

# A program that answers its command line, with or without a window.
ANSWERS = scaled(60)


def run(program, *args, env=None):
    # No XDG_RUNTIME_DIR either, which Qt would otherwise have said a word
    # on: what the program writes on standard error is its lines alone.
    # Lines as written, whatever their ends (Windows' are CR LF).
    env = {**{name: value for name, value in os.environ.items()
              if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}, **(env or {})}
    return subprocess.run([*program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=ANSWERS)


def shown(result):
    return f"exit {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr[-500:]!r}"


class CommandLine(unittest.TestCase):
    program = version = notice = None
    windows = False

    def wine_says(self, line):
        """Under wine, Qt's Windows platform says first that it cannot open
        the monitor interface, which wine does not have."""
        return self.windows and line.startswith("qt.qpa.screen: ")

    def linux_only(self):
        if self.windows:
            self.skipTest("there is no display to choose on Windows")

    def test_version(self):
        for option in ("--version",) if self.windows else ("--version", "-v"):
            with self.subTest(option):
                result = run(self.program, option)
                self.assertEqual(result.returncode, 0, shown(result))
                self.assertEqual(result.stdout.splitlines()[:3],
                                 [f"Compare {self.version}", self.notice + ".",
                                  "License MIT: <https://opensource.org/license/mit>."], shown(result))

    def test_help(self):
        # Run together, the short options are read one by one; the help wins.
        # Windows has its own switch, and its own word for the separator.
        options = ("/?", "--help") if self.windows else ("--help", "-h", "-?", "-vh", "-hv")
        separator = "decimal symbol of your regional format" if self.windows else "decimal separator"
        for option in options:
            with self.subTest(option):
                result = run(self.program, option)
                self.assertEqual(result.returncode, 0, shown(result))
                self.assertTrue(result.stdout.startswith("Usage: "), shown(result))
                self.assertIn("--version", result.stdout)
                self.assertIn(separator, result.stdout)
                if self.windows:
                    self.assertNotRegex(result.stdout, "LC_NUMERIC|DISPLAY")

    def test_no_display_one_line_and_exit_1(self):
        # No display, or a wrong one: one line that says what was tried, exit
        # status 1, no abort (no core).
        self.linux_only()
        for what, env, args in (("no display", {}, ()),
                                ("a wrong display", {"DISPLAY": ":4242"}, ()),
                                ("Qt's options", {}, ("-reverse", "-style", "fusion")),
                                # A platform that starts, but finds no screen.
                                ("no framebuffer", {"QT_QPA_PLATFORM": "linuxfb:fb=/nonexistent/fb0"}, ())):
            with self.subTest(what):
                result = run(self.program, *args, env=env)
                lines = result.stderr.splitlines()
                self.assertEqual((result.returncode, len(lines), result.stdout), (1, 1, ""), shown(result))
                self.assertIn("no display could be opened", lines[0])
                self.assertIn("DISPLAY=" + env["DISPLAY"] if "DISPLAY" in env else "DISPLAY not set", lines[0])
                self.assertNotIn("Reinstalling", result.stderr)

    def test_anything_else_refused(self):
        # What is neither ours nor Qt's, with a display and without one: what
        # is wrong and where the help is, on standard error, and exit status
        # 1; no window.
        # On Windows, Qt's option that names a folder of plugins is refused
        # as if unknown: Qt would load code from it.
        refused_there = ((("-platformpluginpath", r"C:\qpa"), "Unknown option 'platformpluginpath'."),
                         (("--platformpluginpath", r"C:\qpa"), "Unknown option 'platformpluginpath'."))
        for args, complaint in (*(refused_there if self.windows else ()),
                                (("--bogus",), "Unknown option 'bogus'."),
                                (("-reverse", "--bogus"), "Unknown option 'bogus'."),
                                (("foo.txt",), "Unexpected argument 'foo.txt'."),
                                (("--version=3",), "Unexpected value after '--version'."),
                                (("--help=x",), "Unexpected value after '--help'.")):
            displays = (("a display", {}),) if self.windows else (
                ("a display", {"QT_QPA_PLATFORM": "offscreen"}), ("no display", {}))
            for display, env in displays:
                with self.subTest(" ".join(args), display=display):
                    result = run(self.program, *args, env=env)
                    lines = [line for line in result.stderr.splitlines() if not self.wine_says(line)]
                    self.assertEqual((result.returncode, result.stdout), (1, ""), shown(result))
                    self.assertEqual(lines, [f"Compare: {complaint}", "Try 'Compare --help' for more information."])

    def test_named_after_its_file(self):
        # Started through a link of another name, before Qt and after it, the
        # program still calls itself by its own file's name.
        self.linux_only()
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "other-name")
            os.symlink(os.path.abspath(self.program[-1]), link)
            for display, env in (("no display", {}), ("a display", {"QT_QPA_PLATFORM": "offscreen"})):
                with self.subTest(display):
                    result = run([*self.program[:-1], link], "-reverse", "--bogus", env=env)
                    self.assertEqual(result.stderr.splitlines()[:1], ["Compare: Unknown option 'bogus'."],
                                     shown(result))

    def test_no_such_platform(self):
        # A platform Qt does not have, by option or by variable, with a
        # display set: that, and the platforms there are (offscreen is in
        # every Qt of Linux, windows the one of Qt for Windows), not a word on
        # the display. A name no release ships. On Windows, no box of Qt's
        # own besides, which would wait for a click: the program ends.
        there = r"windows$" if self.windows else r".*\boffscreen\b"
        cases = [(("-platform", "compare-no-such-plugin"), {"DISPLAY": ":4242"})]
        if not self.windows:  # the wrapper sets the variable for the program
            cases.append(((), {"DISPLAY": ":4242", "QT_QPA_PLATFORM": "compare-no-such-plugin"}))
        for args, env in cases:
            with self.subTest(" ".join(args) or "QT_QPA_PLATFORM"):
                result = run(self.program, *args, env=env)
                lines = result.stderr.splitlines()
                self.assertEqual((result.returncode, len(lines), result.stdout), (1, 1, ""), shown(result))
                self.assertRegex(lines[0], r"^Compare: there is no platform 'compare-no-such-plugin'; there are: " + there)
                self.assertNotIn("Reinstalling", result.stderr)

    def test_qt_options_reach_qt(self):
        # -reverse is Qt's, not -r -e -v...: the program goes on to Qt, which
        # then fails on the platform it was given.
        self.linux_only()
        result = run(self.program, "-reverse", "-platform", "no-such-platform")
        self.assertEqual((result.returncode, result.stdout), (1, ""), shown(result))
        self.assertIn("no-such-platform", result.stderr)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    CommandLine.windows = arguments[0] == "--windows"
    arguments = arguments[CommandLine.windows:]
    CommandLine.version, CommandLine.notice = arguments[:2]
    if arguments[2] != "--":
        sys.exit("usage: command_line.py [--windows] VERSION COPYRIGHT_NOTICE -- COMMAND...")
    CommandLine.program = arguments[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
