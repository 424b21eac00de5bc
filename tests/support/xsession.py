"""A private X display for tests: Xvfb with openbox, and xdotool helpers.
Every wait has a deadline; every process started is stopped at the end."""
import os
import random
import secrets
import shutil
import struct
import subprocess
import tempfile
import time

DEADLINE = 20.0  # seconds any one condition may take


class Failure(Exception):
    pass


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def write_cookie(path):
    """An Xauthority file with one MIT-MAGIC-COOKIE-1 for any display of this
    machine (family FamilyWild), readable by this user alone."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as file:
        file.write(struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1")
                   + counted(secrets.token_bytes(16)))


class Session:
    def __init__(self):
        self.processes = []
        self.display = None
        self.private = None

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def start_x(self):
        # Only this user's programs may reach the display: its cookie is in a
        # file only this user can read.
        self.private = tempfile.mkdtemp(prefix="compare-x-")
        cookie = os.path.join(self.private, "Xauthority")
        write_cookie(cookie)
        for _ in range(8):
            number = self._start_xvfb(cookie)
            if number:
                break
        else:
            raise Failure("Xvfb did not start on any display tried")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        os.environ["XAUTHORITY"] = cookie
        # A window manager that has not come up in 45 s (seen a few times
        # while other test runs shared the machine) is started once more,
        # and what the first one said is printed.
        for attempt in (1, 2):
            log = os.path.join(self.private, f"openbox-{attempt}.log")
            with open(log, "w") as output:
                manager = self.start(["openbox", "--replace"], stdout=output, stderr=subprocess.STDOUT)
            try:
                wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                         run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), deadline=45)
                return
            except Failure as failure:
                state = "runs" if manager.poll() is None else f"ended with {manager.returncode}"
                with open(log) as output:
                    problem = f"{failure} (openbox {state}; it said: {output.read()[-2000:]!r})"
            manager.kill()
            manager.wait()
            if attempt == 2:
                raise Failure(problem)
            print("starting the window manager again:", problem, flush=True)

    def _start_xvfb(self, cookie):
        """Xvfb on a display number picked at random, which a client reaches
        with the cookie and not without; None when that number is taken. A
        root of its own hides the other servers' lock files, not their
        abstract sockets, which are the machine's: a number that looks free
        could be another server's, and a client would reach that one."""
        number = str(random.randrange(100, 30000))
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", ":" + number, "-displayfd", str(write_end), "-auth", cookie, "-screen", "0",
                                   "1024x768x24", "-nolisten", "tcp"], stdin=subprocess.DEVNULL,
                                  pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            ready = pipe.readline().strip()
        def reached(authority):
            return subprocess.run(["xprop", "-root", "-display", ":" + number], stdin=subprocess.DEVNULL,
                                  capture_output=True, env=dict(os.environ, XAUTHORITY=authority)).returncode == 0
        if ready != number or not reached(cookie) or reached(os.devnull):
            server.terminate()
            server.wait()
            return None
        self.processes.append(server)
        return number

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.private:
            shutil.rmtree(self.private, ignore_errors=True)


def run(args, check=True):
    result = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def windows_named(title):
    """Visible windows whose title is exactly title (xdotool matches without
    regard to case)."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return [window for window in result.stdout.split()
            if run(["xdotool", "getwindowname", window], check=False).rstrip("\n") == title]


def active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return result.stdout.strip()


def key(*keys):
    run(["xdotool", "key", "--clearmodifiers", *keys])


def type_text(text):
    run(["xdotool", "type", "--delay", "20", text])


def report(failures):
    """Prints every failure and a verdict; returns the exit status."""
    for failure in failures:
        print("FAILED:", failure)
    print("passed" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0
