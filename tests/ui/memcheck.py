#!/usr/bin/python3
"""Runs a test program under valgrind's memcheck and fails on a definite
error of ours: an invalid read, write or free, a jump or value that depends
on uninitialised memory, or memory definitely lost, whose innermost frames
lie in our own sources. What the libraries below do is theirs, and so are
the "possibly lost" blocks of threads that Qt and QTest start; every stack
passes through our main(), so a frame of ours further out says nothing.
    memcheck.py SOURCE_DIR PROGRAM [ARGUMENT...]
"""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from xsession import scaled

DEFINITE = {"InvalidRead", "InvalidWrite", "InvalidFree", "MismatchedFree", "InvalidJump", "Overlap",
            "UninitCondition", "UninitValue", "SyscallParam", "ClientCheck", "Leak_DefinitelyLost"}
# How far from where it happened a frame of ours counts: past the
# allocator's frames, the string functions valgrind replaces and a Qt call
# or two made from our code.
INNERMOST = 4


class Memcheck(unittest.TestCase):
    source_dir = command = None

    def test_no_definite_error_of_ours(self):
        with tempfile.TemporaryDirectory() as work:
            report = os.path.join(work, "memcheck.xml")
            run = subprocess.run(["valgrind", "--tool=memcheck", "--xml=yes", f"--xml-file={report}",
                                  "--leak-check=full", "--show-leak-kinds=definite",
                                  "--errors-for-leak-kinds=definite", "--num-callers=40", "--track-origins=yes",
                                  *self.command], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=scaled(900))
            self.assertEqual(run.returncode, 0, f"the program itself failed: {run.stdout[-3000:]} {run.stderr[-3000:]}")
            ours = []
            for error in ElementTree.parse(report).getroot().iter("error"):
                if error.findtext("kind") not in DEFINITE:
                    continue
                frames = [(frame.findtext("dir") or "", frame.findtext("file") or "", frame.findtext("fn") or "",
                           frame.findtext("line") or "") for frame in error.find("stack").iter("frame")]
                if any(directory and os.path.realpath(directory).startswith(self.source_dir)
                       for directory, _, _, _ in frames[:INNERMOST]):
                    what = error.findtext("what") or error.findtext("xwhat/text") or error.findtext("kind")
                    where = "\n".join(f"    {fn} ({file}:{line})" for _, file, fn, line in frames[:12])
                    ours.append(f"{what}\n{where}")
        self.assertFalse(ours, f"{len(ours)} errors in our code:\n" + "\n".join(ours))


if __name__ == "__main__":
    Memcheck.source_dir, Memcheck.command = os.path.realpath(sys.argv[1]), sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
