#!/usr/bin/python3
"""Installs the build into a fresh prefix and checks what a desktop sees:
the files, both validators, and the installed program starting under a real
X server with its launcher's window class and icon, then closing with exit
code 0.
    install_check.py BUILD_DIR APP_ID PROGRAM
"""
import os
import subprocess
import sys
import unittest
import tempfile

from desktop import expected_files, launcher_for, start_and_close
from expected_texts import TITLE
from xsession import Failure, run


def installed_files(prefix):
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def validate(command):
    """A validator passes by its exit code; what it said, on either stream,
    goes with its failure."""
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        said = "\n".join(stream.strip() for stream in (result.stdout, result.stderr) if stream.strip())
        raise Failure(f"{command[0]} exit {result.returncode}: {said}")


def check(build, prefix, app_id, program):
    run(["cmake", "--install", build, "--prefix", prefix])
    # Exactly our files: in particular no lower-case "compare", which is
    # another program's command.
    files, expected = installed_files(prefix), expected_files(app_id, program)
    if files != expected:
        raise Failure(f"installed {files}, expected {expected}")
    desktop = os.path.join(prefix, f"share/applications/{app_id}.desktop")
    validate(["desktop-file-validate", desktop])
    validate(["appstreamcli", "validate", "--no-net", os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")])
    installed_program = os.path.join(prefix, "bin", program)
    entry = launcher_for(desktop, installed_program)
    if entry.get("Name") != TITLE or entry.get("Icon") != app_id:
        raise Failure(f"launcher entry: {entry}")
    start_and_close(installed_program, entry)


class InstallCheck(unittest.TestCase):
    build = app_id = program = None

    def test_install_into_a_prefix_with_a_space(self):
        # A space in the prefix: the launcher must still name the program exactly.
        with tempfile.TemporaryDirectory(prefix="install check ") as prefix:
            check(self.build, prefix, self.app_id, self.program)


if __name__ == "__main__":
    InstallCheck.build, InstallCheck.app_id, InstallCheck.program = os.path.abspath(sys.argv[1]), *sys.argv[2:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
