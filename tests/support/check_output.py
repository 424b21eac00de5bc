#!/usr/bin/python3
"""Runs a command and passes when it exits with the status given (0 unless
told) and its standard output (or error) matches a pattern (and, if given,
does not match another).
    check_output.py --matches REGEX [--not REGEX] [--exit N] [--stderr] [--timeout S] -- COMMAND [ARGUMENT...]
The timeout (seconds, scaled) is how long the command may take: a command
that waits for a click in a box of its own never ends by itself.
"""
import argparse
import subprocess
import sys
import unittest

from xsession import scaled


class CheckOutput(unittest.TestCase):
    arguments = None

    def test_output(self):
        arguments = self.arguments
        result = subprocess.run(arguments.command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=scaled(arguments.timeout))
        output = result.stderr if arguments.stderr else result.stdout
        shown = f"output: {result.stdout!r}\nerrors: {result.stderr[-2000:]!r}"
        self.assertEqual(result.returncode, arguments.exit, shown)
        self.assertRegex(output, f"(?s){arguments.matches}", shown)
        if arguments.unwanted:
            self.assertNotRegex(output, arguments.unwanted, shown)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--matches", required=True)
    parser.add_argument("--not", dest="unwanted")
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("--stderr", action="store_true")
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("command", nargs="+")
    CheckOutput.arguments = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
