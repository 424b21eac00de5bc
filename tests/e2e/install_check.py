#!/usr/bin/python3
"""Installs the build into a fresh prefix and checks what a desktop sees:
the files, both validators, and the installed program starting under a real
X server with its launcher's window class and icon, then closing with exit
code 0.
    install_check.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

from xsession import Failure, Session, active_window, key, run, wait_for, windows_named

APP_ID = "org.example.Compare"
FILES = [
    "bin/compare",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"share/icons/hicolor/64x64/apps/{APP_ID}.png",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
]


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if "=" in line and not line.startswith("#"):
                name, value = line.rstrip("\n").split("=", 1)
                entry[name] = value
    return entry


def check(build, prefix):
    run(["cmake", "--install", build, "--prefix", prefix])
    for name in FILES:
        if not os.path.isfile(os.path.join(prefix, name)):
            raise Failure(f"not installed: {name}")
    desktop = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
    run(["desktop-file-validate", desktop])
    run(["appstreamcli", "validate", "--no-net", os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")])
    entry = desktop_entry(desktop)
    if entry.get("Name") != "Compare" or entry.get("Icon") != APP_ID:
        raise Failure(f"launcher entry: {entry}")

    session = Session()
    try:
        session.start_x()
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        process = session.start([os.path.join(prefix, "bin/compare")], env=env)
        window = wait_for("the installed program's window", lambda: windows_named("Compare"))[0]
        wait_for("the window to be active", lambda: active_window() == window)
        wm_class = run(["xprop", "-id", window, "WM_CLASS"])
        if f'"{entry["StartupWMClass"]}"' not in wm_class:
            raise Failure(f"window class {wm_class.strip()} does not match the launcher")
        if "_NET_WM_ICON(CARDINAL)" not in run(["xprop", "-id", window, "_NET_WM_ICON"], check=False):
            raise Failure("the window carries no icon")
        key("alt+F4")
        wait_for("the program to end", lambda: process.poll() is not None)
        if process.returncode != 0:
            raise Failure(f"exit code {process.returncode}")
    finally:
        session.stop()


def main():
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as prefix:
        try:
            check(build, prefix)
        except Failure as failure:
            print("FAILED:", failure)
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
