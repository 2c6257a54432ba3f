"""Two nodes, one game: Alice waits at her main menu on one node while Bob, on another, steals
her girl, cracks her vault and knocks a level off her house. Alice's next redraw shows the
losses, her quit keeps them, and the two houses hold exactly the girl that was hired."""

import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from test_covert import hire_a_girl  # noqa: E402


def set_line(path, number, text):
    """Rewrite one line of a game file, as the sysop might with an editor."""
    lines = harness.read_text(path).split("\r\n")
    lines[number - 1] = text
    harness.game_file(path).write_bytes("\r\n".join(lines).encode("cp437"))


def record(game, n):
    return harness.read_text(game / f"{n}.REC").split("\r\n")


def girls(lines):
    return [slot for slot in lines[6:16] if not slot.startswith('"EMPTY"')]


def alice_hires_a_girl(pane):
    harness.new_local_player(pane, "Alice Smith", "alice", "Come in")
    hire_a_girl(pane)
    harness.quit_visit(pane)


def log_in(pane, name):
    pane.wait_for("Logon Name (Real Name):")
    pane.type(name + "\r")
    pane.wait_for("players in the game!")
    pane.type("\r")
    pane.wait_for("v1.1")


def choose(pane, operation, victim="alice"):
    pane.wait_for("Actions left:")
    pane.type(operation)
    pane.wait_for("WHO IS THE LUCKY HOUSE?")
    pane.type(victim + "\r")


def crack_the_vault(pane):
    """Halve the range with every guess until the combination is found."""
    choose(pane, "1")
    low, high = 0, 9999
    while True:
        guess = (low + high) // 2
        pane.wait_for("CRACK THE VAULT")
        # Four digits end the answer by themselves.
        pane.type(f"{guess}" if guess >= 1000 else f"{guess}\r")
        too_low = f"Number is between  {guess} and "
        too_high = f" and  {guess}"
        for _ in range(200):
            time.sleep(0.05)
            screen = pane.screen()
            if "You managed to steal" in screen:
                pane.type("\r")
                return
            if too_low in screen:
                low = guess
                break
            if too_high in screen:
                high = guess
                break
        else:
            raise AssertionError(pane.screen())


def destroy_a_level(pane, game):
    """Try until a level falls; a failed try costs thugs, which are bought back."""
    for _ in range(30):
        choose(pane, "3")
        screen = pane.wait_for("Press")
        pane.type("\r")
        if "You managed to destroy" in screen:
            return
        thugs = float(record(game, 2)[19])
        if thugs < 3:
            pane.wait_for("Actions left:")
            pane.type("m")
            pane.wait_for("v1.1")
            pane.type("g")
            pane.wait_for("HIRED MUSCLE")
            pane.type("bbbbbbbbbbm")
            pane.wait_for("v1.1")
            pane.type("c")
    raise AssertionError("no level fell in 30 tries")


def main():
    game = harness.make_game_dir()
    set_line(game / "sysop.cfg", 10, "60")  # covert actions a day
    set_line(game / "sysop.cfg", 11, "20")  # vault tries: enough to halve 10000 down to one
    nodes = []
    try:
        first = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        nodes.append(first)
        alice_hires_a_girl(first)
        first.close()
        second = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        nodes.append(second)
        harness.new_local_player(second, "Bob Jones", "bob", "Nothing personal")
        harness.quit_visit(second)
        second.close()
        # The sysop gives Alice a house worth robbing, and Bob the means for a long night.
        set_line(game / "1.REC", 18, "9000")
        set_line(game / "1.REC", 19, "3")
        set_line(game / "2.REC", 18, "100000")
        set_line(game / "2.REC", 20, "10")

        alice = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        nodes.append(alice)
        log_in(alice, "Alice Smith")
        assert "9,000" in alice.row(4), alice.screen()

        bob = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
        nodes.append(bob)
        log_in(bob, "Bob Jones")
        bob.type("c")
        crack_the_vault(bob)
        choose(bob, "2")
        bob.wait_for("to try and steal <1-10>?")
        bob.type("1\r")
        bob.wait_for("You managed to steal a whore!!")
        bob.type("\r")
        destroy_a_level(bob, game)
        bob.wait_for("Actions left:")
        bob.type("m")
        bob.wait_for("v1.1")

        # Alice has been at her menu all along: the next redraw shows the losses.
        alice.type("r")
        # Her screen showed the old values until now: the redraw is awaited by what it shows.
        harness.wait_until(alice, lambda rows: rows[3][51:71] == "$                  0"
                           and rows[5][51:53] == " 0" and rows[8][51:53] == " 2",
                           "Alice's losses: no cash, no girl, level 2")
        harness.quit_visit(alice)
        harness.quit_visit(bob)
    finally:
        for node in nodes:
            node.close()

    alice_record, bob_record = record(game, 1), record(game, 2)
    assert alice_record[17] == "0", alice_record[17]          # Cash
    assert alice_record[18] == "2", alice_record[18]          # Level
    assert alice_record[20] == "10", alice_record[20]         # OpenSlots
    assert len(girls(alice_record)) + len(girls(bob_record)) == 1, (alice_record, bob_record)
    assert re.match(r'^"[^"]+",\d+,"[YN]",\d+,0$', girls(bob_record)[0]), girls(bob_record)
    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
