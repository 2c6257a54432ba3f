"""Damaged game files never delete or stop the game: a top-ten list cut short is kept aside
and rebuilt while the visit ends normally and the drop file goes back to the BBS; a maint.dat
whose month is no month, or an index file that lost its placeholder line, turns the caller
away plainly and wipes nobody; a player directory out of step is rebuilt from the records."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def door_visit(game):
    """A BBS visit with a DOOR.SYS drop file; the pane is the caller's connection."""
    (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    return harness.Pane(f"{harness.CORVANT} {game}/corvant.cfg", cwd=game)


def first_visit(game):
    """Rosie opens a house through the BBS and quits."""
    pane = door_visit(game)
    try:
        harness.new_player(pane, "rosie", "hello")
        harness.quit_visit(pane)
    finally:
        pane.close()


def damaged_top_ten_list():
    game = harness.make_game_dir()
    (game / "CORVANT.BUL").write_bytes(b"CORVANT.BLT\r\n 900 ,Alpha\r\n")
    first_visit(game)
    assert (game / "CORVANT.BUL.damaged").read_bytes() == b"CORVANT.BLT\r\n 900 ,Alpha\r\n"
    assert " 7000 ,Rosie" in harness.read_text(game / "CORVANT.BUL")
    assert "CORVANT.BUL line 3" in harness.read_text(game / "corvant.log")
    # Written back: the door writes its drop files with CR LF line ends.
    assert (game / "DOOR.SYS").read_bytes().split(b"\r\n")[9] == b"VELVET ROSE"
    assert not (game / "QUORVEX.ERR").exists()
    harness.cleanup(game)


def month_that_is_no_month():
    game = harness.make_game_dir()
    (game / "1.REC").write_bytes(b"a player\r\n")
    (game / "maint.dat").write_bytes(b'"12-01-2026"\r\n0\r\n')
    pane = door_visit(game)
    try:
        pane.wait_for("The game is not ready yet.")
        pane.wait_exit()
    finally:
        pane.close()
    assert (game / "1.REC").read_bytes() == b"a player\r\n"
    assert "maint.dat line 2" in harness.read_text(game / "corvant.log")
    harness.cleanup(game)


def index_without_its_placeholder():
    """An empty or NUL-filled players.rec would offer a returning player a second house, an
    empty palias.rec would hand his alias out again: the visit is refused, the log says why."""
    for name, damage in [("players.rec", b""), ("palias.rec", b""), ("players.rec", bytes(40))]:
        game = harness.make_game_dir()
        (game / name).write_bytes(damage)
        pane = door_visit(game)
        try:
            pane.wait_for("The game is not ready yet.")
            assert pane.wait_exit() == 1
        finally:
            pane.close()
        assert f"{name}" in harness.read_text(game / "corvant.log"), (name, damage)
        assert not (game / "1.REC").exists()
        assert (game / name).read_bytes() == damage
        harness.cleanup(game)


def top_ten_of_nul_bytes_and_an_empty_directory():
    """A power cut's NUL bytes in CORVANT.BUL are no bulletin path, and an empty message.fil
    is rebuilt from the records, so the next lookup of a player finds him."""
    game = harness.make_game_dir()
    first_visit(game)
    (game / "CORVANT.BUL").write_bytes(bytes(300))
    (game / "message.fil").write_bytes(b"")
    pane = door_visit(game)
    try:
        pane.wait_for("players in the game!")
        pane.type("\r")
        pane.wait_for(harness.MAIN_MENU)
        pane.type("me")
        pane.type("rosie\r")
        pane.wait_for("Start Typing")
        pane.type("a note to myself\r")
        pane.type("m")
        pane.wait_for(harness.MAIN_MENU)
        harness.quit_visit(pane)
    finally:
        pane.close()
    assert harness.read_text(game / "CORVANT.BUL").startswith("CORVANT.BLT\r\n")
    assert (game / "message.fil").read_bytes() == b'"ROSIE",1\r\n'
    assert "a note to myself" in harness.read_text(game / "1.MSG")
    assert "message.fil was out of step" in harness.read_text(game / "corvant.log")
    harness.cleanup(game)


def main():
    damaged_top_ten_list()
    month_that_is_no_month()
    index_without_its_placeholder()
    top_ten_of_nul_bytes_and_an_empty_directory()
    print("4 passed, 0 failed")


if __name__ == "__main__":
    main()
