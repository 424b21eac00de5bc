#!/usr/bin/python3
"""The program's two options of its own, where there is no display at all,
Qt's options still reaching Qt, and every other argument refused.
    command_line.py PROGRAM VERSION COPYRIGHT_NOTICE
"""
import os
import subprocess
import sys
import unittest

from xsession import scaled

# A program that answers its command line, with or without a window.
ANSWERS = scaled(60)


def run(program, *args, env=None):
    # No XDG_RUNTIME_DIR either, which Qt would otherwise have said a word
    # on: what the program writes on standard error is its lines alone.
    env = {**{name: value for name, value in os.environ.items()
              if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}, **(env or {})}
    return subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=ANSWERS)


def shown(result):
    return f"exit {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr[-500:]!r}"


class CommandLine(unittest.TestCase):
    program = version = notice = None

    def test_version(self):
        for option in ("--version", "-v"):
            with self.subTest(option):
                result = run(self.program, option)
                self.assertEqual(result.returncode, 0, shown(result))
                self.assertEqual(result.stdout.splitlines()[:3],
                                 [f"Compare {self.version}", self.notice + ".",
                                  "License MIT: <https://opensource.org/license/mit>."], shown(result))

    def test_help(self):
        # Run together, the short options are read one by one; the help wins.
        for option in ("--help", "-h", "-?", "-vh", "-hv"):
            with self.subTest(option):
                result = run(self.program, option)
                self.assertEqual(result.returncode, 0, shown(result))
                self.assertTrue(result.stdout.startswith("Usage: "), shown(result))
                self.assertIn("--version", result.stdout)
                self.assertIn("decimal separator", result.stdout)

    def test_no_display_one_line_and_exit_1(self):
        # No display, or a wrong one: one line that says what was tried, exit
        # status 1, no abort (no core).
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
        for args, complaint in ((("--bogus",), "Unknown option 'bogus'."),
                                (("-reverse", "--bogus"), "Unknown option 'bogus'."),
                                (("foo.txt",), "Unexpected argument 'foo.txt'."),
                                (("--version=3",), "Unexpected value after '--version'."),
                                (("--help=x",), "Unexpected value after '--help'.")):
            for display, env in (("a display", {"QT_QPA_PLATFORM": "offscreen"}), ("no display", {})):
                with self.subTest(" ".join(args), display=display):
                    result = run(self.program, *args, env=env)
                    lines = result.stderr.splitlines()
                    self.assertEqual((result.returncode, result.stdout), (1, ""), shown(result))
                    self.assertEqual(lines, [f"Compare: {complaint}", "Try 'Compare --help' for more information."])

    def test_no_such_platform(self):
        # A platform Qt does not have, by option or by variable, with a
        # display set: that, and the platforms there are (offscreen is in
        # every Qt), not a word on the display. A name no release ships.
        for args, env in ((("-platform", "compare-no-such-plugin"), {"DISPLAY": ":4242"}),
                          ((), {"DISPLAY": ":4242", "QT_QPA_PLATFORM": "compare-no-such-plugin"})):
            with self.subTest(" ".join(args) or "QT_QPA_PLATFORM"):
                result = run(self.program, *args, env=env)
                lines = result.stderr.splitlines()
                self.assertEqual((result.returncode, len(lines), result.stdout), (1, 1, ""), shown(result))
                self.assertRegex(lines[0], r"^Compare: there is no platform 'compare-no-such-plugin'; there are: .*\boffscreen\b")
                self.assertNotIn("Reinstalling", result.stderr)

    def test_qt_options_reach_qt(self):
        # -reverse is Qt's, not -r -e -v...: the program goes on to Qt, which
        # then fails on the platform it was given.
        result = run(self.program, "-reverse", "-platform", "no-such-platform")
        self.assertEqual((result.returncode, result.stdout), (1, ""), shown(result))
        self.assertIn("no-such-platform", result.stderr)


if __name__ == "__main__":
    CommandLine.program, CommandLine.version, CommandLine.notice = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
