"""The sysop resets the game from the utility while a caller is playing: the caller is told his
house is gone, writes nothing back, and the log he writes to is emptied, not deleted. The
first visit of a new month resets the game while a caller of the old month plays on: the old
players' files are cleared in the background, the new month's first player takes number 1,
and the old caller's next save is refused without touching the new house. Then a
covert steal cut short after its journal was written (as a crash would leave it) is finished
whole by the next visit: the girl, both records and the victim's notice together."""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def at_main_menu(game, name):
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    pane.wait_for("Logon Name (Real Name):")
    pane.type(f"{name}\r")
    pane.wait_for("players in the game!")
    pane.type("\r")
    pane.wait_for(harness.MAIN_MENU)
    return pane


def open_houses(game, *players):
    """A first local visit for each (name, alias), in turn."""
    for name, alias in players:
        pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        harness.first_local_visit(pane, name, alias, "Nothing to say")
        pane.close()


def hire_into_a_gone_house(pane):
    """A caller of an ended game hires a thug: he is told his house is gone and the visit ends."""
    pane.type("g")
    pane.wait_for("HIRED MUSCLE")
    pane.type("b")
    pane.wait_for("Your house is gone: the game has been reset.")
    assert pane.wait_exit() == 0, pane.screen()
    pane.close()


def reset_from_the_utility(game):
    sysop = harness.Pane(f"{harness.CORVANT} UTILITY", cwd=game)
    try:
        sysop.wait_for("Selection --->")
        sysop.type("1\r")
        sysop.wait_for("PRESS [ENTER] TO CONTINUE")
        sysop.type("\r")
        sysop.wait_for("Selection --->")
        sysop.type("6\r")
        assert sysop.wait_exit() == 0, sysop.screen()
    finally:
        sysop.close()


def old_files_cleared(game, gone):
    """Wait for the background clearing of an ended month: its mark gone, and `gone` with it."""
    deadline = time.time() + 10
    while time.time() < deadline:
        left = (game / "players.gen").read_bytes().split()[1] != b"0"
        if not left and not any((game / name).exists() for name in gone):
            return
        time.sleep(0.05)
    raise AssertionError(f"the old players' files were not cleared: {sorted(p.name for p in game.iterdir())}")


def bulletins_emptied(game):
    """The reset's follow-up refreshes both bulletins in the background: the old month's names
    go from them, while the caller who started the month is at his title."""
    deadline = time.time() + 10
    while time.time() < deadline:
        shown = [harness.read_text(game / name) for name in ("CORVANT.BLT", "CORVANTG.BLT")]
        if all(" 1. NO NAME" in text and "Jack" not in text for text in shown):
            return
        time.sleep(0.05)
    raise AssertionError(f"the bulletins still list the old month:\n{shown[0]}")


def a_reset_under_a_playing_visit():
    game = harness.make_game_dir()
    try:
        pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        harness.first_local_visit(pane)
        pane.close()
        log = harness.game_file(game / "corvant.log")
        inode = log.stat().st_ino

        pane = at_main_menu(game, "Velvet Rose")
        reset_from_the_utility(game)
        old_files_cleared(game, ["1.REC", "1.MSG"])
        assert log.stat().st_ino == inode and log.stat().st_size == 0, "the log was replaced"

        # The caller hires a thug: his house is gone, and nothing of it is written back.
        hire_into_a_gone_house(pane)
        assert not (game / "1.REC").exists()
        assert "1.REC no longer holds" in harness.read_text(log), harness.read_text(log)

        # The same caller opens a house afresh, under his old alias, as number 1.
        pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        harness.first_local_visit(pane)
        pane.close()
        assert harness.read_text(game / "palias.rec") == "BULLSHIT\r\nROSIE\r\n"
        assert harness.read_text(game / "1.REC").startswith("ROSIE\r\n")
    finally:
        harness.cleanup(game)


def a_new_month_under_a_playing_visit():
    game = harness.make_game_dir()
    try:
        open_houses(game, ("Jack Iron", "jack"), ("Velvet Rose", "rosie"))
        jack = at_main_menu(game, "Jack Iron")
        month = time.localtime().tm_mon
        (game / "maint.dat").write_bytes(b'"01-01-2000"\r\n%d\r\n' % (11 if month == 12 else 12))

        # The month's first caller finds an empty game and opens a house: number 1 again.
        dora = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        dora.wait_for("Logon Name (Real Name):")
        dora.type("Dora Smith\r")
        dora.wait_for("There are currently  0 players in the game!")
        bulletins_emptied(game)
        harness.new_player(dora, "dora", "Hello")
        harness.quit_visit(dora)
        dora.close()
        old_files_cleared(game, ["2.REC", "2.MSG"])
        doras = (game / "1.REC").read_bytes()
        assert doras.startswith(b"DORA\r\n"), doras

        # Jack still plays number 1 of the ended month: his save is refused, hers stands.
        hire_into_a_gone_house(jack)
        assert (game / "1.REC").read_bytes() == doras
        assert "1.REC no longer holds JACK" in harness.read_text(game / "corvant.log")
    finally:
        harness.cleanup(game)


def journal(steps):
    """The game's journal file: each step's kind, the size before an append, the path and bytes."""
    text = b"CORVANTA JOURNAL\n"
    for kind, size_before, path, data in steps:
        text += f"{kind} {size_before} {len(path)} {len(data)}\n".encode() + path.encode() + data + b"\n"
    return text + b"END\n"


def a_steal_cut_short_is_finished():
    game = harness.make_game_dir()
    try:
        open_houses(game, ("Velvet Rose", "rosie"), ("Jack Iron", "jack"))
        rosie = (game / "1.REC").read_bytes().split(b"\r\n")
        jack = (game / "2.REC").read_bytes().split(b"\r\n")
        girl = b'"Candy",7,"N",40,0'
        # Jack has taken Rosie's only girl: her slot 1 and his, and both counts of open slots.
        rosie[6], rosie[20] = b'"EMPTY",0,"N",0,0', b"10"
        jack[6], jack[20] = girl, b"9"
        notice = (b"-" * 58 + b"\r\nMessage from Corvanta on 12-22-2026 at 12:00:00\r\n"
                  b"JACK stole a whore from you!\r\n")
        opened = (game / "1.MSG").read_bytes()
        (game / "changes.jnl").write_bytes(journal([
            ("W", -1, "1.REC", b"\r\n".join(rosie)),
            ("W", -1, "2.REC", b"\r\n".join(jack)),
            ("A", len(opened), "1.MSG", notice),
        ]))

        pane = at_main_menu(game, "Velvet Rose")
        harness.quit_visit(pane)
        pane.close()
        assert not (game / "changes.jnl").exists()
        assert (game / "1.MSG").read_bytes() == opened + notice
        assert (game / "1.REC").read_bytes().split(b"\r\n")[6] == b'"EMPTY",0,"N",0,0'
        assert (game / "2.REC").read_bytes().split(b"\r\n")[6] == girl
    finally:
        harness.cleanup(game)


def main():
    a_reset_under_a_playing_visit()
    a_new_month_under_a_playing_visit()
    a_steal_cut_short_is_finished()
    print("3 passed, 0 failed")


if __name__ == "__main__":
    main()
