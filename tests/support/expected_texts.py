"""The words of expected-texts.txt for the tests written in Python: the same
file the C++ tests are made to read, so that they are written out once."""
import os
import re

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected", "expected-texts.txt")


def _read():
    # Lines as CMake reads them; the rest are comments.
    entry = re.compile(r"^([A-Z0-9_]+): (.*)$")
    with open(_FILE, encoding="utf-8") as lines:
        return dict(match.groups() for match in map(entry.match, lines.read().splitlines()) if match)


_TEXTS = _read()
BIGGER = _TEXTS["BIGGER"]
SMALLER = _TEXTS["SMALLER"]
SAME = _TEXTS["SAME"]
OVERFLOW = _TEXTS["OVERFLOW"]
TITLE = _TEXTS["TITLE"]
GROUP = _TEXTS["GROUP"]
NUMBER_1 = _TEXTS["NUMBER_1"]
NUMBER_2 = _TEXTS["NUMBER_2"]
COMPARE_BUTTON = _TEXTS["COMPARE_BUTTON"]
CLOSE_BUTTON = _TEXTS["CLOSE_BUTTON"]
RESULT = _TEXTS["RESULT"]
# What tesseract reads surely of the error message in the box under wine:
# the end of its long word. It misses the umlaut and the quotes, and reads
# "kein" in Qt 6.8's text at this size as "Kem"; Ctrl+C copies the rest.
READABLE_IN_BOX = "kommawert"
assert READABLE_IN_BOX in _TEXTS["NOT_A_NUMBER"]
_BEFORE_TYPED, _AFTER_TYPED = _TEXTS["NOT_A_NUMBER"].split("%s", 1)


def not_a_number(typed):
    """The comparison's message for a text that is not a number."""
    return _BEFORE_TYPED + typed + _AFTER_TYPED


def in_box(message):
    """A message as the error box shows it, with its final full stop."""
    return message + "."
