#!/usr/bin/python3
"""The program's two options of its own, where there is no display at all,
and Qt's options still reaching Qt.
    command_line.py PROGRAM VERSION
"""
import os
import subprocess
import sys


def run(program, *args):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=60)


def main():
    program, version = sys.argv[1], sys.argv[2]
    failures = []

    def expect(condition, what, result):
        if not condition:
            failures.append(f"{what}: exit {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr[-500:]!r}")

    for option in ("--version", "-v"):
        result = run(program, option)
        expect(result.returncode == 0 and result.stdout == f"Compare {version}\n", option, result)
    for option in ("--help", "-h"):
        result = run(program, option)
        expect(result.returncode == 0 and result.stdout.startswith("Usage: ") and "--version" in result.stdout
               and "decimal separator" in result.stdout, option, result)
    # -reverse is Qt's, not -r -e -v...: the program goes on to Qt, which
    # then fails on the platform it was given.
    result = run(program, "-reverse", "-platform", "no-such-platform")
    expect(result.returncode != 0 and "no-such-platform" in result.stderr and result.stdout == "",
           "Qt's options", result)

    for failure in failures:
        print("FAILED:", failure)
    print("passed" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
