"""A private KDE desktop for tests: KWin on a virtual output, with XWayland.
Two desktops for compare_window to drive, each with xsession's helpers
(windows_named, active_window, activate, key, type_text, geometry,
transient_for): this module, for the program as an X client, its windows
found, read and typed at with xdotool and xprop; and `wayland`, for the
program as a Wayland client, its windows as KWin knows them (asked through
a KWin script), typed at through KWin's fake input, pictured through KWin's
screenshot service. KWin's own shortcuts (Alt+F4) go through its shortcut
service in both.

The session bus is the one the test runs under (dbus-run-session). Every
wait has a deadline; every process started is stopped at the end, and every
folder made is removed."""
import json
import os
import re
import select
import shutil
import subprocess
import tempfile

from PIL import Image

import fake_input
import xsession
from xsession import Failure, wait_for

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

KWIN = "kwin_wayland"
# The shortcuts KWin takes itself, by the names of its shortcut service.
SHORTCUTS = {"alt+F4": "Window Close"}

_bus = None
_keyboard = None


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
        global _bus, _keyboard
        xsession.make_x_sockets_folder()
        env = dict(self.desktop_environment("KDE"), KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5",
                   DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                   # KWin hands its fake input and its screenshots to programs
                   # it finds installed with a desktop entry that asks for
                   # them; the test, run from its folder, is none.
                   KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        runtime = env["XDG_RUNTIME_DIR"]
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
        _keyboard = fake_input.Keyboard(os.environ["WAYLAND_DISPLAY"])

    def stop(self):
        if _keyboard:
            _keyboard.close()
        super().stop()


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


# What a KWin script is given to hand over what it found: a call to the
# test's own connection, and the window list of KWin 5 or 6.
SCRIPT_INTERFACE = Gio.DBusNodeInfo.new_for_xml(
    '<node><interface name="org.compare.Test"><method name="Said"><arg type="s"/></method></interface></node>')
SCRIPT_PATH = "/org/compare/Test"
SCRIPT_PRELUDE = """
function said(value) {{ callDBus("{name}", "{path}", "org.compare.Test", "Said", JSON.stringify(value)); }}
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
function described(w) {{
    var g = w.frameGeometry;
    return {{id: w.internalId.toString(), caption: w.caption, x: g.x, y: g.y, width: g.width, height: g.height,
             transientFor: w.transientFor ? w.transientFor.internalId.toString() : null, modal: w.modal,
             minimizable: w.minimizable, maximizable: w.maximizable, skipTaskbar: w.skipTaskbar,
             minimized: w.minimized, active: w === active()}};
}}
function active() {{ return workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient; }}
function byId(id) {{ return windows.filter(function(w) {{ return w.internalId.toString() == id; }})[0]; }}
function activate(w) {{ if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w; }}
"""
# KWin numbers windows of one caption: the second "Compare" is "Compare <2>"
# (with a left-to-right mark after it, for an X window).
NUMBERED = re.compile(r" <\d+>\u200e?$")
_scripts = 0
_answers = []


def _said(connection, sender, path, interface, method, arguments, invocation):
    _answers.append(json.loads(arguments.unpack()[0]))
    invocation.return_value(None)


def _answered():
    """The answers come as calls, which the main loop hands to _said."""
    while GLib.MainContext.default().iteration(False):
        pass
    return _answers


def kwin_script(body):
    """What a KWin script hands to said(): KWin runs it in the compositor,
    where the windows are known; it calls back on the test's connection."""
    global _scripts
    if not _scripts:
        # PyGObject 3.50 (Debian 13) names the call anew; 3.42 has the old name alone.
        register = getattr(_bus, "register_object_with_closures2", _bus.register_object)
        register(SCRIPT_PATH, SCRIPT_INTERFACE.interfaces[0], _said, None, None)
    _scripts += 1
    name = f"compare-test-{_scripts}"
    with tempfile.NamedTemporaryFile("w", suffix=".js", encoding="utf-8") as script:
        script.write(SCRIPT_PRELUDE.format(name=_bus.get_unique_name(), path=SCRIPT_PATH) + body)
        script.flush()
        number = _call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                       GLib.Variant("(ss)", (script.name, name))).unpack()[0]
        try:
            # Its object: /N in KWin 5, /Scripting/ScriptN in KWin 6.
            for path in (f"/Scripting/Script{number}", f"/{number}"):
                try:
                    _call("org.kde.KWin", path, "org.kde.kwin.Script", "run")
                    break
                except GLib.Error:
                    continue
            else:
                raise Failure(f"KWin loaded the script as {number}, and shows no object to run it by")
            _answers.clear()
            return wait_for("KWin's script to answer", _answered, deadline=xsession.scaled(10))[0]
        finally:
            _call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                  GLib.Variant("(s)", (name,)))


def screenshots_missing():
    """Why KWin takes no screenshots here, or nothing. KWin 6 takes them
    only where it composites with OpenGL: on a machine with no GPU it paints
    with QPainter and offers no screenshot service."""
    nodes = _call("org.kde.KWin", "/org/kde/KWin", "org.freedesktop.DBus.Introspectable", "Introspect").unpack()[0]
    if '<node name="ScreenShot2"/>' in nodes:
        return ""
    return "KWin offers no screenshot service (org.kde.KWin.ScreenShot2), as KWin 6 without OpenGL"


# QImage's formats of one little-endian 32-bit word a pixel, blue first:
# RGB32, ARGB32, ARGB32_Premultiplied.
QIMAGE_32_BITS = (4, 5, 6)


class Wayland:
    """Windows as KWin knows them, by KWin's ids: the program's Wayland
    windows, of which only KWin can tell, and its X windows as KWin has
    them (minimised, active)."""

    @staticmethod
    def windows():
        return kwin_script("said(windows.map(described));")

    @classmethod
    def window(cls, window):
        return next((found for found in cls.windows() if found["id"] == window), None)

    @classmethod
    def windows_named(cls, title):
        return [found["id"] for found in cls.windows() if NUMBERED.sub("", found["caption"]) == title]

    @staticmethod
    def active_window():
        return kwin_script("said(active() ? active().internalId.toString() : null);")

    @staticmethod
    def activate(window):
        kwin_script(f"activate(byId({json.dumps(window)})); said(true);")

    @staticmethod
    def minimise(window):
        """As the window's minimise button does."""
        kwin_script(f"byId({json.dumps(window)}).minimized = true; said(true);")

    @staticmethod
    def choose(window):
        """As a click on the window's entry in the task list does: shown
        again, and given the focus."""
        kwin_script(f"var w = byId({json.dumps(window)}); w.minimized = false; activate(w); said(true);")

    @staticmethod
    def key(*keys):
        for chord in keys:
            if chord in SHORTCUTS:
                key(chord)
            else:
                _keyboard.key(chord)

    @staticmethod
    def type_text(text):
        _keyboard.type(text)

    @classmethod
    def geometry(cls, window):
        found = cls.window(window)
        return found["x"], found["y"], found["width"], found["height"]

    @classmethod
    def transient_for(cls, window):
        return cls.window(window)["transientFor"]

    @staticmethod
    def picture(window):
        """The window's content as KWin composites it, through its
        screenshot service: the pixels come down a pipe, in the QImage
        format its answer names."""
        reading, writing = os.pipe()
        try:
            descriptors = Gio.UnixFDList()
            descriptors.append(writing)
            os.close(writing)
            answer, _ = _bus.call_with_unix_fd_list_sync(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureWindow",
                GLib.Variant("(sa{sv}h)", (window, {"include-decoration": GLib.Variant("b", False)}, 0)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10_000, descriptors, None)
            del descriptors  # KWin holds the other end now: the pipe ends with its writing
            said = answer.unpack()[0]
            data = b""
            while select.select([reading], [], [], xsession.scaled(10))[0]:
                chunk = os.read(reading, 1 << 20)
                if not chunk:
                    break
                data += chunk
        finally:
            os.close(reading)
        width, height, stride = said["width"], said["height"], said["stride"]
        if said.get("format") not in QIMAGE_32_BITS or len(data) < stride * height:
            raise Failure(f"KWin's screenshot: {said}, {len(data)} bytes")
        return Image.frombuffer("RGB", (width, height), data, "raw", "BGRX", stride, 1)


wayland = Wayland()
