"""What a desktop sees of an installed Compare: its files, its launcher
entry, and the program starting under a real X server and closing."""
import os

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


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if "=" in line and not line.startswith("#"):
                name, value = line.rstrip("\n").split("=", 1)
                entry[name] = value
    return entry


def launcher_for(path, program):
    """The launcher entry at path, which must start program by its full
    path, whatever PATH says (its Exec unquoted, as desktop entries quote
    it)."""
    entry = desktop_entry(path)
    started = entry.get("Exec", "").strip('"').replace("\\\\", "\\")
    if started != program:
        raise Failure(f"the launcher starts {entry.get('Exec')!r}, not {program}")
    return entry


def _read(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read().strip()
    except OSError:  # the thread ended meanwhile
        return "?"


def threads(pid):
    """What each thread of a process is doing: its name, state and the kernel
    function it waits in; enough to tell a hang on exit from a lost key."""
    described = []
    for task in sorted(os.listdir(f"/proc/{pid}/task")):
        folder = f"/proc/{pid}/task/{task}"
        state = _read(f"{folder}/stat").rsplit(")", 1)[-1].split()[:1]
        described.append(f"{_read(folder + '/comm')} {''.join(state)} {_read(folder + '/wchan')}")
    return ", ".join(described)


def start_and_close(program, entry):
    """Starts the program under a real X server: its window must carry the
    launcher's window class and an icon, and Alt+F4 close it and end it
    with code 0."""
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
        wait_for("the window to close on Alt+F4", lambda: window not in windows_named("Compare"))
        try:
            wait_for("the program to end", lambda: process.poll() is not None)
        except Failure as failure:
            raise Failure(f"{failure}; its threads: {threads(process.pid)}") from None
        if process.returncode != 0:
            raise Failure(f"exit code {process.returncode}")
    finally:
        session.stop()
