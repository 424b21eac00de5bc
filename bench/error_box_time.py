#!/usr/bin/python3
"""How long the error box takes to open on a long text, as a user meets it.

On an X server of its own with openbox, the program as built (xcb, the
machine's fonts): 100,000 digits with an "x" at the end, and an "e" with
99,999 combining acute accents, each pasted into the first box, then
Return. The time is from Return until the box's window is mapped and drawn
(its picture no longer of one colour). Both texts are measured side by side,
the program started afresh each time, three rounds; also the program's CPU
share while the box holds the text and has the focus, with nothing to do but
the caret's blink.
    bench/error_box_time.py PROGRAM [--rounds N]
e.g.  bench/error_box_time.py build-all/app/Compare
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from screen import picture  # noqa: E402
from xsession import Failure, Session, active_window, key, wait_for, windows_named  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
LENGTH = 100_000
TEXTS = {
    "digits": "9" * (LENGTH - 1) + "x",
    "marks": "e" + "\u0301" * (LENGTH - 1),
}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def settled(pid, quiet=0.3, deadline=10):
    """Waits until the program has used no CPU for quiet seconds, or gives up
    at the deadline: a program that never settles is measured as it is."""
    end = time.monotonic() + deadline
    last, since = cpu_seconds(pid), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)  # polling /proc: there is no event to wait on
        now = cpu_seconds(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return True
    return False


def drawn(window):
    """Whether the window's picture on the screen holds more than one shade."""
    low, high = picture(window).getextrema()
    return low != high


def measure(session, program, text_file):
    clip = session.start(["xclip", "-selection", "clipboard", "-i", "-quiet", text_file],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process = session.start([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"), stderr=subprocess.DEVNULL)
    try:
        window = wait_for("the window", lambda: windows_named("Compare"))[0]
        wait_for("the window to be active", lambda: active_window() == window)
        key("ctrl+v")
        settled(process.pid)
        before = cpu_seconds(process.pid)
        time.sleep(2)  # measuring a program left alone: nothing to wait for
        idle = (cpu_seconds(process.pid) - before) / 2
        boxes = lambda: [w for w in windows_named("Compare") if w != window]  # noqa: E731
        start = time.monotonic()
        key("Return")
        box = wait_for("the box", boxes, 60)[0]
        wait_for("the box drawn", lambda: drawn(box), 60)
        seconds = time.monotonic() - start
        key("Return")
        wait_for("the box to close", lambda: not boxes(), 60)
        key("alt+F4")
        wait_for("the end", lambda: process.poll() is not None, 60)
        return seconds, idle
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()
        clip.terminate()
        clip.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    session = Session()
    try:
        session.start_x()
        with tempfile.TemporaryDirectory() as folder:
            files = {}
            for name, text in TEXTS.items():
                files[name] = os.path.join(folder, name)
                with open(files[name], "w", encoding="utf-8") as out:
                    out.write(text)
            times = {name: [] for name in TEXTS}
            idles = {name: [] for name in TEXTS}
            for _ in range(args.rounds):
                for name in TEXTS:
                    seconds, idle = measure(session, program, files[name])
                    times[name].append(seconds)
                    idles[name].append(idle)
        for name in TEXTS:
            print(f"{name}: box in {', '.join(f'{t:.3f}' for t in times[name])} s "
                  f"(median {statistics.median(times[name]):.3f}); CPU left alone "
                  f"{', '.join(f'{i:.0%}' for i in idles[name])}")
        ratio = statistics.median(times["marks"]) / statistics.median(times["digits"])
        print(f"marks / digits: {ratio:.2f}")
    except Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
