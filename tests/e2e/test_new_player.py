"""A new caller in a fresh game: creates a player, writes himself a message, reads it, quits."""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def main():
    game = harness.make_game_dir()
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        pane.wait_for("Logon Name (Real Name):")
        pane.type("Velvet Rose\r")
        pane.wait_for("players")           # the title screen's centred line
        assert "There are currently  0 players in the game!" in pane.screen(), pane.screen()
        pane.type("\r")
        pane.wait_for("N")                  # the new-player introduction
        pane.type("y")
        pane.type("rosie\r")
        pane.wait_for("Phrase")
        pane.type("Roses, thorns and all\r")
        pane.wait_for("change the PHRASE")
        pane.type("\r")
        harness.menu_minutes(pane)  # the status screen's last value: all are drawn
        rows = pane.screen().split("\n")
        assert rows[3][51:71] == "$              2,000", rows[3]
        assert rows[7][51:71] == "$              7,000", rows[7]
        assert rows[8][51:53] == " 1", rows[8]

        pane.type("m")
        pane.wait_for("R")
        pane.type("e")
        pane.type("ROSIE\r")
        pane.wait_for("Start Typing:")
        pane.type("Hello to myself\r")
        pane.type("r")
        pane.wait_for("Hello to myself")
        pane.type("\r")
        pane.type("m")
        pane.wait_for("v1.1")
        harness.quit_visit(pane)
    finally:
        pane.close()

    record = harness.read_text(game / "1.REC").split("\r\n")
    assert record[:6] == ["ROSIE", record[1], "25", "5", "VELVET ROSE", "Roses, thorns and all"], record
    assert re.fullmatch(r"\d\d-\d\d-\d{4}", record[1])
    assert record[6:16] == ['"EMPTY",0,"N",0,0'] * 10
    assert record[16:25] == ["10", "2000", "1", "0", "10", "0", "4", "N", ""], record[16:]
    assert harness.read_text(game / "players.rec") == '"BULLSHIT",0\r\n"VELVET ROSE",1\r\n'
    assert harness.read_text(game / "palias.rec") == "BULLSHIT\r\nROSIE\r\n"
    assert harness.read_text(game / "message.fil") == '"ROSIE",1\r\n'
    msg = harness.read_text(game / "1.MSG").split("\r\n")
    assert msg[0].startswith("Message file opened on "), msg
    assert msg[1] == "-" * 58
    assert re.fullmatch(r"Message from ROSIE on \d\d-\d\d-\d{4} at \d\d:\d\d:\d\d", msg[2]), msg
    assert msg[3] == "Hello to myself" and msg[4] == ""
    hsc = harness.read_text(game / "corvant.hsc")
    assert re.fullmatch(r'"ROSIE",7000,"\d\d-\d\d-\d{4}"\r\n', hsc), hsc
    assert " 7000 ,Rosie" in harness.read_text(game / "CORVANT.BUL")
    assert "Rosie" in harness.read_text(game / "corvant.blt")
    assert "Rosie" in harness.read_text(game / "corvantg.blt")
    log = harness.read_text(game / "corvant.log").split("\r\n")
    assert log[0] == "=" * 63
    assert log[1].startswith("VELVET ROSE enter the game on ")
    for line in ["     New Player.", "     ALIAS: ROSIE", "     ALLTIME High Score!"]:
        assert any(l.startswith(line + "  [VELVET ROSE, node ") for l in log), (line, log)
    assert any(l.startswith("     Game Ended at ") for l in log), log
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
