"""A one-node BBS that hands the door a socket, as the Linux BBS packages do with DOOR32.SYS.

Run inside a tmux pane (harness.Pane), it is the caller's terminal program and the BBS at
once: it makes a connected socket pair, writes DOOR32.SYS (comm type 2, the door's end of
the socket on line 2, LF line ends) and corvant.cfg into the game directory, starts corvant
with standard input and output on /dev/null and that socket inherited, and relays between
the pane and the socket. Everything the door sends is recorded as it arrived.

  --telnet   the socket is a raw telnet stream: negotiation is mixed into the keys, Enter is
             sent as CR NUL or CR LF in turn, and the door's output is decoded as a telnet
             client does (255 255 is a data byte 255; the door's commands are recorded apart).
  Ctrl-]     typed in the pane hangs the caller up: the socket is closed at once.

When the door ends, a JSON line goes to --result: its exit status, and the seconds from the
hang-up to its end (null without a hang-up).
"""

import argparse
import json
import os
import select
import socket
import subprocess
import sys
import termios
import time
import tty
from pathlib import Path

HANG_UP_KEY = 0x1D  # Ctrl-]
IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
TTYPE, NAWS = 24, 31

# What a telnet client says on connecting, and what it mixes in while the caller types.
OPENING = bytes([IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, 3, IAC, DO, 1])
MIXED_IN = [
    bytes([IAC, DO, TTYPE]),
    bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE]),
    bytes([IAC, 241]),  # NOP
    bytes([IAC, WILL, NAWS]),
    bytes([IAC, DO, 1]),
    bytes([IAC, SB, TTYPE, 0]) + b"ANSI" + bytes([IAC, SE]),
]


def write_drop_files(game, handle):
    """DOOR32.SYS as a Linux BBS writes it for a socket door, and the door's configuration."""
    door32 = Path(game) / "DOOR32.SYS"
    door32.write_bytes(
        f"2\n{handle}\n38400\nCorvanta Test BBS\n7\nVeronica Rosenthal\nVelvet Rose\n50\n60\n1\n2\n"
        .encode())
    (Path(game) / "corvant.cfg").write_bytes(
        f"{door32}\r\nCorvanta Test BBS\r\nSys\r\nOp\r\n".encode())
    return door32


class TelnetDecoder:
    """The door's output as a telnet client reads it: data, and the commands apart."""

    def __init__(self):
        self.pending = b""

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        out, commands, i = bytearray(), bytearray(), 0
        while i < len(data):
            b = data[i]
            if b != IAC:
                out.append(b)
                i += 1
                continue
            if i + 1 >= len(data):
                self.pending = data[i:]
                break
            verb = data[i + 1]
            if verb == IAC:
                out.append(IAC)
                i += 2
            elif WILL <= verb <= DONT:
                if i + 2 >= len(data):
                    self.pending = data[i:]
                    break
                commands += data[i:i + 3]
                i += 3
            else:
                commands += data[i:i + 2]
                i += 2
        return bytes(out), bytes(commands)


class Node:
    """A socket-door visit in a tmux pane, with what the door sent kept in the game directory."""

    def __init__(self, game, telnet=False, words=""):
        import harness  # only the tests need the pane; the node itself runs without it
        self.game = Path(game)
        script = Path(__file__).resolve()
        command = (f"python3 {script} --game {game} --corvant {harness.CORVANT}"
                   f" --record {game}/sent.bin --commands {game}/commands.bin"
                   f" --result {game}/result.json")
        if telnet:
            command += " --telnet"
        if words:
            command += f" --words '{words}'"
        self.pane = harness.Pane(command, cwd=game)

    def sent(self):
        """Every byte the door sent, as it arrived."""
        return (self.game / "sent.bin").read_bytes()

    def commands(self):
        """The telnet commands among them."""
        return (self.game / "commands.bin").read_bytes()

    def result(self, timeout=15.0):
        """The JSON line written when the door ended (its exit status, and more)."""
        self.pane.wait_exit(timeout)
        return json.loads((self.game / "result.json").read_text())

    def hang_up(self):
        self.pane.key("C-]")

    def new_player(self, alias, phrase):
        """From the title screen to the main menu as a caller new to the game."""
        import harness
        return harness.new_player(self.pane, alias, phrase)

    def quit(self):
        """From the main menu to the end of the visit."""
        import harness
        harness.quit_visit(self.pane, ends=False)
        return self.result()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--corvant", required=True)
    parser.add_argument("--record", required=True, help="every byte the door sent, as sent")
    parser.add_argument("--commands", help="telnet commands the door sent")
    parser.add_argument("--result", required=True)
    parser.add_argument("--telnet", action="store_true")
    parser.add_argument("--words", default="", help="more words for the command line")
    args = parser.parse_args()

    bbs_end, door_end = socket.socketpair()
    write_drop_files(args.game, door_end.fileno())
    command = [args.corvant, str(Path(args.game) / "corvant.cfg"), *args.words.split()]
    with open(os.devnull, "r+b") as null, open(Path(args.game) / "door-stderr.txt", "wb") as err:
        door = subprocess.Popen(command, cwd=args.game, stdin=null, stdout=null, stderr=err,
                                pass_fds=(door_end.fileno(),))
    door_end.close()

    record = open(args.record, "wb")
    commands = open(args.commands, "wb") if args.commands else None
    decoder = TelnetDecoder() if args.telnet else None
    stdin, stdout = sys.stdin.fileno(), sys.stdout.fileno()
    saved = termios.tcgetattr(stdin)
    tty.setraw(stdin)
    hung_up_at = None
    mixed, enters = 0, 0
    try:
        if args.telnet:
            bbs_end.sendall(OPENING)
        while hung_up_at is None:
            ready, _, _ = select.select([stdin, bbs_end], [], [], 0.2)
            if door.poll() is not None and bbs_end not in ready:
                break
            if bbs_end in ready:
                data = bbs_end.recv(65536)
                if not data:
                    break
                record.write(data)
                record.flush()
                if decoder:
                    data, said = decoder.feed(data)
                    commands.write(said)
                    commands.flush()
                os.write(stdout, data)
            if stdin in ready:
                keys = os.read(stdin, 1024)
                out = bytearray()
                for key in keys:
                    if key == HANG_UP_KEY:
                        bbs_end.close()
                        hung_up_at = time.monotonic()
                        break
                    if args.telnet:
                        out += MIXED_IN[mixed % len(MIXED_IN)]
                        mixed += 1
                        if key == 13:
                            out += b"\r\0" if enters % 2 == 0 else b"\r\n"
                            enters += 1
                            continue
                    out.append(key)
                if hung_up_at is None:
                    bbs_end.sendall(bytes(out))
        try:
            status = door.wait(timeout=10)
        except subprocess.TimeoutExpired:
            door.kill()
            status = door.wait()
        ended = None if hung_up_at is None else round(time.monotonic() - hung_up_at, 3)
        Path(args.result).write_text(json.dumps({"status": status, "seconds_after_hang_up": ended}) + "\n")
    finally:
        termios.tcsetattr(stdin, termios.TCSADRAIN, saved)
        record.close()
        if commands:
            commands.close()


if __name__ == "__main__":
    main()
