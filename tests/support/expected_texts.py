"""The words of expected-texts.txt for the tests written in Python: the same
file the C++ tests are made to read, so that they are written out once."""
import os
import re

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected", "expected-texts.txt")


def _read():
    # Lines as CMake reads them; the rest are comments.
    entry = re.compile(r"^([A-Z_]+): (.*)$")
    with open(_FILE, encoding="utf-8") as lines:
        return dict(match.groups() for match in map(entry.match, lines.read().splitlines()) if match)


_TEXTS = _read()
BIGGER = _TEXTS["BIGGER"]
SMALLER = _TEXTS["SMALLER"]
SAME = _TEXTS["SAME"]
OVERFLOW = _TEXTS["OVERFLOW"]
_BEFORE_TYPED, _AFTER_TYPED = _TEXTS["NOT_A_NUMBER"].split("%s", 1)


def not_a_number(typed):
    """The comparison's message for a text that is not a number."""
    return _BEFORE_TYPED + typed + _AFTER_TYPED


def in_box(message):
    """A message as the error box shows it, with its final full stop."""
    return message + "."
