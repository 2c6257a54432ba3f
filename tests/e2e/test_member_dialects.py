"""The door server as real BBS packages reach it: each package's handshake, byte for byte as
its own module sends it, admitted for the member it names when that member is recognised its
own way (secret, address, listener) and refused for any other; a telnet-forwarding member
whose telnet commands never reach the game; and the shipped rlogin client script, started
on a pseudo-terminal in cooked mode as ENiGMA½ starts a script door, playing a visit and
handing the caller back as soon as the door ends."""

import re
import socket
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from rlogin_server import Activator, RloginClient  # noqa: E402
from test_rlogin import Caller, members_file, refused  # noqa: E402

SECRET = "Zq8-pLm2-vX7w-Kd4s"
# Captured from ENiGMA½'s door_party, archaicnet, goldmine and combatnet modules.
DOOR_PARTY = b"\x00Sysboss\x00[DP]Sysboss\x00ansi\x00"
ARCHAICNET = b"\x00Sysboss\x00[ENG]Sysboss\x00ansi\x00"
GOLDMINE = b"\x00Sysboss\x00ENGSysboss\x00/\x00"
GOLDMINE_SECRET = b"\x00Sysboss\x00ENG:Zq8-pLm2-vX7w-Kd4sSysboss\x00/\x00"
COMBATNET = b"\x00ENG:Zq8-pLm2-vX7w-Kd4s\x00alice\x00unknown/57600\x00"
# Synchronet's gateway with the user name first and the password second, and a door code.
SYNCHRONET = b"\x00alice\x00ENG:Zq8-pLm2-vX7w-Kd4s\x00xtrn=CORVANTA\x00"

SECRET_MEMBER = f"ENG  {SECRET}  45  Enigma Hall\n"
OTHER_SECRET = "ENG  Xq9-other-secret-of-eng  45\n"
ADDRESS_MEMBER = "ENG  from=127.0.0.2  30  Goldmine Ring\n"
LISTENERS = "DP  listener  20  DoorParty\nENG  listener  telnet  20  ArchaicNET\n"

# A secret member's forms, admitted with its secret and refused with any other.
SECRET_FORMS = {"goldmine with a secret": GOLDMINE_SECRET, "combatnet": COMBATNET, "synchronet": SYNCHRONET}
USERS = {"goldmine with a secret": "ENG/SYSBOSS", "combatnet": "ENG/ALICE", "synchronet": "ENG/ALICE"}

# name, handshake, members, how it is admitted (None: never), the caller, how it is refused and why
FORMS = [
    ("door_party", DOOR_PARTY, LISTENERS, {"words": ["MEMBER=DP"]}, "DP/SYSBOSS",
     [({"words": ["MEMBER=ENG"]}, "the tag DP on the listener of ENG"),
      ({}, "DP away from its own listener")]),
    ("archaicnet", ARCHAICNET, LISTENERS, {"words": ["MEMBER=ENG"]}, "ENG/SYSBOSS",
     [({"words": ["MEMBER=DP"]}, "the tag ENG on the listener of DP")]),
    ("goldmine", GOLDMINE, ADDRESS_MEMBER, {"source": "127.0.0.2"}, "ENG/SYSBOSS",
     [({"source": "127.0.0.1"}, "ENG from an address not its own")]),
    *[(name, opening, SECRET_MEMBER, {}, USERS[name], []) for name, opening in SECRET_FORMS.items()],
    *[(name + ", another secret", opening, OTHER_SECRET, None, None, [({}, "wrong secret for ENG")])
      for name, opening in SECRET_FORMS.items()],
]


def admitted(game, opening, words=(), source=None):
    """The door answers the opening with rlogin's NUL and shows its title; the caller then
    hangs up. The visit log's new lines."""
    log = game / "corvant.log"
    log_before = log.read_bytes() if log.exists() else b""
    activator = Activator(game, harness.CORVANT, env={"CORVANT_MEMBERS": str(members_file(game))}, words=words)
    client = RloginClient(activator.address, source)
    door = activator.accept_one(None)
    activator.close()
    client.sock.sendall(opening)
    received, deadline = b"", time.monotonic() + 10
    client.sock.settimeout(10)
    while b"in the game!" not in harness.ANSI_SEQUENCE.sub(b"", received):
        assert time.monotonic() < deadline, received[-300:]
        data = client.sock.recv(65536)
        assert data, received
        received += data
    client.close()
    assert door.wait(timeout=10) == 0
    assert received[:1] == b"\0", received[:40]
    return log.read_bytes()[len(log_before):].decode("cp437")


def handshake_forms(game):
    for name, opening, members, admit, user, refusals in FORMS:
        members_file(game).write_text(members)
        if admit is not None:
            added = admitted(game, opening, **admit)
            assert re.search(re.escape(user) + " enter the game on ", added), (name, added)
        for origin, reason in refusals:
            refused(game, f"{name} {origin}", lambda sock, o=opening: sock.sendall(o), reason, **origin)


def telnet_forwarding_member(game):
    """archaicnet forwards its caller's raw telnet stream: commands mixed into every key never
    reach the game, and a byte 255 the door sends goes out doubled."""
    members_file(game).write_text(LISTENERS)
    title = harness.game_file(game / "corv0002.dat")
    original = title.read_bytes()
    title.write_bytes(original.replace(b"~ Run", b"~\xffRun"))
    caller = Caller(game, more=f"--handshake {ARCHAICNET.hex()} --words MEMBER=ENG --telnet")
    try:
        caller.new_player("arcade", "Through the tunnel")
        result = caller.quit()
    finally:
        caller.pane.close()
        title.write_bytes(original)
    assert result == {"status": 0, "answer": "00"}, result
    assert b"~\xff\xffRun" in (game / "sent.bin").read_bytes()
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[0] == "ARCADE" and record[4] == "ENG/SYSBOSS" and record[5] == "Through the tunnel", record

    # A member not marked for telnet is found out by the first command it forwards.
    activator = Activator(game, harness.CORVANT, env={"CORVANT_MEMBERS": str(members_file(game))},
                          words=["MEMBER=DP"])
    client = RloginClient(activator.address)
    door = activator.accept_one(None)
    activator.close()
    client.sock.sendall(DOOR_PARTY)
    client.sock.settimeout(10)
    assert client.sock.recv(1) == b"\0"
    client.sock.sendall(b"\xff\xfb\x1f")  # IAC WILL NAWS, as a telnet program sends it
    received, deadline = b"", time.monotonic() + 10
    while b"\xff\xfe\x1f" not in received:  # IAC DONT NAWS: the door reads telnet now
        assert time.monotonic() < deadline, received[-300:]
        received += client.sock.recv(65536)
    client.close()
    assert door.wait(timeout=10) == 0


def rlogin_client_script(game):
    """The shipped client as ENiGMA½ runs a script door: a pseudo-terminal left in cooked
    mode, the member's tag and secret in the environment."""
    members_file(game).write_text(f"VRX {SECRET} 45 Vertrauen BBS\n")
    activator = Activator(game, harness.CORVANT, env={"CORVANT_MEMBERS": str(members_file(game))})
    ended = {}

    def serve():
        door = activator.accept_one(None)
        ended["status"] = door.wait(timeout=120)
        ended["at"] = time.time()

    server = threading.Thread(target=serve, daemon=True)
    server.start()
    script = harness.SOURCE_DIR / "dist" / "corvanta-rlogin-client.sh"
    host, port = activator.address
    stamp = game / "script-ended"
    pane = harness.Pane(f"stty sane; {script} {host} {port} 'Velvet Rose'; st=$?;"
                        f" date +%s.%N > {stamp}; (exit $st)",
                        cwd=game, env={"CORVANTA_RLOGIN_USER": f"VRX:{SECRET}"})
    try:
        pane.wait_for("players in the game!")
        assert "^@" not in pane.screen()  # the keys are not echoed by the terminal
        harness.new_player(pane, "velvet", "Roses and rlogin")
        harness.quit_visit(pane, ends=False)
        pane.wait_for("Vertrauen BBS")
        assert pane.wait_exit(10) == 0
    finally:
        pane.close()
        activator.close()
    server.join(10)
    assert ended.get("status") == 0, ended
    back = float(stamp.read_text()) - ended["at"]
    print(f"the client script returned {back:.2f} s after the door ended")
    assert back < 1.0, back
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[4] == "VRX/VELVET ROSE" and record[5] == "Roses and rlogin", record


def main():
    for test in (lambda game: (handshake_forms(game), telnet_forwarding_member(game)), rlogin_client_script):
        game = harness.make_game_dir()
        try:
            test(game)
        finally:
            harness.cleanup(game)
            members_file(game).unlink(missing_ok=True)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    main()
