"""A private X display for tests: Xvfb with openbox, and xdotool helpers.
Only the test's own user reaches the display: the server takes a cookie
that only that user can read. Every wait has a deadline; every process
started is stopped at the end, and every folder made is removed.

The one way the tests start X. Xvfb picks the display itself (-displayfd):
it takes the first number whose sockets are free, so it holds beside any
other X server, also one in a Debian root with a /tmp of its own, whose
lock files cannot be seen from here. As a command, for the tests that are
not written in Python:
    xsession.py COMMAND...    COMMAND on a display of its own, no window
                              manager; exits with COMMAND's status
"""
import contextlib
import os
import re
import secrets
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# Every deadline is scaled by COMPARE_TIMEOUT_SCALE, which the build sets
# for every test (the CMake setting of the same name): a slow machine
# lengthens them all at once.
SCALE = float(os.environ.get("COMPARE_TIMEOUT_SCALE") or 1)


def scaled(seconds):
    return seconds * SCALE


DEADLINE = scaled(20.0)  # seconds any one condition may take
WINDOW_MANAGER = scaled(90.0)  # a window manager's start: seen past 20 s on a busy machine
PROCESS_STOPS = scaled(5.0)  # a process asked to end, before it is killed
X_SOCKETS = "/tmp/.X11-unix"


class Failure(AssertionError):
    """What a test found that is not as it should be: the runner (unittest)
    reports it as a failure of that test."""


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def _authority_entry(cookie):
    """One Xauthority entry for any display of this machine (family
    FamilyWild, no address, no display number), in the file's own format:
    each field a big-endian length and its bytes."""
    fields = [b"", b"", b"MIT-MAGIC-COOKIE-1", cookie]
    return struct.pack(">H", 0xFFFF) + b"".join(struct.pack(">H", len(field)) + field for field in fields)


class Session:
    def __init__(self):
        self.processes = []
        self.folders = []
        self.logs = []
        self.display = None

    def folder(self, owner=None):
        """A new folder that only its owner (by default, this user) reaches,
        removed at the end."""
        folder = tempfile.mkdtemp(prefix="compare-session-")
        self.folders.append(folder)
        if owner is not None:
            os.chown(folder, owner.pw_uid, owner.pw_gid)
        return folder

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def desktop_environment(self, desktop):
        """What a desktop session gives the programs it starts, in folders of
        this session's own: a runtime folder, a home and the XDG folders in
        it, never the user's own."""
        runtime, home = self.folder(), self.folder()
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_CURRENT_DESKTOP": desktop,
                "XDG_SESSION_TYPE": "wayland", "LANG": "C.UTF-8"}

    def private_runtime(self):
        """A runtime folder (XDG_RUNTIME_DIR) of the session's own, for it and
        for what its session bus starts. The accessibility bus puts its
        socket there; without one it is the same path for every session of
        this user (~/.cache/at-spi/bus), and the first test to end removes
        the socket of the others running beside it."""
        runtime = self.folder()
        os.environ["XDG_RUNTIME_DIR"] = runtime
        if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            run(["dbus-update-activation-environment", f"XDG_RUNTIME_DIR={runtime}"])

    def start_x(self, window_manager=True):
        self.private_runtime()
        # Without a cookie, Xvfb takes every local client, another user's
        # keystrokes too. The display's number is known only once the server
        # runs, so the entry is one for any display.
        authority = os.path.join(self.folder(), "Xauthority")
        with open(authority, "wb", opener=lambda path, flags: os.open(path, flags, 0o600)) as file:
            file.write(_authority_entry(secrets.token_bytes(16)))
        os.environ["XAUTHORITY"] = authority
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-auth", authority, "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        if window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        """openbox on the session's display."""
        # Its settings and log in a folder of the test's, not in the user's
        # home, and what it says kept to tell why, should it not come up.
        home = self.folder()
        log = tempfile.TemporaryFile(mode="w+")
        self.logs.append(log)
        # Openbox names itself on the root window before it has taken its
        # key bindings: an Alt+F4 sent in between reaches the program, which
        # ignores it. It runs its --startup command once it is wholly up.
        ready = os.path.join(home, "ready")
        manager = self.start(["openbox", "--startup", f"touch {shlex.quote(ready)}"],
                             env=dict(os.environ, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home),
                             stdout=log, stderr=subprocess.STDOUT)

        def managed():
            if manager.poll() is not None:
                raise Failure(f"openbox ended with {manager.returncode}")
            return os.path.exists(ready)

        try:
            wait_for("the window manager", managed, deadline=WINDOW_MANAGER)
        except Failure as failure:
            raise Failure(f"{failure}; openbox said: {tail(log)}") from None

    @contextlib.contextmanager
    def one_test(self):
        """What a test starts within it is stopped as it ends, passed or
        failed: a failed test leaves no program running that the next one
        would meet (its window still active, say)."""
        before = len(self.processes)
        try:
            yield self
        finally:
            stop_processes(self.processes[before:])
            del self.processes[before:]

    def stop(self):
        stop_processes(self.processes)
        for log in self.logs:
            log.close()
        for folder in self.folders:
            unmount_within(folder)
            shutil.rmtree(folder, ignore_errors=True)


def unmount_within(folder):
    """The document portal, which the desktop portal starts on the session
    bus, mounts its file system (FUSE) in the runtime folder it was given
    and keeps it till that bus ends, after the test: unmounted here, as its
    owner may, so that the folder can go."""
    with open("/proc/self/mounts", encoding="utf-8") as mounts:
        points = [line.split()[1] for line in mounts]
    for point in points:
        if point.startswith(folder + os.sep):
            run(["fusermount3", "-u", "-z", point], check=False)


def make_x_sockets_folder():
    """Where X servers put their sockets, which every Debian makes at boot,
    and which neither mutter 48 nor KWin 6 makes for its XWayland (a root of
    scripts/in-debian has a /tmp of its own, and no boot). Left, as a boot
    leaves it."""
    if not os.path.isdir(X_SOCKETS):
        os.mkdir(X_SOCKETS)
        os.chmod(X_SOCKETS, 0o1777)


def stop_processes(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=PROCESS_STOPS)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def tail(file):
    """The end of what a process started by a session wrote to file."""
    file.flush()
    file.seek(0)
    return file.read()[-2000:] or "nothing"


def run(args, check=True):
    result = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def windows_named(title):
    """Visible windows whose title is exactly title (xdotool matches without
    regard to case)."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return [window for window in result.stdout.split()
            if run(["xdotool", "getwindowname", window], check=False).rstrip("\n") == title]


def active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return result.stdout.strip()


def activate(window):
    run(["xdotool", "windowactivate", "--sync", window])


def key(*keys):
    run(["xdotool", "key", "--clearmodifiers", *keys])


def type_text(text):
    run(["xdotool", "type", "--delay", "20", text])


def geometry(window):
    """A window's place on the screen and size: x, y, width, height."""
    info = dict(line.strip().split(":", 1) for line in run(["xwininfo", "-id", window]).splitlines()
                if line.strip().startswith(("Absolute", "Width:", "Height:")))
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]), int(info["Width"]),
            int(info["Height"]))


def transient_for(window):
    """The window an X window says it belongs to, or nothing."""
    said = run(["xprop", "-id", window, "WM_TRANSIENT_FOR"], check=False)
    found = re.search(r"window id # (0x[0-9a-f]+)", said)
    return str(int(found.group(1), 16)) if found else None


def net_wm(window, name):
    """The atoms of an X window's property name, as xprop lists them."""
    said = run(["xprop", "-id", window, name], check=False)
    return set(said.partition("=")[2].replace(",", " ").split())


def centre_offset(window, over, geometry=geometry):
    """How far, across and down, window's centre lies from over's, as
    geometry (by default, the X server's) places them."""
    x, y, width, height = geometry(window)
    over_x, over_y, over_width, over_height = geometry(over)
    return (abs(x + width / 2 - (over_x + over_width / 2)), abs(y + height / 2 - (over_y + over_height / 2)))


def main(command):
    with Session() as session:
        session.start_x(window_manager=False)
        return subprocess.run(command, stdin=subprocess.DEVNULL).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
