#!/usr/bin/python3
"""Installs a built Debian package on this system as a user would, with apt,
starts the installed program under a real X server and closes it, then
removes the package and checks that none of its files is left.
    package_install.py PACKAGE_DIR APP_ID PROGRAM
It changes the system's packages, and leaves them as they were: it runs as
root, or with sudo (a Debian root's, say, entered as a user).
"""
import glob
import os
import subprocess
import sys
import unittest

from desktop import launcher_for, start_and_close
from xsession import Failure, run


def apt_get(*args):
    as_root = [] if os.geteuid() == 0 else ["sudo", "--non-interactive"]
    result = subprocess.run([*as_root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-q", "-y",
                             "--no-install-recommends", *args], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"apt-get {' '.join(args)}: exit {result.returncode}: {result.stdout[-2000:]}{result.stderr}")


class PackageInstall(unittest.TestCase):
    folder = app_id = program = None

    def test_install_start_and_remove(self):
        debs = glob.glob(os.path.join(self.folder, "compare_*.deb"))
        self.assertEqual(len(debs), 1, f"one package in {self.folder}")
        apt_get("install", os.path.abspath(debs[0]))
        files = [line for line in run(["dpkg-query", "--listfiles", "compare"]).splitlines()
                 if os.path.isfile(line)]
        try:
            entry = launcher_for(f"/usr/share/applications/{self.app_id}.desktop", f"/usr/bin/{self.program}")
            start_and_close(f"/usr/bin/{self.program}", entry)
        finally:
            apt_get("purge", "compare")
        self.assertEqual([name for name in files if os.path.exists(name)], [], "left after removal")
        self.assertNotEqual(subprocess.run(["dpkg-query", "-W", "compare"], capture_output=True).returncode, 0,
                            "dpkg still knows the package")


if __name__ == "__main__":
    PackageInstall.folder, PackageInstall.app_id, PackageInstall.program = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
