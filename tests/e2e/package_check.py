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

from desktop import expected_files, launcher_for, start_and_close
from xsession import Failure, report, run

# Debian's own additions beside the program's files.
DEBIAN_FILES = ["share/doc/compare/changelog.gz", "share/doc/compare/copyright"]


def packaged_files(deb):
    listing = run(["dpkg-deb", "--contents", deb])
    return sorted(line.split()[-1].removeprefix("./usr/") for line in listing.splitlines()
                  if not line.startswith("d"))


def check_lintian(changes):
    result = subprocess.run(["lintian", "--info", "--pedantic", changes], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True)
    print(result.stdout, end="")
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    if result.returncode != 0 or tags:
        raise Failure(f"lintian: exit {result.returncode}, {tags or result.stderr.strip()}")


def check_program(deb, app_id, program):
    with tempfile.TemporaryDirectory() as root:
        run(["dpkg-deb", "--extract", deb, root])
        entry = launcher_for(os.path.join(root, f"usr/share/applications/{app_id}.desktop"), f"/usr/bin/{program}")
        start_and_close(os.path.join(root, "usr/bin", program), entry)


def main():
    folder, app_id, program = sys.argv[1], sys.argv[2], sys.argv[3]
    try:
        debs = glob.glob(os.path.join(folder, "compare_*.deb"))
        changes = glob.glob(os.path.join(folder, "compare_*.changes"))
        if len(debs) != 1 or len(changes) != 1:
            raise Failure(f"expected one package in {folder}, found {debs} {changes}")
        check_lintian(changes[0])
        files, expected = packaged_files(debs[0]), sorted(expected_files(app_id, program) + DEBIAN_FILES)
        # The manual page is compressed in the package.
        expected = sorted(name + ".gz" if name.startswith("share/man/") else name for name in expected)
        if files != expected:
            raise Failure(f"the package holds {files}, expected {expected}")
        check_program(debs[0], app_id, program)
    except Failure as failure:
        return report([str(failure)])
    return report([])


if __name__ == "__main__":
    sys.exit(main())
