#!/usr/bin/python3
"""What a Windows screen reader hears of Compare, under wine: UI Automation,
the interface Narrator and NVDA read programs through.

A stand-in for UIAutomationCore.dll, put in the private prefix as the
system's own, records every call Compare makes into UI Automation. A small
client asks the window for its elements, as a screen reader does first;
then the test types with real keys on its own X server and reads the record:
  - the tree: the window, both boxes and both buttons named, the result line
    as text;
  - after a verdict, a notification with exactly the verdict; after the
    same verdict again, another;
  - after a bad input, the error box's notification with exactly its
    message, and no notification from the result line it left unchanged.
A DLL that records its own loading lies beside the program under the same
name, and is never loaded.
    uia_check.py COMPARE_EXE RECORDING_DLL CLIENT_EXE PLANTED_DLL
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

from xsession import Failure, key, run, type_text, wait_for
from expected_texts import CLOSE_BUTTON, COMPARE_BUTTON, NUMBER_1, NUMBER_2, RESULT, SMALLER, TITLE, in_box, not_a_number
from compare_window import close_error_box, close_with_alt_f4, error_box, main_window, type_numbers
from wine import SLOW, environment_file, private_wine

# UI Automation's control types.
WINDOW, EDIT, BUTTON, TEXT = 50032, 50004, 50000, 50020
LINE = re.compile(r'^(\w+) (.*)$')
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unquoted(text):
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), text)


class Record:
    """The stand-in's log, read as it grows."""

    def __init__(self, path):
        self.path = path

    def lines(self, kind):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8") as log:
            return [match.group(2) for match in map(LINE.match, log.read().splitlines())
                    if match and match.group(1) == kind]

    def tree(self):
        """(control type, name) of every element, once the walk ended."""
        if "end" not in self.lines("tree"):
            return None
        elements = []
        for line in self.lines("tree"):
            if line != "end":
                depth, control_type, rest = line.split(" ", 2)
                elements.append((int(control_type), unquoted(QUOTED.findall(rest)[0])))
        return elements

    def notifications(self):
        """(control type of the element, text) of every notification."""
        found = []
        for line in self.lines("notification"):
            kind, processing, control_type, rest = line.split(" ", 3)
            name, text = (unquoted(q) for q in QUOTED.findall(rest))
            found.append((int(control_type), text))
        return found


def expect(test, what, condition):
    """Waits for what is to be heard; what is not heard fails the test, which
    goes on to the next thing to hear."""
    with test.subTest(what):
        wait_for(what, condition)


def heard(test, wine, record, program, client):
    """Starts the program, asks for its elements, types, and checks what a
    screen reader was told."""
    process = wine.start(program)
    window = main_window(deadline=SLOW)
    asked = wine.run(client, TITLE)
    if asked.returncode != 0:
        raise Failure(f"the client could not ask the window for its elements ({asked.returncode})")
    tree = wait_for("the element tree", record.tree)
    # The window's own type comes from its window handle (Qt 6.8 leaves it
    # to the system, which the stand-in is not) or from Qt (before 6.8).
    with test.subTest("the window"):
        test.assertTrue((WINDOW, TITLE) in tree or (0, TITLE) in tree, f"the window is not in the tree: {tree}")
    for element, what in (((EDIT, NUMBER_1), "the first box"),
                          ((EDIT, NUMBER_2), "the second box"), ((BUTTON, COMPARE_BUTTON), "Compare"),
                          ((BUTTON, CLOSE_BUTTON), "Close"), ((TEXT, RESULT), "the result line as text")):
        with test.subTest(what):
            test.assertIn(element, tree, f"{what} as {element}")

    run(["xdotool", "windowactivate", "--sync", window])
    type_numbers("1", "2")
    verdict = (TEXT, SMALLER)
    expect(test, "the verdict's notification", lambda: verdict in record.notifications())
    key("Return")
    expect(test, "the same verdict's second notification", lambda: record.notifications().count(verdict) == 2)

    # Back to the first box, which selects its text, and a word for it.
    key("shift+Tab")
    type_text("x")
    key("Return")
    message = in_box(not_a_number("x"))
    expect(test, "the error box's notification", lambda: any(text == message for _, text in record.notifications()))
    close_error_box(error_box(window))
    announced = record.notifications()
    with test.subTest("two verdicts and the message announced, nothing else"):
        test.assertEqual((announced.count(verdict), len(announced)), (2, 3), announced)
    close_with_alt_f4(process, window, deadline=SLOW, openbox=False)


class ScreenReaderHears(unittest.TestCase):
    program = recorder = client = planted = None

    def test_what_a_screen_reader_hears(self):
        overrides = environment_file()["WINEDLLOVERRIDES"] + ";uiautomationcore=n"
        with tempfile.TemporaryDirectory() as prefix, private_wine(prefix, WINEDLLOVERRIDES=overrides) as wine:
            record = Record(wine.path(r"C:\uia.log"))
            try:
                shutil.copy(self.recorder, wine.path(r"C:\windows\system32\uiautomationcore.dll"))
                # Another beside the program, which must not be the one taken.
                os.makedirs(wine.path(r"C:\app"))
                shutil.copy(self.program, wine.path(r"C:\app\Compare.exe"))
                shutil.copy(self.planted, wine.path(r"C:\app\uiautomationcore.dll"))
                heard(self, wine, record, r"C:\app\Compare.exe", self.client)
                with self.subTest("System32's, not the one beside the program"):
                    self.assertFalse(os.path.exists(wine.path(r"C:\planted.log")))
            finally:
                if os.path.exists(record.path):
                    with open(record.path, encoding="utf-8") as log:
                        print(log.read())


if __name__ == "__main__":
    ScreenReaderHears.program, ScreenReaderHears.recorder, ScreenReaderHears.client, ScreenReaderHears.planted = (
        os.path.abspath(path) for path in sys.argv[1:5])
    unittest.main(argv=sys.argv[:1], verbosity=2)
