"""Runs the real corvant in a tmux pane, types as a caller or sysop would, reads the screen."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import uuid
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("CORVANTA_SOURCE_DIR", Path(__file__).resolve().parents[2]))
CORVANT = os.environ.get("CORVANT", str(SOURCE_DIR / "build" / "corvant"))
# Drop files as BBS packages write them.
SAMPLES = SOURCE_DIR / "tests" / "fixtures" / "dropfiles"
# The main menu's own text, its last line.
MAIN_MENU = "Press the key of your choice"


def make_game_dir(parent=None):
    """A fresh, ready game directory made by the sysop utility's reset and set-up."""
    game = Path(tempfile.mkdtemp(prefix="corvanta-e2e-", dir=parent))
    subprocess.run([str(SOURCE_DIR / "scripts" / "make-game-dir.sh"), str(game)],
                   check=True, env=dict(os.environ, CORVANT=CORVANT),
                   stdout=subprocess.DEVNULL)
    return game


class Pane:
    """One 80 x 25 tmux pane running a command, on a private tmux server."""

    def __init__(self, command, cwd, env=None, width=80, height=25):
        self.socket = "corvanta-" + uuid.uuid4().hex[:8]
        self.cwd = cwd
        full_env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm")
        full_env.update(env or {})
        self.env = full_env
        # The exit status goes to a file: tmux under load may take seconds to notice the end.
        self.status_file = Path(tempfile.mkstemp(prefix="corvanta-status-")[1])
        self.status_file.unlink()
        wrapped = f"{command}; echo $? > {self.status_file}"
        self._tmux("new-session", "-d", "-s", "main", "-x", str(width), "-y", str(height),
                   "-c", str(cwd), wrapped)
        self._tmux("set-option", "-t", "main", "remain-on-exit", "on")

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-u", "-L", self.socket, *args], env=self.env, cwd=self.cwd,
                              check=check, capture_output=True, text=True)

    def type(self, text):
        """Send the characters as typed, one key each."""
        for ch in text:
            key = "Enter" if ch == "\r" else ch
            if key == "Enter":
                self._tmux("send-keys", "-t", "main", "Enter")
            else:
                self._tmux("send-keys", "-t", "main", "-l", key)
            time.sleep(0.02)

    def send(self, data):
        """Bytes exactly as given, as a terminal program sends one key's sequence."""
        self._tmux("send-keys", "-t", "main", "-H", *(f"{b:02x}" for b in data))

    def key(self, name):
        """Send a named key (Up, F10, Escape, C-x ...)."""
        self._tmux("send-keys", "-t", "main", name)

    def screen(self):
        return self._tmux("capture-pane", "-p", "-t", "main").stdout

    def screen_with_colours(self):
        return self._tmux("capture-pane", "-p", "-e", "-t", "main").stdout

    def row(self, n):
        rows = self.screen().split("\n")
        return rows[n - 1] if n - 1 < len(rows) else ""

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.screen():
                return self.screen()
            time.sleep(0.05)
        raise AssertionError(f"{text!r} never appeared; the screen was:\n{self.screen()}")

    def exit_status(self):
        """The program's exit status once it has ended, else None."""
        try:
            text = self.status_file.read_text().strip()
        except FileNotFoundError:
            return None
        return int(text) if text.isdigit() else None

    def wait_exit(self, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            status = self.exit_status()
            if status is not None:
                return status
            time.sleep(0.05)
        raise AssertionError(f"the program did not end; the screen was:\n{self.screen()}")

    def close(self):
        self._tmux("kill-server", check=False)
        self.status_file.unlink(missing_ok=True)


def new_player(caller, alias="rosie", phrase="Thorns and all"):
    """From the title screen to the main menu, opening a house (a Pane or a PipeCaller); the
    menu's screen."""
    caller.wait_for("players in the game!")
    caller.type("\r")
    caller.wait_for("OPEN A HOUSE?")
    caller.type("y")
    caller.wait_for("Your alias:")
    caller.type(alias + "\r")
    caller.wait_for("YOUR LAST WORD")
    caller.type(phrase + "\r")
    caller.wait_for("Press <ENTER> to Continue")
    caller.type("\r")
    # The phrase's note and the help screen say MAIN MENU too; keys typed from here on are
    # read once the menu's values are drawn.
    return caller.wait_for(MAIN_MENU)


def menu_minutes(pane):
    """The minutes left on the main menu, read once drawn: the number is the menu's last value."""
    deadline = time.time() + 10
    while not (found := re.search(r"Minutes left[ ·]+(\d+)", pane.screen())) and time.time() < deadline:
        time.sleep(0.05)
    assert found, pane.screen()
    return int(found.group(1))


def hire_a_thug(caller):
    """At the main menu, hire one thug for $1,000 and come back to the menu."""
    caller.type("g")
    caller.wait_for("HIRED MUSCLE")
    caller.type("b")
    caller.wait_for("$              1,000")
    caller.type("m")
    caller.wait_for("Thugs            1")


def door_pid(pane):
    """The corvant under the pane's shell."""
    shell = pane._tmux("display-message", "-p", "-t", "main", "#{pane_pid}").stdout.strip()
    deadline = time.time() + 5
    while time.time() < deadline:
        found = subprocess.run(["pgrep", "-P", shell, "-x", "corvant"], capture_output=True, text=True)
        if found.stdout.strip():
            return int(found.stdout.split()[0])
        time.sleep(0.05)
    raise AssertionError("corvant is not running in the pane")


def wait_until(pane, ready, what, timeout=10.0):
    """The screen's rows once ready(rows) holds."""
    deadline = time.time() + timeout
    while True:
        rows = pane.screen().split("\n")
        rows += [""] * (25 - len(rows))
        if ready(rows):
            return rows
        if time.time() > deadline:
            raise AssertionError(f"{what} never showed; the screen was:\n" + "\n".join(rows))
        time.sleep(0.05)


def game_file(path):
    """The game's file names carry no case: find the entry whatever its case."""
    path = Path(path)
    for entry in path.parent.iterdir():
        if entry.name.lower() == path.name.lower():
            return entry
    raise FileNotFoundError(path)


def read_text(path):
    return game_file(path).read_bytes().decode("cp437")


def cleanup(path):
    shutil.rmtree(path, ignore_errors=True)


ANSI_SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


class PipeCaller:
    """corvant with the caller on two pipes, as BBS packages that relay the caller's bytes
    start a stdio door; what it sends is read as text with the ANSI sequences taken out."""

    def __init__(self, args, cwd, env=None):
        self.process = subprocess.Popen([CORVANT, *args], cwd=cwd, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, **(env or {})))
        self.received = b""
        self._mark = 0  # what came before the last key was sent
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                return
            with self._lock:
                self.received += chunk

    def text(self, since=0):
        with self._lock:
            return ANSI_SEQUENCE.sub(b"", self.received[since:]).decode("cp437")

    def _keys_follow(self):
        with self._lock:
            self._mark = len(self.received)

    def type(self, data):
        self._keys_follow()
        for ch in data if isinstance(data, bytes) else data.encode():
            self.process.stdin.write(bytes([ch]))
            self.process.stdin.flush()
            time.sleep(0.02)

    def send(self, data):
        """Bytes in one write, as a terminal program sends one key's sequence."""
        self._keys_follow()
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def wait_for(self, text, timeout=10.0):
        """The text comes after the last key sent."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.text(self._mark):
                return self.text(self._mark)
            time.sleep(0.05)
        raise AssertionError(f"{text!r} never came; the caller got:\n{self.text()[-2000:]}")

    def hang_up(self):
        self.process.stdin.close()

    def exit_status(self):
        return self.process.poll()

    def wait_exit(self, timeout=10.0):
        return self.process.wait(timeout=timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def new_local_player(pane, name="Velvet Rose", alias="rosie", phrase="Roses, thorns and all"):
    """A LOCAL visit's logon, then the new player's dialogue to the main menu."""
    pane.wait_for("Logon Name (Real Name):")
    pane.type(f"{name}\r")
    return new_player(pane, alias, phrase)


def quit_visit(caller, ends=True):
    """From the main menu to the end of the visit, saying no to the top ten (a Pane or a caller
    on a connection); with `ends`, the program has then ended with status 0."""
    caller.type("q")
    caller.wait_for("TOP TEN")
    caller.type("n")
    if ends:
        assert caller.wait_exit() == 0, caller.screen()


def first_local_visit(pane, name="Velvet Rose", alias="rosie", phrase="Roses, thorns and all"):
    """A new player's local visit from the logon to the quit: the house founded, nothing done."""
    new_local_player(pane, name, alias, phrase)
    quit_visit(pane)
