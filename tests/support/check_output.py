#!/usr/bin/python3
"""Runs a command and passes when it exits with the status given (0 unless
told) and its standard output (or error) matches a pattern (and, if given,
does not match another).
    check_output.py --matches REGEX [--not REGEX] [--exit N] [--stderr] -- COMMAND [ARGUMENT...]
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
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("--stderr", action="store_true")
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    result = subprocess.run(arguments.command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=600)
    failures = []
    output = result.stderr if arguments.stderr else result.stdout
    if result.returncode != arguments.exit:
        failures.append(f"exit {result.returncode}")
    if not re.search(arguments.matches, output, re.DOTALL):
        failures.append(f"the output does not match {arguments.matches!r}")
    if arguments.unwanted and re.search(arguments.unwanted, output):
        failures.append(f"the output matches {arguments.unwanted!r}")
    if failures:
        print(f"output: {result.stdout!r}\nerrors: {result.stderr[-2000:]!r}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
