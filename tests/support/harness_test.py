#!/usr/bin/python3
"""The test harness's own promises, apart from any test of the program:
the X display a session starts takes only clients with its cookie, which
only this user can read, and a wait ends at its deadline with a failure
the runner reports.
    harness_test.py
"""
import os
import stat
import subprocess
import time
import unittest

from xsession import Failure, Session, wait_for


class XSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = cls.enterClassContext(Session())
        cls.session.start_x()

    def query(self, **env):
        return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=dict(os.environ, **env),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)

    def test_a_client_with_the_cookie_is_served(self):
        self.assertEqual(self.query().returncode, 0)

    def test_a_client_without_the_cookie_is_turned_away(self):
        # Another user, who cannot read the cookie: nobody else types into
        # the test.
        self.assertNotEqual(self.query(XAUTHORITY=os.devnull).returncode, 0,
                            "the display takes a client without its cookie")

    def test_only_this_user_reads_the_cookie(self):
        mode = stat.S_IMODE(os.stat(os.environ["XAUTHORITY"]).st_mode)
        self.assertEqual(mode & 0o077, 0, oct(mode))


class Waiting(unittest.TestCase):
    def test_a_wait_ends_at_its_deadline_as_a_failure(self):
        started = time.monotonic()
        with self.assertRaises(AssertionError) as caught:
            wait_for("what never comes", lambda: False, deadline=0.2)
        self.assertIsInstance(caught.exception, Failure)
        self.assertIn("what never comes", str(caught.exception))
        self.assertLess(time.monotonic() - started, 5)

    def test_a_wait_gives_what_came(self):
        self.assertEqual(wait_for("a value", lambda: 42), 42)


if __name__ == "__main__":
    unittest.main(verbosity=2)
