"""Two players: the second steals the first's girl and spies on him; the first's next visit
shows the notices in his messages, and his record has lost the girl."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402


def hire_a_girl(pane):
    pane.type("f")
    pane.wait_for("THE STREET CORNER")
    pane.type("l")
    pane.wait_for("Keep her")
    pane.type("k")
    pane.type("m")
    pane.wait_for(harness.MAIN_MENU)


def visit(game, steps):
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        steps(pane)
    finally:
        pane.close()


def victim_hires_a_girl(pane):
    harness.new_local_player(pane)
    hire_a_girl(pane)
    harness.quit_visit(pane)


def attacker_steals_and_spies(pane):
    harness.new_local_player(pane, "Jack Iron", "jack", "Nobody crosses Jack")
    pane.type("g")
    pane.wait_for("$              2,000")
    pane.type("bbm")                        # two thugs
    pane.wait_for("v1.1")
    pane.type("c")
    pane.wait_for("COVERT ACTIONS")
    assert pane.row(10)[19:21] == " 4", pane.screen()
    pane.type("2")
    pane.wait_for("WHO IS THE LUCKY HOUSE?")
    pane.type("rosie\r")
    pane.wait_for("to try and steal <1-10>?")
    pane.type("1\r")
    screen = pane.wait_for("You managed to steal a whore!!")
    assert "ROSIE says:" in screen and "Roses, thorns and all" in screen, screen
    pane.type("\r")
    pane.wait_for("Actions left:")
    pane.type("5")
    pane.wait_for("WHO IS THE LUCKY HOUSE?")
    pane.type("ROSIE\r")
    screen = pane.wait_for("You obtain the following information:")
    assert "Number of Whores:  0" in screen, screen
    pane.type("\r")
    pane.wait_for("Actions left:")
    assert pane.row(10)[19:21] == " 2", pane.screen()
    pane.type("m")
    pane.wait_for("v1.1")
    harness.quit_visit(pane)


def victim_reads_the_news(pane):
    pane.wait_for("Logon Name (Real Name):")
    pane.type("Velvet Rose\r")
    pane.wait_for("players in the game!")
    pane.type("\r")
    pane.wait_for("v1.1")
    pane.type("m")
    pane.type("r")
    screen = pane.wait_for("JACK spied on you!")
    assert "JACK stole a whore from you!" in screen, screen
    assert "Message from Corvanta on " in screen, screen
    pane.type("\r")
    pane.type("m")
    pane.wait_for("v1.1")
    harness.quit_visit(pane)


def main():
    game = harness.make_game_dir()
    visit(game, victim_hires_a_girl)
    girl = harness.read_text(game / "1.REC").split("\r\n")[6]
    assert not girl.startswith('"EMPTY"'), girl

    visit(game, attacker_steals_and_spies)
    victim = harness.read_text(game / "1.REC").split("\r\n")
    assert victim[6] == '"EMPTY",0,"N",0,0', victim[6]
    assert victim[20] == "10", victim[20]             # OpenSlots
    attacker = harness.read_text(game / "2.REC").split("\r\n")
    assert attacker[6] == girl.rsplit(",", 1)[0] + ",0", (attacker[6], girl)
    assert attacker[19] == "2" and attacker[20] == "9" and attacker[22] == "2", attacker[16:]

    visit(game, victim_reads_the_news)
    notices = harness.read_text(game / "1.MSG").split("\r\n")
    assert notices.count("-" * 58) == 2, notices
    assert notices[2].startswith("Message from Corvanta on "), notices
    assert notices[3] == "JACK stole a whore from you!", notices
    assert notices[6] == "JACK spied on you!", notices
    victim = harness.read_text(game / "1.REC").split("\r\n")
    assert victim[6] == '"EMPTY",0,"N",0,0' and victim[20] == "10", victim
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
