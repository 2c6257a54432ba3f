"""The sysop's guide's set-up followed line by line, as a new sysop runs it from a root shell
on a machine without sudo, with the built package unpacked: a fresh BBS user and game
directory, the utility, the trial visit and a DOOR.SYS visit; then a fresh door-server user
and directory, members.cfg, the trial door server on the loopback address and an rlogin
visit. Every line run is quoted from the guide, so the test fails when the guide changes
one; only its paths, users and port are this run's own. It adds two users (removed again),
so it runs as root only."""

import functools
import os
import pwd
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from rlogin_server import handshake  # noqa: E402
from test_package import build_and_unpack  # noqa: E402

GUIDE = harness.SOURCE_DIR / "docs" / "sysop-guide.md"

BBS_SETUP = [
    "install -d -o sbbs -g sbbs /srv/corvanta",
    "runuser -u sbbs -- /usr/games/corvant-make-game-dir /srv/corvanta",
]
BBS_UTILITY = "runuser -u sbbs -- sh -c 'cd /srv/corvanta && exec /usr/games/corvant UTILITY'"
BBS_TRIAL = "runuser -u sbbs -- sh -c 'cd /srv/corvanta && exec /usr/games/corvant LOCAL'"

SERVER_SETUP = [
    "useradd --system --home-dir /var/games/corvanta --shell /usr/sbin/nologin corvanta",
    "install -d -o corvanta -g corvanta -m 750 /var/games/corvanta",
    "runuser -u corvanta -- /usr/games/corvant-make-game-dir /var/games/corvanta",
]
SERVER_UTILITY = "runuser -u corvanta -- sh -c 'cd /var/games/corvanta && exec /usr/games/corvant UTILITY'"
MEMBERS_FILES = [
    "install -d -m 755 -o root -g root /etc/corvanta",
    "install -m 640 -o root -g corvanta /dev/null /etc/corvanta/members.cfg",
]
SERVER_TRIAL = ("cd /var/games/corvanta && runuser -u corvanta -- systemd-socket-activate --inetd -a"
                " -l 127.0.0.1:2513 /usr/games/corvant RLOGIN")
MEMBERS = "VRX  k3T9-wq8Z-Lm2p-0aaB  60  Vertrauen BBS\n"


class Setup:
    """The guide's names made this run's: the unpacked package for /usr, scratch folders for
    the game directories and /etc/corvanta, fresh users for sbbs and corvanta, a free port for 2513."""

    def __init__(self, scratch, root):
        self.scratch, self.root = scratch, root
        tag = uuid.uuid4().hex[:6]
        self.bbs_user, self.server_user = f"cvbbs{tag}", f"cvsrv{tag}"
        self.bbs_game, self.server_game = scratch / "srv-game", scratch / "var-game"
        self.members = scratch / "etc-corvanta" / "members.cfg"
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]

    def own(self, line):
        line = line.replace("/usr/games/", f"{self.root}/usr/games/")
        line = line.replace("/srv/corvanta", str(self.bbs_game)).replace("/var/games/corvanta", str(self.server_game))
        line = line.replace("/etc/corvanta", str(self.members.parent))
        line = line.replace("127.0.0.1:2513", f"127.0.0.1:{self.port}")
        line = re.sub(r"\bsbbs\b", self.bbs_user, line)
        return re.sub(r"(?<![\w/.-])corvanta\b(?![\w/.-])", self.server_user, line)

    def run(self, line):
        subprocess.run(["sh", "-c", self.own(quoted(line))], check=True, cwd=self.scratch,
                       stdout=subprocess.DEVNULL)

    def pane(self, line):
        return harness.Pane(self.own(line), cwd=self.scratch)


@functools.cache
def guide_text():
    """The guide with its wrapping undone, read once for every line quoted."""
    return re.sub(r"\s+", " ", GUIDE.read_text())


def quoted(line):
    """The line as the guide has it, whatever its wrapping."""
    assert re.sub(r"\s+", " ", line) in guide_text(), f"the guide no longer says: {line}"
    return line


def leave_utility(setup, line):
    """The guide sends the sysop to the utility; the made directory needs nothing more here."""
    pane = setup.pane(quoted(line))
    try:
        pane.wait_for("[6] QUIT")
        pane.type("6\r")
        assert pane.wait_exit() == 0, pane.screen()
    finally:
        pane.close()


def all_owned_by(folder, user, but=()):
    strangers = [p.name for p in folder.iterdir()
                 if p.name not in but and pwd.getpwuid(p.stat().st_uid).pw_name != user]
    assert strangers == [], f"not {user}'s: {strangers}"


def bbs_game(setup):
    for line in BBS_SETUP:
        setup.run(line)
    leave_utility(setup, BBS_UTILITY)
    pane = setup.pane(quoted(BBS_TRIAL))
    try:
        harness.first_local_visit(pane, name="Sysop Trial", alias="trial")
    finally:
        pane.close()
    # The BBS's door entry: the BBS's user, in the game directory, with its drop file.
    door_sys = setup.bbs_game / "DOOR.SYS"
    shutil.copy(harness.SAMPLES / "synchronet_native-DOOR.SYS", door_sys)
    shutil.chown(door_sys, setup.bbs_user, setup.bbs_user)
    pane = setup.pane("runuser -u sbbs -- sh -c 'cd /srv/corvanta && exec /usr/games/corvant corvant.cfg'")
    try:
        harness.new_player(pane, "rosie", "Roses, thorns and all")
        harness.quit_visit(pane)
    finally:
        pane.close()
    players = harness.read_text(setup.bbs_game / "players.rec")
    assert '"SYSOP TRIAL",1' in players and '"VELVET ROSE",2' in players, players
    all_owned_by(setup.bbs_game, setup.bbs_user)


class RloginCaller:
    """A member BBS's caller, scripted: keys sent on the connection, the door's text read back."""

    def __init__(self, port):
        for _ in range(100):
            try:
                self.sock = socket.create_connection(("127.0.0.1", port))
                break
            except ConnectionRefusedError:
                time.sleep(0.05)
        self.received, self._lock = b"", threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while data := self.sock.recv(65536):
            with self._lock:
                self.received += data

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            with self._lock:
                seen = harness.ANSI_SEQUENCE.sub(b"", self.received).decode("cp437")
            if text in seen:
                self.received = b""
                return seen
            time.sleep(0.05)
        raise AssertionError(f"{text!r} never came; the caller got:\n{seen[-2000:]}")

    def type(self, keys):
        self.sock.sendall(keys.encode() if isinstance(keys, str) else keys)


def door_server(setup):
    for line in SERVER_SETUP:
        setup.run(line)
    leave_utility(setup, SERVER_UTILITY)
    for line in MEMBERS_FILES:
        setup.run(line)
    setup.members.write_text(MEMBERS)  # the guide's editor line
    # The door's own /etc/corvanta is this run's scratch copy (the activator passes on no
    # environment but what it is told).
    trial = setup.own(quoted(SERVER_TRIAL)).replace(
        "systemd-socket-activate", f"systemd-socket-activate -E CORVANT_MEMBERS={setup.members}")
    server = subprocess.Popen(["sh", "-c", trial], cwd=setup.scratch, start_new_session=True,
                              stderr=subprocess.DEVNULL)
    try:
        caller = RloginCaller(setup.port)
        caller.type(handshake("VRX:k3T9-wq8Z-Lm2p-0aaB", "Velvet Rose"))
        harness.new_player(caller, "rosie", "Thorns and all")
        harness.quit_visit(caller, ends=False)
        caller.wait_for("Vertrauen BBS")
    finally:
        os.killpg(server.pid, 15)
        server.wait()
    record = harness.read_text(setup.server_game / "1.REC").split("\r\n")
    assert record[0] == "ROSIE" and record[4] == "VRX/VELVET ROSE", record
    all_owned_by(setup.server_game, setup.server_user)


def main():
    needed = ["dpkg", "useradd", "userdel", "runuser", "systemd-socket-activate"]
    if os.geteuid() != 0 or any(shutil.which(c) is None for c in needed):
        print("skipped: needs root and " + ", ".join(needed))
        return
    scratch = Path(tempfile.mkdtemp(prefix="guide-setup-"))
    scratch.chmod(0o755)  # the fresh users reach their directories and the unpacked package
    setup = None
    try:
        _, root, _ = build_and_unpack(scratch)
        setup = Setup(scratch, root)
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        setup.bbs_user], check=True)
        bbs_game(setup)
        door_server(setup)
    finally:
        if setup is not None:
            for user in (setup.bbs_user, setup.server_user):
                subprocess.run(["userdel", user], stderr=subprocess.DEVNULL)
        shutil.rmtree(scratch, ignore_errors=True)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
