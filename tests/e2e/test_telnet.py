"""A DOOR32.SYS socket visit in telnet mode: the caller's telnet program negotiates while
he types and sends Enter as CR NUL or CR LF; the door answers, keeps the typing clean and
doubles the byte 255 of a screen file."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from socket_bbs import Node  # noqa: E402

IAC, DONT, DO, WONT, WILL = 255, 254, 253, 252, 251
ECHO, SGA, TTYPE, NAWS = 1, 3, 24, 31


def commands_of(stream):
    """The three-byte option commands, in order."""
    return [tuple(stream[i:i + 3]) for i in range(0, len(stream) - 2, 3) if stream[i] == IAC]


def main():
    game = harness.make_game_dir()
    # A non-breaking blank (CP437 255) in the title screen, which telnet must see doubled.
    title = harness.game_file(game / "corv0002.dat")
    title.write_bytes(title.read_bytes().replace(b"~ Run", b"~\xffRun"))
    node = Node(game, telnet=True, words="TELNET")
    try:
        node.new_player("rosie", "Thorns and all")
        result = node.quit()
        assert result["status"] == 0, result
        sent, said = node.sent(), node.commands()
    finally:
        node.pane.close()

    assert b"~\xff\xffRun" in sent
    told = commands_of(said)
    # The door's own offer first, then the answers to the client's opening.
    assert told[:4] == [(IAC, WILL, ECHO), (IAC, WILL, SGA), (IAC, DONT, TTYPE), (IAC, DONT, NAWS)], told
    # Every request to use an option the door will not have is refused, nothing else said.
    assert set(told[4:]) == {(IAC, WONT, TTYPE), (IAC, DONT, NAWS)}, told
    assert len(said) == 3 * len(told)
    # Not a byte of the negotiation reached the answers, and each Enter was one Enter.
    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[0] == "ROSIE" and record[5] == "Thorns and all", record
    assert harness.read_text(game / "palias.rec") == "BULLSHIT\r\nROSIE\r\n"
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
