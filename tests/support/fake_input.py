"""Keys for KWin's Wayland clients, through KWin's fake-input protocol
(org_kde_kwin_fake_input), which KWin's own remote-desktop portal uses.
No Debian tool speaks it (wtype's virtual keyboard is not offered by KWin
5.27, ydotool needs /dev/uinput and root), and the protocol is five
requests over Wayland's plain wire format, so this speaks it itself:
a message is its object, its size and opcode, then its arguments, each a
32-bit word or a string of a length word and zero-padded bytes.

Keys are evdev key codes, as KWin takes them, pressed and released in
order; Keyboard.key takes xdotool's names ("shift+Tab", "Return") and
Keyboard.type the characters of a US keyboard."""
import os
import socket
import struct

from xsession import Failure

DISPLAY, REGISTRY = 1, 2
# wl_display: sync, get_registry; its events: error, delete_id.
SYNC, GET_REGISTRY, ERROR = 0, 1, 0
# wl_registry: bind; its event global. wl_callback's event: done.
BIND, GLOBAL, DONE = 0, 0, 0
# org_kde_kwin_fake_input: authenticate, ..., keyboard_key (since version 4).
INTERFACE, AUTHENTICATE, KEYBOARD_KEY, KEYS_SINCE = "org_kde_kwin_fake_input", 0, 10, 4
RELEASED, PRESSED = 0, 1

# linux/input-event-codes.h
CODES = {"Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42, "alt": 56,
         "space": 57, "Home": 102, "Up": 103, "Left": 105, "Right": 106, "End": 107, "Down": 108,
         "Delete": 111, **{f"F{n}": 58 + n for n in range(1, 11)}}
for row, first in (("1234567890-=", 2), ("qwertyuiop[]", 16), ("asdfghjkl;'", 30), ("zxcvbnm,./", 44)):
    CODES.update({char: first + offset for offset, char in enumerate(row)})
CODES[" "] = CODES["space"]
SHIFTED = dict(zip('!@#$%^&*()_+{}:"<>?', "1234567890-=[];',./"))


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


class Keyboard:
    """A client of the compositor at the Wayland display given, with KWin's
    fake input bound; KWin takes it from a client it trusts (or from any
    where its permission checks are off, as in the tests' KWin)."""

    def __init__(self, display):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(10)
        self.socket.connect(display if os.path.isabs(display)
                            else os.path.join(os.environ["XDG_RUNTIME_DIR"], display))
        self.next_id = DISPLAY  # the server takes new ids only in order
        self._send(DISPLAY, GET_REGISTRY, struct.pack("=I", self._new_id()))
        globals_ = {}
        for sender, opcode, body in self._round_trip():
            if sender == REGISTRY and opcode == GLOBAL:
                name, length = struct.unpack_from("=II", body)
                interface = body[8:8 + length - 1].decode()
                globals_[interface] = (name, struct.unpack_from("=I", body, 8 + length + (-length % 4))[0])
        if INTERFACE not in globals_ or globals_[INTERFACE][1] < KEYS_SINCE:
            raise Failure(f"the compositor offers no {INTERFACE} with keys: {sorted(globals_)}")
        name, _ = globals_[INTERFACE]
        self.input = self._new_id()
        self._send(REGISTRY, BIND, struct.pack("=I", name) + _string(INTERFACE)
                   + struct.pack("=II", KEYS_SINCE, self.input))
        self._send(self.input, AUTHENTICATE, _string("Compare's tests") + _string("to type as a user"))
        list(self._round_trip())

    def close(self):
        self.socket.close()

    def _new_id(self):
        self.next_id += 1
        return self.next_id

    def _send(self, sender, opcode, arguments=b""):
        self.socket.sendall(struct.pack("=II", sender, (8 + len(arguments)) << 16 | opcode) + arguments)

    def _round_trip(self):
        """The events that come before the compositor answers a sync: it has
        handled every request sent before it."""
        callback = self._new_id()
        self._send(DISPLAY, SYNC, struct.pack("=I", callback))
        pending = b""
        while True:
            while len(pending) >= 8:
                sender, word = struct.unpack_from("=II", pending)
                size = word >> 16
                if len(pending) < size:
                    break
                body, pending = pending[8:size], pending[size:]
                if sender == DISPLAY and word & 0xFFFF == ERROR:
                    message = body[12:].rstrip(b"\0").decode(errors="replace")
                    raise Failure(f"the compositor refused a request: {message}")
                if sender == callback and word & 0xFFFF == DONE:
                    return
                yield sender, word & 0xFFFF, body
            data = self.socket.recv(65536)
            if not data:
                raise Failure("the compositor closed the connection")
            pending += data

    def _keys(self, codes):
        for code in codes:
            self._send(self.input, KEYBOARD_KEY, struct.pack("=II", code, PRESSED))
        for code in reversed(codes):
            self._send(self.input, KEYBOARD_KEY, struct.pack("=II", code, RELEASED))
        list(self._round_trip())

    def key(self, chord):
        """A chord as xdotool names it: "Return", "shift+Tab", "alt+F4"."""
        try:
            self._keys([CODES[name] for name in chord.split("+")])
        except KeyError as unknown:
            raise Failure(f"no key code for {unknown} in {chord!r}") from None

    def type(self, text):
        for char in text:
            if char.isupper() or char in SHIFTED:
                self.key("shift+" + SHIFTED.get(char, char.lower()))
            else:
                self.key(char)
