"""The door server: member BBSes' callers over rlogin, on a connection handed over as systemd's
socket activation does. A member's caller creates a player and plays; the same name from a
second member gets a second house; every connection that does not pass is told so, leaves one
line in the visit log and changes nothing else in the game directory. The members file lives
outside the game directory (CORVANT_MEMBERS names it), as the door's user must not write it."""

import re
import shutil
import socket
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from rlogin_server import Activator, RloginClient, handshake  # noqa: E402
from socket_bbs import Node  # noqa: E402

MEMBERS = (
    "# tag  secret              minutes  name\r\n"
    "VRX    k3T9-wq8Z:Lm2p      45       Vertrauen BBS\r\n"
    "DRG    Jq5vN8sLmA2xQw7e    30\r\n"
)
SECRETS = ("k3T9-wq8Z:Lm2p", "Jq5vN8sLmA2xQw7e")


def members_file(game):
    """The members file of the game's tests, beside the game directory."""
    return Path(game).parent / f"{Path(game).name}-members.cfg"


def minutes_left(pane, allowed):
    """The minutes the menu shows: the member's, or one less when a minute ticked meanwhile."""
    assert harness.menu_minutes(pane) in (allowed, allowed - 1), pane.screen()


class Caller(Node):
    """A member BBS's caller in a tmux pane, through rlogin_server.py."""

    def __init__(self, game, client_user="", server_user="", window_sizes=False, console=None, more=""):
        self.game = Path(game)
        script = Path(__file__).parent / "rlogin_server.py"
        command = (f"python3 {script} --game {game} --corvant {harness.CORVANT}"
                   f" --client-user '{client_user}' --server-user '{server_user}'"
                   f" --record {game}/sent.bin --result {game}/result.json --members {members_file(game)}")
        if more:
            command += " " + more
        if window_sizes:
            command += " --window-sizes"
        if console:
            command += f" --console {console}"
        self.pane = harness.Pane(command, cwd=game)


def first_member_plays(game):
    # A byte 255 in the title screen goes out once: rlogin has no command byte to double it.
    title = harness.game_file(game / "corv0002.dat")
    title.write_bytes(title.read_bytes().replace(b"~ Run", b"~\xffRun"))
    # The sysop watches on a console pane, as for any remote visit.
    console = harness.Pane("sleep 100000", cwd=game)
    tty = console._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
    caller = Caller(game, "VRX:" + SECRETS[0], "Velvet Rose", window_sizes=True, console=tty)
    try:
        caller.new_player("rosie", "Thorns and all")
        minutes_left(caller.pane, 45)
        console.wait_for(harness.MAIN_MENU)
        status = console.wait_for("(38400) VRX/VELVET ROSE").split("\n")
        assert status[23].startswith("1 (38400) VRX/VELVET ROSE"), status[23]
        assert "HOME=Help" not in caller.pane.screen()
        # The keys a terminal sends for the sysop's F10 (chat) and F5 (shell) are no sysop's
        # keys from the caller; from the console they are.
        caller.pane.key("F10")
        caller.pane.key("F5")
        console.key("Up")  # five minutes more for the caller
        deadline = time.time() + 10
        while console.row(25)[69:73] not in ("  50", "  49") and time.time() < deadline:
            time.sleep(0.05)
        assert console.row(25)[69:73] in ("  50", "  49"), console.screen()
        harness.hire_a_thug(caller.pane)
        assert "CHAT" not in caller.pane.screen().upper() and "CHAT" not in console.screen().upper()
        harness.quit_visit(caller.pane, ends=False)
        caller.pane.wait_for("Vertrauen BBS")  # the goodbye names the member
        result = caller.result()
    finally:
        caller.pane.close()
        console.close()
    assert result == {"status": 0, "answer": "00"}, result
    sent = (game / "sent.bin").read_bytes()
    assert b"~\xffRun" in sent and b"\xff\xff" not in sent
    # The window sizes sent before every key never reached an answer.
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[0] == "ROSIE" and record[4] == "VRX/VELVET ROSE" and record[5] == "Thorns and all", record
    assert record[19] == "1", record  # the thug, saved
    assert not any(p.name.upper() in ("DOOR.SYS", "DOOR32.SYS") for p in game.iterdir())


def second_member_same_name(game):
    caller = Caller(game, "drg:" + SECRETS[1], "Velvet Rose")
    try:
        caller.new_player("velvet", "Another house")
        minutes_left(caller.pane, 30)
        result = caller.quit()
    finally:
        caller.pane.close()
    assert result["status"] == 0, result
    assert harness.read_text(game / "players.rec") == \
        '"BULLSHIT",0\r\n"VRX/VELVET ROSE",1\r\n"DRG/VELVET ROSE",2\r\n'
    assert harness.read_text(game / "2.REC").split("\r\n")[:5][::4] == ["VELVET", "DRG/VELVET ROSE"]


def drop_file_name_of_member_form(game):
    """A caller of the host's own BBS whose DOOR.SYS says "VRX/Velvet Rose" shares the game
    directory with member VRX's caller of that name, and must not open that house."""
    lines = (harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes().split(b"\n")
    lines[0], lines[9] = b"COM0:", b"VRX/Velvet Rose"
    (game / "DOOR.SYS").write_bytes(b"\n".join(lines))
    (game / "corvant.cfg").write_bytes(f"{game}/DOOR.SYS\r\nHost BBS\r\nSys\r\nOp\r\n".encode())
    caller = harness.PipeCaller([f"{game}/corvant.cfg"], cwd=game)
    try:
        caller.wait_for("players in the game!")
        caller.type("\r")
        caller.wait_for("OPEN A HOUSE?")  # a new player, not the member's caller's house
        caller.hang_up()
        caller.wait_exit()
    finally:
        caller.close()
    assert "VRX\\VELVET ROSE enter the game" in harness.read_text(game / "corvant.log")
    for name in ("DOOR.SYS", "corvant.cfg"):
        (game / name).unlink()


def utf8_terminal(game):
    """A terminal type that names UTF-8 gets the screens in UTF-8; the caller then hangs up."""
    activator = Activator(game, harness.CORVANT, env={"CORVANT_MEMBERS": str(members_file(game))})
    client = RloginClient(activator.address)
    door = activator.accept_one(None)
    activator.close()
    client.sock.sendall(handshake("DRG:" + SECRETS[1], "Zed", "xterm-utf8/115200"))
    received, deadline = b"", time.monotonic() + 10
    client.sock.settimeout(10)
    while b"in the game!" not in harness.ANSI_SEQUENCE.sub(b"", received):
        assert time.monotonic() < deadline, received[-200:]
        received += client.sock.recv(65536)
    client.close()
    assert door.wait(timeout=10) == 0
    assert received[:1] == b"\0"
    assert "█".encode() in received and b"\xdb" not in received  # the full block, as UTF-8


def snapshot(game):
    """Every file of the game directory and its bytes, the visit log and the record of
    refused addresses apart."""
    files = {p.relative_to(game).as_posix(): p.read_bytes() for p in sorted(game.rglob("*")) if p.is_file()}
    log = files.pop("corvant.log", b"")
    for name in ("rlogin-failures.dat", "rlogin-failures.dat.lck"):
        files.pop(name, None)
    return files, log


def refused(game, name, send, reason, prefix=(), within=15.0, env=None, words=(), source=None):
    """A connection that sends `send` (a function of the socket) is refused for `reason`;
    `source` is the address it comes from, `words` go on the door's command line."""
    # Each case is the first refusal of its address, so it gets its line in the log.
    (game / "rlogin-failures.dat").unlink(missing_ok=True)
    before, log_before = snapshot(game)
    # An AddressSanitizer build must accept libfaketime preloaded ahead of it.
    env = {"ASAN_OPTIONS": "verify_asan_link_order=0", "CORVANT_MEMBERS": str(members_file(game)), **(env or {})}
    activator = Activator(game, harness.CORVANT, prefix=prefix, env=env, words=words)
    client = RloginClient(activator.address, source)
    stderr_path = game.parent / f"{game.name}-stderr.txt"
    with open(stderr_path, "wb") as err:
        door = activator.accept_one(err)
    activator.close()
    started = time.monotonic()
    send(client.sock)
    reply = client.answer(timeout=within)
    client.close()
    status = door.wait(timeout=within)
    took = time.monotonic() - started
    after, log_after = snapshot(game)
    stderr = stderr_path.read_text()
    stderr_path.unlink()

    assert status == 1, (name, status)
    assert reply[:1] == b"\x01" and reply.endswith(b"\r\n") and reply.count(b"\r\n") == 1, (name, reply)
    assert after == before, name  # no game file made, changed or removed
    assert log_after.startswith(log_before), name
    added = log_after[len(log_before):].decode()
    pattern = (r"Rlogin from " + re.escape(source or "127.0.0.1") + ":" + str(client.port) +
               r" refused on \d\d-\d\d-\d{4} at \d\d:\d\d:\d\d: " + re.escape(reason) + r"\.\r\n")
    assert re.fullmatch(pattern, added), (name, added)
    assert added.strip() in stderr, (name, stderr)
    for secret in SECRETS:
        assert secret not in added and secret not in stderr, name
    return reply, took


def refusals(game):
    def sends(data, then_close=False):
        def send(sock):
            sock.sendall(data)
            if then_close:
                sock.shutdown(socket.SHUT_WR)
        return send

    cases = [
        ("a wrong secret", sends(handshake("VRX:k3T9-wq8Z:Lm2q", "Velvet Rose")), "wrong secret for VRX"),
        ("a missing tag", sends(handshake(SECRETS[1], "Velvet Rose")), "no BBS tag"),
        ("an unknown tag", sends(handshake("ABC:" + SECRETS[0], "Velvet Rose")), "unknown BBS tag ABC"),
        ("a handshake cut in the middle", sends(handshake("VRX:" + SECRETS[0], "Velvet Rose")[:12], True),
         "the handshake was cut off"),
        ("100 kB of junk before the first NUL",
         sends(b"j" * 100_000 + handshake("VRX:" + SECRETS[0], "Velvet Rose")),
         "the handshake does not start with a NUL"),
    ]
    for name, send, reason in cases:
        reply, _ = refused(game, name, send, reason)
        expected = b"\x01Bad rlogin handshake" if "handshake" in reason else b"\x01Access denied"
        assert reply.startswith(expected), (name, reply)

    # A peer that connects and says nothing is let go after 5 seconds, here under
    # libfaketime so that they pass in a quarter of a second.
    if shutil.which("faketime") is None:
        print("skipped the silent peer: faketime is not installed")
        return
    reply, took = refused(game, "a silent peer", lambda sock: None, "no handshake within 5 seconds",
                          prefix=("faketime", "-f", "+0 x20"))
    assert reply == b"\x01No rlogin handshake arrived within 5 seconds.\r\n", reply
    assert took < 5, took


def unusable_members_file(game):
    """A members file that is broken, open to writing, or left in the game directory."""
    members = members_file(game)
    good = lambda s: s.sendall(handshake("VRX:" + SECRETS[0], "Bob"))  # noqa: E731
    members.write_text(MEMBERS + "XYZ secret-of-xyz sixty\r\n")
    reply, _ = refused(game, "a broken members.cfg", good,
                       f"{members} line 4: the minutes per visit must be a whole number from 1 to 999")
    assert reply.startswith(b"\x01The door server is not ready"), reply
    members.write_text(MEMBERS)
    members.chmod(0o664)
    reply, _ = refused(game, "a members file the group may write", good,
                       f"{members} may be written by others than its owner")
    assert reply.startswith(b"\x01The door server is not ready"), reply
    members.chmod(0o640)
    # Without CORVANT_MEMBERS the door reads /etc/corvanta/members.cfg, never the game directory's.
    if Path("/etc/corvanta/members.cfg").exists():
        print("skipped the members.cfg left in the game directory: this host has its own")
        return
    (game / "members.cfg").write_text(MEMBERS)
    reply, _ = refused(game, "a members.cfg in the game directory", good,
                       "/etc/corvanta/members.cfg is missing (the game directory's members.cfg is not read)",
                       env={"CORVANT_MEMBERS": ""})
    (game / "members.cfg").unlink()


def main():
    game = harness.make_game_dir()
    members_file(game).write_text(MEMBERS)
    # The refusals first, on a game nobody has played: not even the day's maintenance may run.
    refusals(game)
    unusable_members_file(game)
    first_member_plays(game)
    second_member_same_name(game)
    drop_file_name_of_member_form(game)
    utf8_terminal(game)
    refusals(game)
    harness.cleanup(game)
    members_file(game).unlink()
    print("7 passed, 0 failed")


if __name__ == "__main__":
    main()
