"""What a desktop sees of an installed Compare: its files, its launcher
entry, and the program starting under a real X server and closing."""

from compare_window import close_with_alt_f4, start
from xsession import Failure, Session, run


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


def start_and_close(program, entry):
    """Starts the program under a real X server: its window must carry the
    launcher's window class and an icon, and Alt+F4 close it and end it
    with code 0."""
    session = Session()
    try:
        session.start_x()
        process, window, _ = start(session, program)
        wm_class = run(["xprop", "-id", window, "WM_CLASS"])
        if f'"{entry["StartupWMClass"]}"' not in wm_class:
            raise Failure(f"window class {wm_class.strip()} does not match the launcher")
        if "_NET_WM_ICON(CARDINAL)" not in run(["xprop", "-id", window, "_NET_WM_ICON"], check=False):
            raise Failure("the window carries no icon")
        close_with_alt_f4(process, window)
    finally:
        session.stop()
