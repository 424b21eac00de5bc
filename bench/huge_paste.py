#!/usr/bin/python3
"""What a huge paste costs the window, under a real X server.

For each size, a text of that many bytes ("9"... then "x", so that it is
not a number) is put on the clipboard; the program, started fresh (with an
address-space limit if given), gets Ctrl+V in the first box and Return. Then:
  box      seconds from Ctrl+V to the first box (the verdict's error, or the
           refusal of a paste too long)
  again    seconds from Return to the box once more, the text in place: how
           fast the window answers once the paste is taken
  idle     CPU share over 3 s with the focus in the box and nothing to do
  peak     peak resident memory (VmHWM)
  close    seconds from Alt+F4 to the end, and the exit status
    bench/huge_paste.py PROGRAM [--limit-as BYTES] [SIZE_MB ...]
e.g.  bench/huge_paste.py build-all/app/Compare --limit-as 1500000000 1 10 100
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

# The display and wine helpers the tests use.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from xsession import Failure, Session, active_window, key, wait_for, windows_named  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def timed(what, action, condition, deadline):
    start = time.monotonic()
    action()
    wait_for(what, condition, deadline)
    return time.monotonic() - start


def measure(session, program, size_mb, limit_as, folder):
    text = os.path.join(folder, "clip.txt")
    with open(text, "w") as out:
        out.write("9" * (int(size_mb * 1_000_000) - 1) + "x")
    clip = session.start(["xclip", "-selection", "clipboard", "-i", "-quiet", text],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    command = [program] if not limit_as else ["prlimit", f"--as={limit_as}", program]
    process = session.start(command, env=dict(os.environ, QT_QPA_PLATFORM="xcb"), stderr=subprocess.PIPE)
    window = wait_for("the window", lambda: windows_named("Compare"))[0]
    wait_for("the window to be active", lambda: active_window() == window)
    boxes = lambda: [w for w in windows_named("Compare") if w != window]  # noqa: E731
    row = {"size": f"{size_mb:g} MB"}
    try:
        row["box"] = timed("a box", lambda: (key("ctrl+v"), key("Return")), boxes, 600)
        key("Return")
        wait_for("the box to close", lambda: not boxes(), 600)
        wait_for("the window to be active", lambda: active_window() == window, 600)
        row["again"] = timed("a box again", lambda: key("Return"), boxes, 600)
        key("Return")
        wait_for("the box to close", lambda: not boxes(), 600)
        before = cpu_seconds(process.pid)
        time.sleep(3)  # measuring an idle program: nothing to wait for
        row["idle"] = f"{(cpu_seconds(process.pid) - before) / 3:.0%}"
        row["peak"] = f"{peak_mb(process.pid):.0f} MB"
        row["close"] = timed("the end", lambda: key("alt+F4"), lambda: process.poll() is not None, 600)
    except Failure as failure:
        row["failed"] = str(failure)
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()
        clip.terminate()
    row["exit"] = process.returncode
    if process.returncode not in (0, None):
        row["stderr"] = process.stderr.read().decode(errors="replace").strip()[-200:]
    return row


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--limit-as", type=int, default=0)
    parser.add_argument("sizes", nargs="*", type=float, default=[1, 10, 100])
    args = parser.parse_intermixed_args()
    session = Session()
    try:
        session.start_x()
        with tempfile.TemporaryDirectory() as folder:
            print("| size | box (s) | again (s) | idle CPU | peak memory | close (s) | exit |")
            print("|---|---|---|---|---|---|---|")
            for size in args.sizes:
                row = measure(session, os.path.abspath(args.program), size, args.limit_as, folder)
                cell = lambda name: f"{row[name]:.2f}" if isinstance(row.get(name), float) else str(row.get(name, "-"))  # noqa: E731
                print(f"| {row['size']} | {cell('box')} | {cell('again')} | {cell('idle')} | {cell('peak')} | "
                      f"{cell('close')} | {cell('exit')} |", flush=True)
                for extra in ("failed", "stderr"):
                    if extra in row:
                        print(f"    {extra}: {row[extra]}", flush=True)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
