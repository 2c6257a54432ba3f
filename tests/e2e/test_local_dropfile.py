"""A drop file that makes the visit local-only (COM0:) is played at the door's own terminal,
as a LOCAL visit is, and is written back at the end."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def main():
    game = harness.make_game_dir()
    sample = (harness.SOURCE_DIR / "tests/fixtures/dropfiles/synchronet_native-DOOR.SYS").read_bytes()
    lines = sample.split(b"\n")
    lines[0] = b"COM0:"
    (game / "DOOR.SYS").write_bytes(b"\n".join(lines))
    (game / "corvant.cfg").write_bytes(f"{game}/DOOR.SYS\r\nTest BBS\r\nSys\r\nOp\r\n".encode())
    pane = harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game)
    try:
        pane.wait_for("players in the game!")
        pane.type("\r")
        pane.type("y")
        pane.type("rosie\r")
        pane.wait_for("Phrase")
        pane.type("hello\r")
        pane.wait_for("change the PHRASE")
        pane.type("\r")
        pane.wait_for("v1.1")
        pane.type("q")
        pane.wait_for("TOP TEN")
        pane.type("n")
        assert pane.wait_exit() == 0, pane.screen()
    finally:
        pane.close()
    written = (game / "DOOR.SYS").read_bytes().split(b"\r\n")
    assert written[0] == b"COM0:", written[:2]
    assert written[9] == b"VELVET ROSE", written[9]
    assert harness.read_text(game / "players.rec").endswith('"VELVET ROSE",1\r\n')
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
