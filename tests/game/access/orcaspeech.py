# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen reader Orca says about a program, on a private desktop.

A test script calls run(main): the script is started again inside a private stack (Xvfb on a free display by
-displayfd, a private runtime, config and home folder, a private D-Bus session by dbus-run-session, the
accessibility bus and Orca with speech and braille off), and main(orca, work) runs there. Orca still logs every
utterance it would speak ("SPEECH OUTPUT"); orca.said() gives them in order. Everything started here is stopped
by its PID. The exit status is main's, 77 when a tool of the stack (Orca included) is missing.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

INNER = "TALVIX_ORCA_INNER"
# How long anything that comes of itself (a window, an utterance) is waited for: far more than the most
# loaded machine needs, so that reaching it is a failure, never a slow pass.
PATIENCE = 120
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def missing_tool():
    for tool in ("Xvfb", "dbus-run-session", "dbus-send", "xdotool", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(tool):
            return f"{tool} is missing"
    if not os.path.exists("/usr/bin/orca"):
        return "orca is not installed (deps/debian.txt installs it)"
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "python3-pyatspi is missing"
    return None


def descendants(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            if ppid == pid:
                found += [int(entry)] + descendants(int(entry))
    return found


def stop(process):
    """Stops a process started here, and the processes it started, by their PIDs."""
    if process is None or process.poll() is not None:
        return
    for pid in reversed(descendants(process.pid)):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def private_desktop(inner, command, timeout):
    """Runs `command` on a desktop of its own: Xvfb on a free display, a private runtime, config, data and home
    folder, and a private D-Bus session; the variable `inner` names the home folder, so that the command
    knows it is the inner run. Returns the command's status; everything started is stopped by its PID."""
    work = tempfile.mkdtemp(prefix="talvix-desktop-")
    os.mkdir(os.path.join(work, "run"), 0o700)
    os.mkdir(os.path.join(work, "config"))
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             # only an abstract socket, which no other server can remove, and no reset when the
                             # last client leaves, in which the next one may fail to connect
                             "-nolisten", "unix", "-noreset"],
                            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(rfd, 16)
        if not chunk:
            break
        display += chunk
    os.close(rfd)
    try:
        if not display.strip():
            print("FAIL Xvfb did not start")
            return 1
        env = dict(os.environ, DISPLAY=":" + display.decode().strip(), XDG_RUNTIME_DIR=os.path.join(work, "run"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
                   HOME=work, **{inner: work})
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        return subprocess.call(["dbus-run-session", "--"] + command, env=env, timeout=timeout)
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


def outer():
    why = missing_tool()
    if why:
        print(f"SKIP: {why}")
        return 77
    return private_desktop(INNER, [sys.executable] + sys.argv, 900)


class Orca:
    """Orca on the session's accessibility bus, its utterances read from its debug log."""

    # Orca writes its debug file through a default-buffered file; this opens it line-buffered, so that an
    # utterance can be read as soon as it is made. Orca also refuses to start while any other Orca of the user
    # runs, on whichever desktop: this one is alone on its private bus, so it is told there is none.
    WRAPPER = ("import builtins, sys\n_o = builtins.open\n"
               "def _open(f, m='r', *a, **k):\n"
               "    return _o(f, m, 1, **k) if str(f) == sys.argv[2] and m == 'w' else _o(f, m, *a, **k)\n"
               "builtins.open = _open\nsys.argv = ['orca'] + sys.argv[1:]\n"
               "launcher = {'__name__': 'orca_launcher', '__file__': '/usr/bin/orca'}\n"
               "exec(compile(_o('/usr/bin/orca').read(), '/usr/bin/orca', 'exec'), launcher)\n"
               "launcher['otherOrcas'] = lambda: []\n"
               "sys.exit(launcher['main']())\n")

    def __init__(self, work):
        self.home = os.path.join(work, "orca")
        os.makedirs(self.home, exist_ok=True)
        self.log = os.path.join(work, "orca-debug.log")
        self.read = 0
        self.heard = []
        self.process = None

    def start(self):
        env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=self.home + "/data",
                   XDG_CONFIG_HOME=self.home + "/config")
        # Orca now and then stalls in its own start-up before it reaches the registry; such a start is stopped
        # by its PID and tried again.
        for _ in range(3):
            if os.path.exists(self.log):
                os.remove(self.log)
            self.process = subprocess.Popen(
                [sys.executable, "-c", self.WRAPPER, "--debug-file", self.log, "-d", "speech", "-d", "braille",
                 "-d", "main-window", "-u", self.home + "/prefs"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + PATIENCE / 2
            while time.time() < end and self.process.poll() is None:
                if os.path.exists(self.log) and "ORCA: Starting registry" in self._text():
                    time.sleep(1.0)
                    self.read = len(self._text())
                    return True
                time.sleep(0.1)
            stop(self.process)
        return False

    def _text(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def said(self):
        """Every utterance so far, each with its blanks folded."""
        text = self._text()
        chunk, self.read = text[self.read:], len(text)
        # An utterance may span lines; it ends at the quote before the voice (a dict) logged after it.
        self.heard += [" ".join(x.split()) for x in re.findall(r"SPEECH OUTPUT: '(.*?)' ?(?:voice=\w+)?\{", chunk, re.S)]
        return self.heard

    def wait_said(self, text, seconds=PATIENCE):
        """Waits until some utterance holds text; true if one does."""
        end = time.time() + seconds
        while time.time() < end:
            if any(text in s for s in self.said()):
                return True
            time.sleep(0.1)
        return any(text in s for s in self.said())

    def settle(self, quiet=1.5, seconds=PATIENCE):
        """Waits until Orca has said nothing new for `quiet` seconds."""
        end = time.time() + seconds
        count, since = len(self.said()), time.time()
        while time.time() < end and time.time() - since < quiet:
            time.sleep(0.1)
            if len(self.said()) != count:
                count, since = len(self.heard), time.time()

    def stop(self):
        stop(self.process)


def window(name, seconds=PATIENCE):
    """The id of the first shown window captioned exactly name, or None."""
    end = time.time() + seconds
    while time.time() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$"],
                           capture_output=True, text=True)
        if r.stdout.split():
            return r.stdout.split()[0]
        time.sleep(0.1)
    return None


def key(win, *names):
    """Types keys into a window, after giving it the keyboard focus."""
    subprocess.run(["xdotool", "windowfocus", "--sync", win], stderr=subprocess.DEVNULL, timeout=60)
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], timeout=60)


def inner(main):
    work = os.environ[INNER]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orca = Orca(work)
    try:
        end = time.time() + PATIENCE
        while time.time() < end:
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            if r.returncode == 0 and "unix:" in r.stdout:
                break
            time.sleep(0.1)
        if not check(orca.start(), "Orca reaches the accessibility registry"):
            return 1
        rc = main(orca, work)
        return rc if rc else (1 if failures else 0)
    finally:
        orca.stop()
        stop(bus)


def run(main):
    """Runs main(orca, work) on the private desktop; returns the exit status for sys.exit."""
    return inner(main) if os.environ.get(INNER) else outer()


def script(main, usage, arguments):
    """A test script's whole run: its usage and status 2 unless given `arguments` arguments, else run(main)."""
    if len(sys.argv) != arguments + 1 and not os.environ.get(INNER):
        print(usage)
        sys.exit(2)
    sys.exit(run(main))


def open_game(program, orca, settings):
    """Starts the game read by Orca with `settings` as its TALVIX.INI and waits until Orca has read the board.
    Returns the process and its window's id, None when no window shows."""
    with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "TALVIX.INI"), "w", newline="\r\n") as f:
        f.write(settings)
    game = subprocess.Popen([program], env=accessible_env())
    main_window = window("Orvanta")
    if main_window is not None:
        key(main_window)
        orca.wait_said("Keno board")
        orca.settle()
    return game, main_window


def print_said(orca):
    """Prints every utterance of Orca so far, one a line."""
    print("# Orca said, from start to end:")
    for s in orca.said():
        print(f"#   {s}")


def accessible_env():
    """The environment of a Qt program that is read by the screen reader."""
    return dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
