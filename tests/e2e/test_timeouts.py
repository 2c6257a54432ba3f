"""Time limits of a visit, run under libfaketime so that minutes pass in seconds: an idle caller
at the main menu is timed out after 4 minutes, the top-ten question gives up after 3, and a visit
with only a few minutes to spend ends when they run out. Each way out keeps the player's record."""

import re
import shutil
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

SPEED = 20      # fake seconds per real second


def fast_visit(game):
    # An AddressSanitizer build must accept libfaketime preloaded ahead of it.
    return harness.Pane(f"faketime -f '+0 x{SPEED}' {harness.CORVANT} LOCAL", cwd=game,
                        env={"ASAN_OPTIONS": "verify_asan_link_order=0"})


def log_in(pane):
    pane.wait_for("Logon Name (Real Name):")
    pane.type("Velvet Rose\r")
    pane.wait_for("players in the game!")
    pane.type("\r")
    pane.wait_for("YOUR HOUSE")


def hire_a_thug(pane, thugs_after):
    """A change that lives only in memory until something saves the record."""
    pane.type("g")
    pane.wait_for("Thugs hired")
    pane.type("b")
    pane.wait_for(f"Thugs hired ····  {thugs_after}")
    pane.type("m")
    pane.wait_for("YOUR HOUSE")


def record(game):
    return harness.read_text(game / "1.REC").split("\r\n")


def visit_ends(game):
    """The visit log's lines that say how visits ended."""
    log = harness.read_text(game / "corvant.log").split("\r\n")
    # Each line ends with the visit's caller and node, "  [NAME, node N]".
    return [line[line.index(": ") + 2:line.rindex("  [")] for line in log
            if line.startswith("     Visit Ended at ")]


def wait_exit_after(pane, fake_seconds, started=None):
    """The visit ends within about fake_seconds, and not before them when started is given."""
    status = pane.wait_exit(timeout=3 * fake_seconds / SPEED + 10)
    if started is not None:
        elapsed = time.time() - started
        assert elapsed >= 0.8 * fake_seconds / SPEED, (elapsed, pane.screen())
    assert status == 0, pane.screen()
    return pane.screen()


def create_player(game):
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        harness.first_local_visit(pane)
    finally:
        pane.close()


def idle_at_the_main_menu(game):
    pane = fast_visit(game)
    try:
        log_in(pane)
        hire_a_thug(pane, 1)
        screen = wait_exit_after(pane, 240, time.time())
        assert "Keyboard timeout after 4.0 minutes . . ." in screen, screen
    finally:
        pane.close()
    assert record(game)[17:20] == ["1000", "1", "1"], record(game)[16:24]
    assert visit_ends(game) == ["time-out, no key pressed."]


def idle_at_the_top_ten_question(game):
    pane = fast_visit(game)
    try:
        log_in(pane)
        pane.type("q")
        pane.wait_for("Would you like to view the TOP TEN (Y/N)")
        screen = wait_exit_after(pane, 180, time.time())
        # The question's own 3 minutes end the visit before the 4-minute keyboard limit.
        assert "Keyboard timeout" not in screen, screen
    finally:
        pane.close()
    log = harness.read_text(game / "corvant.log").split("\r\n")
    assert sum(1 for line in log if line.startswith("     Game Ended at ")) == 2, log
    assert visit_ends(game) == ["time-out, no key pressed."]


def out_of_time(game):
    """Three minutes for the visit: it ends when fewer than two are left."""
    cfg = harness.game_file(game / "sysop.cfg")
    lines = cfg.read_bytes().decode("cp437").split("\r\n")
    lines[4] = "3"
    cfg.write_bytes("\r\n".join(lines).encode("cp437"))
    pane = fast_visit(game)
    try:
        log_in(pane)
        rows = pane.screen().split("\n")
        assert re.fullmatch(r" [23] *", rows[15].ljust(80)[51:70]), rows[15]
        hire_a_thug(pane, 1)
        # How much of the visit's time the login used depends on the machine's speed.
        screen = wait_exit_after(pane, 120)
        assert "Sorry, but your time has expired!" in screen, screen
        assert "Keyboard timeout" not in screen, screen
    finally:
        pane.close()
    assert record(game)[17:20] == ["1000", "1", "1"], record(game)[16:24]
    assert visit_ends(game) == ["the caller's time expired."]


def main():
    if shutil.which("faketime") is None:
        print("skipped: faketime is not installed (scripts/install-deps.sh installs it)")
        return
    game = harness.make_game_dir()
    create_player(game)
    # The three waits are long even on the fast clock: each runs at once in its own copy of
    # the game, so the test takes as long as the longest of them.
    scenarios = [idle_at_the_main_menu, idle_at_the_top_ten_question, out_of_time]
    failures = []

    def run(scenario, copy):
        try:
            scenario(copy)
        except BaseException as e:  # noqa: B036 - reported below, with the scenario's name
            failures.append(f"{scenario.__name__}: {e!r}")
        finally:
            harness.cleanup(copy)

    threads = []
    for scenario in scenarios:
        copy = game.with_name(f"{game.name}-{scenario.__name__}")
        shutil.copytree(game, copy)
        threads.append(threading.Thread(target=run, args=(scenario, copy)))
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    harness.cleanup(game)
    assert not failures, "\n".join(failures)
    print(f"{len(scenarios)} passed, 0 failed")


if __name__ == "__main__":
    main()
