#!/usr/bin/python3
"""Start-up time (process start to the window mapped on screen) and peak
memory of programs, measured in turn on one private X display, each as a
ratio to the second, the yardstick.
    bench/startup.py build-all/app/Compare build-all/bench/bare_window [RUNS]
For Windows programs, under wine, each from a copy of its own folder (with
the DLLs a shared build keeps beside it):
    bench/startup.py --wine build-windows/dist/Compare-<version>-windows-x64/Compare.exe \
        build-windows/bare_window.exe [OTHER.exe...] [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The display and wine helpers the tests use.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from xsession import Session, key  # noqa: E402
from wine import environment_file  # noqa: E402


def mapped_window(title):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            capture_output=True, text=True)
    return result.stdout.split()


WINE = None  # the wine prefix, when measuring Windows programs


def one_run(program):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    command = [program]
    if WINE:
        env.update(environment_file(), WINEPREFIX=WINE)
        command = ["wine", program]
    started = time.monotonic()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", *command], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = started + 30
    while not (windows := mapped_window("Compare")):  # polled tightly: the figure is the time to this point
        if process.poll() is not None or time.monotonic() > deadline:
            raise SystemExit(f"{program} showed no window")
        time.sleep(0.002)
    elapsed = time.monotonic() - started
    # Mapped is not yet focused everywhere (wine): Alt+F4 goes to the window.
    subprocess.run(["xdotool", "windowactivate", "--sync", windows[0]], capture_output=True)
    key("alt+F4")
    _, err = process.communicate(timeout=30)
    peak_kib = int(err.strip().splitlines()[-1])
    return elapsed, peak_kib


def copied_with_its_dlls(program, folder):
    """A copy of a Windows program with the DLLs and Qt plugin folders that
    stand beside it (none for a program linked statically)."""
    source = os.path.dirname(os.path.abspath(program))
    os.makedirs(folder)
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if name == os.path.basename(program) or name.lower().endswith(".dll"):
            shutil.copy2(path, folder)
        elif name in ("platforms", "styles") and os.path.isdir(path):
            shutil.copytree(path, os.path.join(folder, name))
    return os.path.join(folder, os.path.basename(program))


def main():
    global WINE
    arguments = sys.argv[1:]
    work = tempfile.TemporaryDirectory()
    runs = int(arguments.pop()) if arguments[-1].isdigit() else 20
    names = [a for a in arguments if a != "--wine"]
    if arguments[0] == "--wine":
        programs = []
        for number, program in enumerate(arguments[1:]):
            programs.append(copied_with_its_dlls(program, os.path.join(work.name, str(number))))
        WINE = os.path.join(work.name, "prefix")
        subprocess.run(["wine", "wineboot", "--init"], env=dict(os.environ, **environment_file(), WINEPREFIX=WINE),
                       capture_output=True)
    else:
        programs = [os.path.abspath(p) for p in arguments]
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
        if WINE:
            subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=WINE), check=False)
    base_time = statistics.median(results[programs[1]][0])
    base_memory = statistics.median(results[programs[1]][1])
    for name, program in zip(names, programs):
        times, memory = results[program]
        t, m = statistics.median(times), statistics.median(memory)
        print(f"{name}: start-up median {t * 1000:6.1f} ms ({t / base_time:.3f}x), "
              f"peak RSS median {m / 1024:6.1f} MiB ({m / base_memory:.3f}x), {len(times)} runs")


if __name__ == "__main__":
    main()
