#!/usr/bin/python3
"""The program's two options of its own, where there is no display at all,
Qt's options still reaching Qt, and every other argument refused.
    command_line.py PROGRAM VERSION COPYRIGHT_NOTICE
"""
import os
import subprocess
import sys

from xsession import report


def run(program, *args, env=None):
    env = {**{name: value for name, value in os.environ.items()
              if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}, **(env or {})}
    return subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=60)


def main():
    program, version, notice = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []

    def expect(condition, what, result):
        if not condition:
            failures.append(f"{what}: exit {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr[-500:]!r}")

    for option in ("--version", "-v"):
        result = run(program, option)
        lines = result.stdout.splitlines()
        expect(result.returncode == 0 and lines[:1] == [f"Compare {version}"]
               and lines[1:2] == [notice + "."]
               and lines[2:3] == ["License MIT: <https://opensource.org/license/mit>."], option, result)
    # Run together, the short options are read one by one; the help wins.
    for option in ("--help", "-h", "-?", "-vh", "-hv"):
        result = run(program, option)
        expect(result.returncode == 0 and result.stdout.startswith("Usage: ") and "--version" in result.stdout
               and "decimal separator" in result.stdout, option, result)

    # No display, a wrong one, and a mistyped option without one: one line
    # that says what was tried, exit status 1, no abort (no core file).
    for what, env, args in (("no display", {}, ()),
                            ("a wrong display", {"DISPLAY": ":4242"}, ()),
                            ("a mistyped option", {}, ("--ver",)),
                            # A name no release ships: which plugins there are
                            # differs from release to release.
                            ("a missing plugin", {"QT_QPA_PLATFORM": "compare-no-such-plugin"}, ()),
                            # A platform that starts, but finds no screen.
                            ("no framebuffer", {"QT_QPA_PLATFORM": "linuxfb:fb=/nonexistent/fb0"}, ())):
        result = run(program, *args, env=env)
        lines = result.stderr.splitlines()
        expect(result.returncode == 1 and len(lines) == 1 and "no display could be opened" in lines[0]
               and ("DISPLAY=" + env["DISPLAY"] if "DISPLAY" in env else "DISPLAY not set") in lines[0]
               and "Reinstalling" not in result.stderr and result.stdout == "", what, result)
    # With a display, what is neither ours nor Qt's: what is wrong and where
    # the help is, on standard error, and exit status 1; no window.
    for args, complaint in ((("--bogus",), "Unknown option 'bogus'."),
                            (("-reverse", "--bogus"), "Unknown option 'bogus'."),
                            (("foo.txt",), "Unexpected argument 'foo.txt'."),
                            (("--version=3",), "Unexpected value after '--version'."),
                            (("--help=x",), "Unexpected value after '--help'.")):
        result = run(program, *args, env={"QT_QPA_PLATFORM": "offscreen"})
        lines = [line for line in result.stderr.splitlines() if not line.startswith("QStandardPaths:")]
        expect(result.returncode == 1 and lines == [f"Compare: {complaint}", "Try 'Compare --help' for more information."]
               and result.stdout == "", " ".join(args), result)
    # -reverse is Qt's, not -r -e -v...: the program goes on to Qt, which
    # then fails on the platform it was given.
    result = run(program, "-reverse", "-platform", "no-such-platform")
    expect(result.returncode == 1 and "no-such-platform" in result.stderr and result.stdout == "",
           "Qt's options", result)

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
