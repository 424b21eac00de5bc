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

from desktop import launcher_for, start_and_close
from xsession import Failure, recorded, report, run


def apt_get(*args):
    as_root = [] if os.geteuid() == 0 else ["sudo", "--non-interactive"]
    result = subprocess.run([*as_root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-q", "-y",
                             "--no-install-recommends", *args], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"apt-get {' '.join(args)}: exit {result.returncode}: {result.stdout[-2000:]}{result.stderr}")


def main():
    folder, app_id, program = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    debs = glob.glob(os.path.join(folder, "compare_*.deb"))
    if len(debs) != 1:
        return report([f"expected one package in {folder}, found {debs}"])
    with recorded(failures):
        apt_get("install", os.path.abspath(debs[0]))
        files = [line for line in run(["dpkg-query", "--listfiles", "compare"]).splitlines()
                 if os.path.isfile(line)]
        try:
            entry = launcher_for(f"/usr/share/applications/{app_id}.desktop", f"/usr/bin/{program}")
            start_and_close(f"/usr/bin/{program}", entry)
        finally:
            apt_get("purge", "compare")
        left = [name for name in files if os.path.exists(name)]
        if left:
            failures.append(f"left after removal: {left}")
        if subprocess.run(["dpkg-query", "-W", "compare"], capture_output=True).returncode == 0:
            failures.append("dpkg still knows the package")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
