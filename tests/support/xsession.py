"""A private X display for tests: Xvfb with openbox, and xdotool helpers.
Every wait has a deadline; every process started is stopped at the end."""
import os
import subprocess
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


class Session:
    def __init__(self):
        self.processes = []
        self.display = None

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def start_x(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        self.start(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A window manager's start is slow on a busy machine: seen past 20 s.
        wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                 run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), deadline=90)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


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


def activate(window):
    run(["xdotool", "windowactivate", "--sync", window])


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
