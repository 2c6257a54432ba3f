"""The sysop resets the game from the utility while a caller is playing: the caller is told his
house is gone, writes nothing back, and the log he writes to is emptied, not deleted. Then a
covert steal cut short after its journal was written (as a crash would leave it) is finished
whole by the next visit: the girl, both records and the victim's notice together."""

import sys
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
        assert not (game / "1.REC").exists()
        assert log.stat().st_ino == inode and log.stat().st_size == 0, "the log was replaced"

        # The caller hires a thug: his house is gone, and nothing of it is written back.
        pane.type("g")
        pane.wait_for("HIRED MUSCLE")
        pane.type("b")
        pane.wait_for("Your house is gone: the game has been reset.")
        assert pane.wait_exit() == 0, pane.screen()
        pane.close()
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


def journal(steps):
    """The game's journal file: each step's kind, the size before an append, the path and bytes."""
    text = b"CORVANTA JOURNAL\n"
    for kind, size_before, path, data in steps:
        text += f"{kind} {size_before} {len(path)} {len(data)}\n".encode() + path.encode() + data + b"\n"
    return text + b"END\n"


def a_steal_cut_short_is_finished():
    game = harness.make_game_dir()
    try:
        for name, alias in (("Velvet Rose", "rosie"), ("Jack Iron", "jack")):
            pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
            harness.first_local_visit(pane, name, alias, "Nothing to say")
            pane.close()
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
        pane.type("q")
        pane.wait_for("TOP TEN")
        pane.type("n")
        assert pane.wait_exit() == 0, pane.screen()
        pane.close()
        assert not (game / "changes.jnl").exists()
        assert (game / "1.MSG").read_bytes() == opened + notice
        assert (game / "1.REC").read_bytes().split(b"\r\n")[6] == b'"EMPTY",0,"N",0,0'
        assert (game / "2.REC").read_bytes().split(b"\r\n")[6] == girl
    finally:
        harness.cleanup(game)


def main():
    a_reset_under_a_playing_visit()
    a_steal_cut_short_is_finished()
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
