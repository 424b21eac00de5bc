"""Windows programs under wine, for the tests that meet them as a user does:
a private prefix set up as tests/wine/wine.env says, on the test's own display.
Every wait has a deadline."""
import contextlib
import os
import re
import subprocess
import tempfile

from xsession import Session, scaled

HERE = os.path.dirname(os.path.abspath(__file__))

SLOW = scaled(90.0)  # wine's first start of a program in a new prefix takes a while


def kept_environment():
    """What of this process's environment wine is given (tests/wine/wine.keep):
    wine hands its environment on to every Windows program."""
    with open(os.path.join(HERE, "..", "wine", "wine.keep"), encoding="utf-8") as lines:
        names = {line.strip() for line in lines if line.strip() and not line.startswith("#")}
    return {name: value for name, value in os.environ.items() if name in names}


def environment_file():
    """tests/wine/wine.env, as NAME=value pairs."""
    with open(os.path.join(HERE, "..", "wine", "wine.env"), encoding="utf-8") as lines:
        return dict(match.groups() for match in map(re.compile(r"^([A-Z_]+)=(.*)$").match, lines) if match)


class Wine:
    def __init__(self, session, prefix, **overrides):
        """A prefix for programs on the session's display; overrides change
        or add to the environment (WINEDLLOVERRIDES, say)."""
        self.session = session
        self.prefix = prefix
        self.env = dict(kept_environment(), **environment_file(), WINEPREFIX=prefix)
        self.env.update(overrides)

    def boot(self):
        self.run("wineboot", "--init")
        self.wait_idle()

    def path(self, windows_path):
        """Where a C: path of the prefix is on this machine."""
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def run(self, *args, locale="en_US.UTF-8", timeout=SLOW, cwd=None):
        return subprocess.run(["wine", *args], env=dict(self.env, LANG=locale, LC_ALL=locale), cwd=cwd,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)

    def run_line(self, program, arguments, timeout=SLOW):
        """A program with its arguments exactly as written, from a batch
        file: wine quotes an argument that holds a space, and some must
        stand unquoted (an NSIS installer's /D=, which takes the rest of the
        line)."""
        batch = self.path(r"C:\run-line.bat")
        windows_program = self.run("winepath", "-w", program).stdout.strip()
        with open(batch, "w", encoding="utf-8", newline="\r\n") as lines:
            lines.write(f'@"{windows_program}" {arguments}\n@exit /b %errorlevel%\n')
        return self.run("cmd", "/c", r"C:\run-line.bat", timeout=timeout)

    def start(self, *args, locale="en_US.UTF-8", stderr=subprocess.DEVNULL, cwd=None, wine_env=None, **windows_env):
        """A program started in the folder cwd (a path of this machine's;
        wine's own folder if none), its standard error to stderr (a file, say).
        wine_env adds to wine's environment (WINEDEBUG, say); windows_env to
        the program's, through a batch file: wine hands no variable whose
        name starts with QT_ on to Windows programs."""
        env = dict(self.env, LANG=locale, LC_ALL=locale, **(wine_env or {}))
        if windows_env:
            batch = tempfile.NamedTemporaryFile("w", suffix=".bat", dir=self.path("C:\\"), delete=False,
                                                encoding="utf-8", newline="\r\n")
            with batch:
                for name, value in windows_env.items():
                    batch.write(f'@set "{name}={value}"\n')
                batch.write("@" + " ".join(f'"{arg}"' for arg in args) + "\n@exit /b %errorlevel%\n")
            args = ("cmd", "/c", "C:\\" + os.path.basename(batch.name))
        return self.session.start(["wine", *args], env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=stderr)

    def wait_idle(self):
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=SLOW, check=False)

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)

    def registry(self, key_path):
        result = self.run("reg", "query", key_path)
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)", line)
            if match:
                values[match.group(1)] = match.group(3).strip()
        return values if result.returncode == 0 else None


@contextlib.contextmanager
def private_wine(prefix, **overrides):
    """A wine prefix, made and booted on an X server and window manager of
    the test's own; every process of either is stopped at the end."""
    session = Session()
    wine = None
    try:
        session.start_x()
        wine = Wine(session, prefix, **overrides)  # on the display just started
        wine.boot()
        yield wine
    finally:
        if wine:
            wine.stop()
        session.stop()
