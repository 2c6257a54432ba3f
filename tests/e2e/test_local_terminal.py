"""A LOCAL visit on the sysop's own terminal as it is: one of 80 x 24 is told, on the title
screen, that the game needs 25 rows, and the visit plays on; accented letters typed at the
logon on a UTF-8 terminal reach the game as their CP437 letters."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def main():
    game = harness.make_game_dir()
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game, height=24)
    try:
        pane.wait_for("Logon Name (Real Name):")
        pane.type("José Müller\r")
        title = pane.wait_for("players in the game!")
        assert title.split("\n")[0].startswith("Terminal 80x24: the game needs 80x25"), title
        harness.new_player(pane, "rosie", "Roses, thorns and all")
        harness.quit_visit(pane)
    finally:
        pane.close()
    # The CP437 letters, as the log writes every byte of 0x80 to 0x9F (escapes to an 8-bit terminal).
    log = (game / "corvant.log").read_bytes()
    assert b"\r\nJOS\\x82 M\\x81LLER enter the game on " in log, log
    harness.cleanup(game)

    # A terminal of full size hears nothing of it.
    game = harness.make_game_dir()
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        pane.wait_for("Logon Name (Real Name):")
        pane.type("Velvet Rose\r")
        assert "the game needs" not in pane.wait_for("players in the game!")
    finally:
        pane.close()
    harness.cleanup(game)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
