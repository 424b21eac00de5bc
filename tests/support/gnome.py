"""A private GNOME desktop for tests: GNOME Shell, headless, on a virtual
monitor, with XWayland; typed at through mutter's remote desktop interface,
as a user's keyboard reaches it; its X windows found and read with xdotool
and xprop; pictures through GNOME Shell's screenshot interface; GNOME's
settings for X programs from its settings daemon, the monitor's scale among
them (set_scale). It offers
xsession's helpers (windows_named, active_window, activate, key, type_text)
for the program's X windows, so that compare_window drives it.

GNOME Shell wants a system bus and a session bus: the system bus is a bus
daemon of the test's own, so that no logind or other system service is
needed or touched; the session bus is the one the test runs under
(dbus-run-session). Every wait has a deadline; every process started is
stopped at the end, and every folder made is removed."""
import os
import re
import shutil
import subprocess
import tempfile

import xsession
from xsession import Failure, wait_for

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# What a missing or unusable GNOME Shell is reported as, for the line that
# says the test was left out.
SHELL = "gnome-shell"
# GNOME's settings daemon's part that hands X programs the desktop's
# settings (the scale as Xft.dpi among them), as every GNOME session runs it.
XSETTINGS = "/usr/libexec/gsd-xsettings"
# Big enough for mutter to offer a scale of 2 (800 by 600 logical pixels).
MONITOR = "1600x1200"
DISPLAY_CONFIG = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig")
TEMPORARY = 1  # a configuration applied for the session, not stored

_bus = None        # the session bus, to talk to the shell and mutter
_keyboard = None   # mutter's remote desktop session, which types


def missing():
    """What the test lacks to run here, or nothing."""
    for program in (SHELL, "Xwayland", "dbus-daemon", "xdotool", "xprop", XSETTINGS):
        if not shutil.which(program):
            return f"{program} is not installed"
    return ""


def _bus_daemon(session, address, env):
    """A bus daemon of the test's own at address; returns once it answers."""
    session.start(["dbus-daemon", "--session", "--nofork", "--nosyslog", f"--address={address}"],
                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(f"the bus at {address}", lambda: _answers(address))


def _answers(address):
    try:
        Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None).close_sync(None)
        return True
    except GLib.Error:
        return False


def _call(name, path, interface, method, arguments=None, reply=None):
    return _bus.call_sync(name, path, interface, method, arguments, GLib.VariantType(reply) if reply else None,
                          Gio.DBusCallFlags.NONE, 10_000, None)


def _shell_property(name):
    return _call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", ("org.gnome.Shell", name)), "(v)").unpack()[0]


def _xwayland(shell_pid):
    """The display and authority file of the XWayland the shell started."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                args = cmdline.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        if parent == shell_pid and os.path.basename(args[0]) == "Xwayland":
            display = next((arg for arg in args if re.fullmatch(r":\d+", arg)), None)
            authority = args[args.index("-auth") + 1] if "-auth" in args else None
            if display:
                return display, authority
    return None


class Session(xsession.Session):
    """GNOME Shell as the desktop of the programs this test starts."""

    def start_gnome(self):
        global _bus, _keyboard
        xsession.make_x_sockets_folder()
        env = self.desktop_environment("GNOME")
        runtime = env["XDG_RUNTIME_DIR"]
        # The system bus: one of the test's own, where the shell finds no
        # logind and no other system service, and goes on without them.
        system_bus = f"unix:path={runtime}/system_bus_socket"
        _bus_daemon(self, system_bus, env)
        env["DBUS_SYSTEM_BUS_ADDRESS"] = system_bus
        # The session bus the test runs under (dbus-run-session), and what
        # it starts (dconf, the portal, the accessibility bus) with the
        # session's folders, never the user's own.
        env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        xsession.run(["dbus-update-activation-environment",
                      *(f"{name}={env[name]}" for name in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                                                            "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                            "XDG_CURRENT_DESKTOP", "DBUS_SYSTEM_BUS_ADDRESS"))])
        _bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        log = tempfile.TemporaryFile(mode="w+")
        self.logs.append(log)
        shell = self.start([SHELL, "--headless", "--wayland", "--virtual-monitor", MONITOR], env=env,
                           stdout=log, stderr=subprocess.STDOUT)

        def started():
            if shell.poll() is not None:
                raise Failure(f"GNOME Shell ended with {shell.returncode}: {xsession.tail(log)}")
            try:
                version = _shell_property("ShellVersion")
            except GLib.Error:
                return None
            return version and _xwayland(shell.pid)

        display, authority = wait_for("GNOME Shell and its XWayland", started, deadline=xsession.scaled(60))
        os.environ.update({key: env[key] for key in ("XDG_RUNTIME_DIR", "DBUS_SYSTEM_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                                                     "XDG_SESSION_TYPE", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                     "XDG_CACHE_HOME")})
        os.environ.update({"DISPLAY": display, "WAYLAND_DISPLAY": os.path.join(runtime, "wayland-0")})
        if authority:
            os.environ["XAUTHORITY"] = authority
        self.display = display
        self.start([XSETTINGS], env=dict(env, DISPLAY=display, **({"XAUTHORITY": authority} if authority else {})),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("GNOME's settings for X programs", lambda: _x_dpi() == 96)
        # The desktop portal, which a session starts for its programs and
        # which tells them light or dark.
        _call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "StartServiceByName",
              GLib.Variant("(su)", ("org.freedesktop.portal.Desktop", 0)), "(u)")
        # The shell opens on its overview once it has started, as at a
        # login: closed, the desktop is as a user has it who started a program.
        wait_for("the overview of a shell started", lambda: _shell_property("OverviewActive"),
                 deadline=xsession.scaled(60))
        _call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
              GLib.Variant("(ssv)", ("org.gnome.Shell", "OverviewActive", GLib.Variant("b", False))))
        wait_for("the overview to close", lambda: not _shell_property("OverviewActive"))
        path = _call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                     "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)").unpack()[0]
        _call("org.gnome.Mutter.RemoteDesktop", path, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
        _keyboard = path
        # mutter drops what a new virtual keyboard sends before it is wholly
        # set up: a Shift pressed and let go, before any program is there.
        key("shift")


def _x_dpi():
    """Xft.dpi in the X resources the settings daemon keeps on the root
    window (xprop shows the property's tabs and newlines escaped)."""
    said = re.search(r"Xft\.dpi:(?:\\t|\s)*(\d+)", xsession.run(["xprop", "-root", "RESOURCE_MANAGER"], check=False))
    return int(said.group(1)) if said else None


def set_scale(scale):
    """The monitor's scale, as GNOME's display settings set it: through
    mutter's display configuration, for the session. The settings daemon
    hands it to X programs started after, as Xft.dpi."""
    serial, monitors, _, _ = _call(*DISPLAY_CONFIG, "GetCurrentState", None,
                                   "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})").unpack()
    (connector, *_), modes, _ = monitors[0]
    mode = next(mode[0] for mode in modes if mode[6].get("is-current"))
    _call(*DISPLAY_CONFIG, "ApplyMonitorsConfig",
          GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                       (serial, TEMPORARY, [(0, 0, float(scale), 0, True, [(connector, mode, {})])], {})))
    wait_for(f"X programs told a scale of {scale}", lambda: _x_dpi() == 96 * scale)


def screenshot(path):
    """The whole screen as GNOME Shell shows it, into path (PNG). The shell
    takes pictures for the owners of a few names only, GNOME's screenshot
    tool's among them: the test takes that name."""
    _call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), "(u)")
    done, written = _call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                          "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)").unpack()
    if not done:
        raise Failure("GNOME Shell took no screenshot")
    return written


# xdotool's names for keys, as the tests write them, and their X keysyms.
KEYSYMS = {"Return": 0xff0d, "Tab": 0xff09, "Escape": 0xff1b, "BackSpace": 0xff08, "F4": 0xffc1,
           "shift": 0xffe1, "ctrl": 0xffe3, "alt": 0xffe9, "super": 0xffeb, "space": 0x20}


def _keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and 0x20 < ord(name) < 0x100:
        return ord(name)  # Latin-1's keysyms are its code points
    raise Failure(f"no keysym known for {name!r}")


def _press(keysym, down):
    _call("org.gnome.Mutter.RemoteDesktop", _keyboard, "org.gnome.Mutter.RemoteDesktop.Session",
          "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down)))


def key(*keys):
    """Keys as xdotool names them ("Return", "shift+Tab", "alt+F4"), through
    mutter, which takes its own (Alt+F4) and passes on the rest."""
    for chord in keys:
        held = [_keysym(name) for name in chord.split("+")]
        for keysym in held:
            _press(keysym, True)
        for keysym in reversed(held):
            _press(keysym, False)


def type_text(text):
    for character in text:
        key(" " if character == " " else character)


def windows_named(title):
    """The programs' windows of that title: not the frames mutter 48 draws
    around X windows, which are windows of the title's too, of a client of
    mutter's own."""
    return [window for window in xsession.windows_named(title)
            if "mutter-x11-frames" not in xsession.run(["xprop", "-id", window, "WM_CLASS"], check=False)]


def active_window():
    return xsession.active_window()


def activate(window):
    xsession.activate(window)


geometry = xsession.geometry
transient_for = xsession.transient_for
