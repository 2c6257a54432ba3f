"""A door server as systemd runs it, and a member BBS's rlogin client.

`Activator` is systemd's side of corvanta-rlogin.socket (Accept=yes): a listening TCP socket,
and for each accepted connection one `corvant RLOGIN` in the game directory with that
connection as standard input and output. `RloginClient` is a member BBS's menu entry: it
connects, sends the handshake of RFC 1282 (a NUL, then client user name, server user name
and terminal type/speed, each ended by a NUL) and reads the server's answer, a NUL when the
visit begins or byte 1 and a line when it is refused.

Run as a script inside a tmux pane (harness.Pane), it is the caller's terminal program on a
member BBS: it makes the connection, hands it to corvant, and relays between the pane and the
connection, recording every byte the door sent. With --window-sizes it sends a window-size
message before each key, as some rlogin clients do unasked; --console names the sysop's
console terminal for CORVANT_CONSOLE. --handshake gives the opening byte for byte (a BBS
package's captured one, in hex), --words more words for the door's command line (MEMBER=TAG
of a member's own listener), --members the members file. With --telnet the connection
carries a caller's raw telnet stream after the handshake, as a telnet-forwarding member's
does: commands mixed into the keys, and the door's output decoded as a telnet client does.
Ctrl-] hangs up. When the door ends, a JSON line goes to --result: the door's exit status
and its first answer byte.
"""

import argparse
import json
import os
import select
import socket
import struct
import subprocess
import sys
import termios
import tty
from pathlib import Path

from socket_bbs import MIXED_IN, TelnetDecoder

HANG_UP_KEY = 0x1D  # Ctrl-]


def handshake(client_user, server_user, terminal="ansi/38400"):
    """The opening an rlogin client sends."""
    return b"\0" + b"\0".join(f.encode("latin-1") for f in (client_user, server_user, terminal)) + b"\0"


def window_size(rows=25, columns=80, width=640, height=400):
    """A window-size message: the marker, then four 16-bit sizes in network order."""
    return b"\xff\xffss" + struct.pack("!HHHH", rows, columns, width, height)


class Activator:
    """systemd's socket with Accept=yes: one corvant RLOGIN per accepted connection."""

    def __init__(self, game, corvant, prefix=(), env=None, words=()):
        self.game = Path(game)
        self.command = [*prefix, corvant, "RLOGIN", *words]
        # No console of the test's own terminal, unless one is asked for.
        self.env = {k: v for k, v in os.environ.items() if k != "CORVANT_CONSOLE"}
        self.env.update(env or {})
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.address = self.listener.getsockname()

    def accept_one(self, stderr):
        """Start the door for the next connection; the door alone keeps it."""
        connection, _ = self.listener.accept()
        door = subprocess.Popen(self.command, cwd=self.game, stdin=connection, stdout=connection,
                                stderr=stderr, env=self.env)
        connection.close()
        return door

    def close(self):
        self.listener.close()


class RloginClient:
    """A member BBS's end of the connection."""

    def __init__(self, address, source=None):
        # A member BBS at another loopback address (127.0.0.2) connects from there.
        self.sock = socket.create_connection(address, source_address=(source, 0) if source else None)
        self.port = self.sock.getsockname()[1]

    def answer(self, timeout=15.0):
        """Everything the server sends until it closes (a refusal), or the first byte."""
        self.sock.settimeout(timeout)
        received = b""
        while True:
            try:
                data = self.sock.recv(65536)
            except ConnectionResetError:
                break
            if not data:
                break
            received += data
            if received[:1] == b"\0":
                break
        return received

    def close(self):
        self.sock.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--corvant", required=True)
    parser.add_argument("--client-user", default="")
    parser.add_argument("--server-user", default="")
    parser.add_argument("--handshake", help="the whole opening, in hex")
    parser.add_argument("--words", default="")
    parser.add_argument("--members")
    parser.add_argument("--telnet", action="store_true")
    parser.add_argument("--terminal", default="ansi/38400")
    parser.add_argument("--record", required=True, help="every byte the door sent after its answer")
    parser.add_argument("--result", required=True)
    parser.add_argument("--window-sizes", action="store_true")
    parser.add_argument("--console", help="the sysop's console terminal, for CORVANT_CONSOLE")
    args = parser.parse_args()

    env = {"CORVANT_CONSOLE": args.console} if args.console else {}
    if args.members:
        env["CORVANT_MEMBERS"] = args.members
    activator = Activator(args.game, args.corvant, env=env, words=args.words.split())
    client = RloginClient(activator.address)
    with open(Path(args.game) / "door-stderr.txt", "ab") as err:
        door = activator.accept_one(err)
    activator.close()
    opening = bytes.fromhex(args.handshake) if args.handshake else \
        handshake(args.client_user, args.server_user, args.terminal)
    client.sock.sendall(opening)
    first = client.sock.recv(1)
    decoder = TelnetDecoder() if args.telnet else None
    mixed = 0

    stdin, stdout = sys.stdin.fileno(), sys.stdout.fileno()
    saved = termios.tcgetattr(stdin)
    tty.setraw(stdin)
    record = open(args.record, "wb")
    try:
        while True:
            ready, _, _ = select.select([stdin, client.sock], [], [], 0.2)
            if door.poll() is not None and client.sock not in ready:
                break
            if client.sock in ready:
                data = client.sock.recv(65536)
                if not data:
                    break
                record.write(data)
                record.flush()
                if decoder:
                    data, _ = decoder.feed(data)
                os.write(stdout, data)
            if stdin in ready:
                keys = os.read(stdin, 1024)
                if HANG_UP_KEY in keys:
                    client.close()
                    break
                out = bytearray()
                for key in keys:
                    if args.window_sizes:
                        out += window_size()
                    if args.telnet:
                        out += MIXED_IN[mixed % len(MIXED_IN)]
                        mixed += 1
                    out.append(key)
                client.sock.sendall(bytes(out))
        try:
            status = door.wait(timeout=10)
        except subprocess.TimeoutExpired:
            door.kill()
            status = door.wait()
        Path(args.result).write_text(json.dumps({"status": status, "answer": first.hex()}) + "\n")
    finally:
        termios.tcsetattr(stdin, termios.TCSADRAIN, saved)
        record.close()


if __name__ == "__main__":
    main()
