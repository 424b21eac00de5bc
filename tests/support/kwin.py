"""A private KDE desktop for tests: KWin on a virtual output, with XWayland;
the program's X windows found, read and typed at with xdotool and xprop,
KWin's own shortcuts taken through its shortcut service. It offers xsession's helpers (windows_named,
active_window, activate, key, type_text), so that compare_window drives it.

The session bus is the one the test runs under (dbus-run-session). Every
wait has a deadline; every process started is stopped at the end, and every
folder made is removed."""
import os
import shutil
import subprocess
import tempfile

import xsession
from xsession import Failure, wait_for

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

KWIN = "kwin_wayland"
# The shortcuts KWin takes itself, by the names of its shortcut service.
SHORTCUTS = {"alt+F4": "Window Close"}

_bus = None


def missing():
    """What the test lacks to run here, or nothing."""
    for program in (KWIN, "Xwayland", "xdotool", "xprop", "xwininfo"):
        if not shutil.which(program):
            return f"{program} is not installed"
    return ""


def _call(name, path, interface, method, arguments=None):
    return _bus.call_sync(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 10_000, None)


class Session(xsession.Session):
    """KWin as the desktop of the programs this test starts."""

    def start_kwin(self):
        global _bus
        runtime = self.folder()
        home = self.folder()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
               "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data"),
               "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_CURRENT_DESKTOP": "KDE",
               "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5", "XDG_SESSION_TYPE": "wayland",
               "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"], "LANG": "C.UTF-8"}
        xsession.run(["dbus-update-activation-environment",
                      *(f"{name}={env[name]}" for name in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                                                            "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                            "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION",
                                                            "KDE_SESSION_VERSION"))])
        _bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # The installed binary carries a file capability, which this
        # process may not be allowed to take on: a plain copy runs without.
        kwin = os.path.join(self.folder(), KWIN)
        shutil.copyfile(shutil.which(KWIN), kwin)
        os.chmod(kwin, 0o755)
        # KWin hands its session's program the displays it made: that
        # program writes them down and waits.
        said = os.path.join(runtime, "displays")
        session = os.path.join(runtime, "session")
        with open(session, "w", encoding="utf-8") as script:
            script.write('#!/bin/sh\nprintf "%s\\n" "$DISPLAY" "$XAUTHORITY" "$WAYLAND_DISPLAY" > "$1.new"\n'
                         'mv "$1.new" "$1"\nexec sleep 3600\n')
        os.chmod(session, 0o755)
        log = tempfile.TemporaryFile(mode="w+")
        self.logs.append(log)
        compositor = self.start([kwin, "--virtual", "--xwayland", "--no-lockscreen", "--width", "1024",
                                 "--height", "768", "--exit-with-session", f"{session} {said}"],
                                env=env, stdout=log, stderr=subprocess.STDOUT)

        def started():
            if compositor.poll() is not None:
                raise Failure(f"KWin ended with {compositor.returncode}: {xsession.tail(log)}")
            if not os.path.exists(said):
                return None
            with open(said, encoding="utf-8") as file:
                return file.read().split("\n")[:3]

        display, authority, wayland = wait_for("KWin and its XWayland", started, deadline=xsession.scaled(60))
        os.environ.update({key: env[key] for key in ("XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                                     "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                     "KDE_FULL_SESSION", "KDE_SESSION_VERSION")})
        os.environ.update({"DISPLAY": display, "WAYLAND_DISPLAY": os.path.join(runtime, wayland)})
        if authority:
            os.environ["XAUTHORITY"] = authority
        else:
            os.environ.pop("XAUTHORITY", None)  # XWayland takes this user's programs without
        self.display = display
        # What the session bus starts (KDE's portal, a program with windows
        # of its own) shows them on KWin.
        xsession.run(["dbus-update-activation-environment", f"DISPLAY={display}",
                      f"WAYLAND_DISPLAY={os.environ['WAYLAND_DISPLAY']}"])
        # The desktop portal, which a session starts for its programs and
        # which tells them of a change of colour scheme.
        _call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "StartServiceByName",
              GLib.Variant("(su)", ("org.freedesktop.portal.Desktop", 0)))


def key(*keys):
    """Keys as xdotool names them; those KWin takes itself (Alt+F4) through
    its shortcut service, as its own key handling does, the rest to the
    program's X window."""
    for chord in keys:
        if chord in SHORTCUTS:
            _call("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component", "invokeShortcut",
                  GLib.Variant("(s)", (SHORTCUTS[chord],)))
        else:
            xsession.key(chord)


def type_text(text):
    xsession.type_text(text)


def windows_named(title):
    return xsession.windows_named(title)


def active_window():
    return xsession.active_window()


geometry = xsession.geometry
transient_for = xsession.transient_for


def activate(window):
    xsession.activate(window)
