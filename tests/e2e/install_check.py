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
import tempfile

from xsession import Failure, Session, active_window, key, run, wait_for, windows_named


def expected_files(app_id, program):
    return sorted([
        f"bin/{program}",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/man/man1/{program}.1",
        f"share/icons/hicolor/32x32/apps/{app_id}.png",
        f"share/icons/hicolor/64x64/apps/{app_id}.png",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
    ])


def installed_files(prefix):
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if "=" in line and not line.startswith("#"):
                name, value = line.rstrip("\n").split("=", 1)
                entry[name] = value
    return entry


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
    entry = desktop_entry(desktop)
    installed_program = os.path.join(prefix, "bin", program)
    # The launcher reaches our program whatever PATH says.
    exec_path = entry.get("Exec", "").strip('"').replace("\\\\", "\\")
    if entry.get("Name") != "Compare" or entry.get("Icon") != app_id or exec_path != installed_program:
        raise Failure(f"launcher entry: {entry}")
    start_and_close(installed_program, entry)


def validate(command):
    """A validator passes by its exit code; what it said, on either stream,
    goes with its failure."""
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        said = "\n".join(stream.strip() for stream in (result.stdout, result.stderr) if stream.strip())
        raise Failure(f"{command[0]} exit {result.returncode}: {said}")


def start_and_close(program, entry):
    """Starts the program under a real X server: its window must carry the
    launcher's window class and an icon, and Alt+F4 end it with code 0."""
    session = Session()
    try:
        session.start_x()
        process = session.start([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
        window = wait_for(f"the window of {program}", lambda: windows_named("Compare"))[0]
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
    app_id, program = sys.argv[2], sys.argv[3]
    # A space in the prefix: the launcher must still name the program exactly.
    with tempfile.TemporaryDirectory(prefix="install check ") as prefix:
        try:
            check(build, prefix, app_id, program)
        except Failure as failure:
            print("FAILED:", failure)
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
