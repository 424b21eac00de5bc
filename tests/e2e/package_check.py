#!/usr/bin/python3
"""Checks the built Debian package: lintian finds no error or warning, it
holds exactly the program's files, and the packaged program starts under a
real X server and closes with exit code 0.
    package_check.py PACKAGE_DIR APP_ID PROGRAM
"""
import glob
import os
import subprocess
import sys
import tempfile
import unittest

from desktop import expected_files, launcher_for, start_and_close
from xsession import Failure, run

# Debian's own additions beside the program's files.
DEBIAN_FILES = ["share/doc/compare/changelog.gz", "share/doc/compare/copyright"]


def packaged_files(deb):
    listing = run(["dpkg-deb", "--contents", deb])
    return sorted(line.split()[-1].removeprefix("./usr/") for line in listing.splitlines()
                  if not line.startswith("d"))


def check_lintian(changes):
    # lintian leaves a file of its own (mldbm-elf-*) in the temporary
    # folder at every run: it gets one of the test's, removed after.
    with tempfile.TemporaryDirectory() as scratch:
        result = subprocess.run(["lintian", "--info", "--pedantic", changes], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, env=dict(os.environ, TMPDIR=scratch))
    print(result.stdout, end="")
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    if result.returncode != 0 or tags:
        raise Failure(f"lintian: exit {result.returncode}, {tags or result.stderr.strip()}")


def check_program(deb, app_id, program):
    with tempfile.TemporaryDirectory() as root:
        run(["dpkg-deb", "--extract", deb, root])
        entry = launcher_for(os.path.join(root, f"usr/share/applications/{app_id}.desktop"), f"/usr/bin/{program}")
        start_and_close(os.path.join(root, "usr/bin", program), entry)


class PackageCheck(unittest.TestCase):
    folder = app_id = program = None

    @classmethod
    def setUpClass(cls):
        debs = glob.glob(os.path.join(cls.folder, "compare_*.deb"))
        changes = glob.glob(os.path.join(cls.folder, "compare_*.changes"))
        if len(debs) != 1 or len(changes) != 1:
            raise Failure(f"expected one package in {cls.folder}, found {debs} {changes}")
        cls.deb, cls.changes = debs[0], changes[0]

    def test_lintian(self):
        check_lintian(self.changes)

    def test_files(self):
        files, expected = packaged_files(self.deb), sorted(expected_files(self.app_id, self.program) + DEBIAN_FILES)
        # The manual page is compressed in the package.
        expected = sorted(name + ".gz" if name.startswith("share/man/") else name for name in expected)
        self.assertEqual(files, expected)

    def test_program(self):
        check_program(self.deb, self.app_id, self.program)


if __name__ == "__main__":
    PackageCheck.folder, PackageCheck.app_id, PackageCheck.program = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
