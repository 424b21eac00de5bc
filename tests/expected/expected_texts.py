"""The words of ExpectedTexts.h for the tests written in Python, read from
that header so that they are written out in one place only."""
import codecs
import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ExpectedTexts.h")
_LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def _decoded(literals):
    return b"".join(codecs.escape_decode(literal.encode())[0] for literal in literals).decode("utf-8")


def _read():
    with open(_HEADER, encoding="utf-8") as header:
        source = header.read()
    texts = {}
    for name, value in re.findall(r"std::string_view (k\w+) =((?:\s*\"(?:[^\"\\]|\\.)*\")+);", source):
        texts[name] = _decoded(_LITERAL.findall(value))
    body = source[source.index("NotANumber"):]
    texts["after_typed"] = _decoded(_LITERAL.findall(body[body.index(".append(\""):])[:1])
    return texts


_TEXTS = _read()
BIGGER = _TEXTS["kBigger"]
SMALLER = _TEXTS["kSmaller"]
SAME = _TEXTS["kSame"]
OVERFLOW = _TEXTS["kOverflow"]


def not_a_number(typed):
    """The comparison's message for a text that is not a number."""
    return "'" + typed + _TEXTS["after_typed"]


def in_box(message):
    """A message as the error box shows it, with its final full stop."""
    return message + "."
