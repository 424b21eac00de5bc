"""A private Wayland desktop for tests: sway on a headless output, typed at
with wtype, read with swaymsg. It offers the same
helpers as xsession (windows_named, active_window, activate, key,
type_text), so that compare_window drives either. Every wait has a
deadline; every process started is stopped at the end, and every folder
made is removed."""
import json
import os
import pwd
import subprocess
import tempfile

import xsession
from xsession import Failure, wait_for

# Windows float, as on the desktops people run (GNOME, Plasma), so that the
# window keeps its own size; Alt+F4 closes the focused window, as it does
# there; X11 programs are not wanted.
CONFIG = """\
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0
for_window [app_id=".*"] floating enable
bindsym Mod1+F4 kill
"""

_ipc = None  # its control socket, for swaymsg


class Session(xsession.Session):
    """sway as the desktop of the programs this test starts.

    sway will not run as root: as root, it runs as nobody in a folder of its
    own, and the programs, being root, can still reach its socket. The
    programs get a runtime folder of their own, and the compositor's socket
    by its full path."""

    def start_wayland(self):
        global _ipc
        owner = pwd.getpwnam("nobody") if os.getuid() == 0 else None
        runtime = self.folder(owner)
        config = os.path.join(runtime, "sway.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(CONFIG)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime, "XDG_RUNTIME_DIR": runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        command = ["sway", "--config", config]
        if owner is not None:
            command = ["setpriv", f"--reuid={owner.pw_uid}", f"--regid={owner.pw_gid}", "--clear-groups",
                       "--inh-caps=-all", *command]
        output = tempfile.TemporaryFile(mode="w+")
        compositor = self.start(command, env=env, stdout=output, stderr=subprocess.STDOUT)

        def ready():
            if compositor.poll() is not None:
                raise Failure(f"sway ended with {compositor.returncode}: {xsession.tail(output)}")
            sockets = [name for name in os.listdir(runtime) if name.startswith("sway-ipc.")]
            return sockets if sockets and os.path.exists(os.path.join(runtime, "wayland-1")) else None

        _ipc = os.path.join(runtime, wait_for("the compositor", ready)[0])
        os.environ["WAYLAND_DISPLAY"] = os.path.join(runtime, "wayland-1")
        os.environ["XDG_RUNTIME_DIR"] = self.folder()
        os.environ.pop("DISPLAY", None)
        # Keys typed by separate wtype runs reach a program only while one
        # virtual keyboard stays: this one holds it for the whole test.
        self.start(["wtype", "-k", "Shift_L", "-s", "3600000"], stderr=subprocess.DEVNULL)


def _run(args):
    result = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def swaymsg(*args):
    return json.loads(_run(["swaymsg", "--socket", _ipc, "--raw", *args]))


def windows():
    """Every program window: sway's node for it, with its title (name),
    app_id, rect (with the border) and window_rect (its own surface)."""
    found = []

    def walk(node):
        if node.get("pid"):
            found.append(node)
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(swaymsg("-t", "get_tree"))
    return found


def window(window_id):
    return next((node for node in windows() if str(node["id"]) == window_id), None)


def windows_named(title):
    return [str(node["id"]) for node in windows() if node.get("name") == title]


def active_window():
    return next((str(node["id"]) for node in windows() if node.get("focused")), "")


def activate(window_id):
    swaymsg(f"[con_id={window_id}] focus")
    wait_for("the window to have the focus", lambda: active_window() == window_id)


# xdotool's names for the modifiers, as the tests write keys, and wtype's.
MODIFIERS = {"alt": "alt", "shift": "shift", "ctrl": "ctrl", "super": "logo"}


def key(*keys):
    """Keys as xdotool names them: "Return", "shift+Tab", "alt+F4"."""
    for chord in keys:
        *held, name = chord.split("+")
        args = []
        for modifier in held:
            args += ["-M", MODIFIERS[modifier]]
        args += ["-k", name]
        for modifier in reversed(held):
            args += ["-m", MODIFIERS[modifier]]
        _run(["wtype", *args])


def type_text(text):
    _run(["wtype", "-d", "20", text])
