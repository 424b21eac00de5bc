#!/usr/bin/python3
"""Runs a command and passes when it exits with 0 and its standard output
matches a pattern (and, if given, does not match another).
    check_output.py --matches REGEX [--not REGEX] -- COMMAND [ARGUMENT...]
"""
import argparse
import re
import subprocess
import sys

from xsession import report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--matches", required=True)
    parser.add_argument("--not", dest="unwanted")
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    result = subprocess.run(arguments.command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=600)
    failures = []
    if result.returncode != 0:
        failures.append(f"exit {result.returncode}")
    if not re.search(arguments.matches, result.stdout, re.DOTALL):
        failures.append(f"the output does not match {arguments.matches!r}")
    if arguments.unwanted and re.search(arguments.unwanted, result.stdout):
        failures.append(f"the output matches {arguments.unwanted!r}")
    if failures:
        print(f"output: {result.stdout!r}\nerrors: {result.stderr[-2000:]!r}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
