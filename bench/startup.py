#!/usr/bin/python3
"""Start-up time (process start to the window mapped on screen) and peak
memory of two programs, measured in turn on one private X display.
    bench/startup.py build/app/compare build/bench/bare_window [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import Session, key  # noqa: E402


def mapped_window(title):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            capture_output=True, text=True)
    return result.stdout.split()


def one_run(program):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    started = time.monotonic()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = started + 30
    while not mapped_window("Compare"):  # polled tightly: the figure is the time to this point
        if process.poll() is not None or time.monotonic() > deadline:
            raise SystemExit(f"{program} showed no window")
        time.sleep(0.002)
    elapsed = time.monotonic() - started
    key("alt+F4")
    _, err = process.communicate(timeout=30)
    peak_kib = int(err.strip().splitlines()[-1])
    return elapsed, peak_kib


def main():
    programs = [os.path.abspath(p) for p in sys.argv[1:3]]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    session = Session()
    results = {p: ([], []) for p in programs}
    try:
        session.start_x()
        for program in programs:  # warm the file cache
            one_run(program)
        for _ in range(runs):
            for program in programs:
                seconds, kib = one_run(program)
                results[program][0].append(seconds)
                results[program][1].append(kib)
    finally:
        session.stop()
    base_time = statistics.median(results[programs[1]][0])
    base_memory = statistics.median(results[programs[1]][1])
    for program in programs:
        times, memory = results[program]
        t, m = statistics.median(times), statistics.median(memory)
        print(f"{os.path.basename(program):12s} start-up median {t * 1000:6.1f} ms ({t / base_time:.3f}x), "
              f"peak RSS median {m / 1024:6.1f} MiB ({m / base_memory:.3f}x), {len(times)} runs")


if __name__ == "__main__":
    main()
