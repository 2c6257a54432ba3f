"""A DOOR32.SYS socket visit with the word UTF8: the screen files and the top-ten bulletin
reach the caller's terminal as UTF-8, box drawing included; without the word they are CP437."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from socket_bbs import Node  # noqa: E402


def visit(game, words):
    """A new player's visit that ends with the top-ten list; what the door sent."""
    node = Node(game, words=words)
    try:
        node.new_player("rosie", "Thorns and all")
        screen = node.pane.screen()
        node.pane.type("q")
        node.pane.wait_for("TOP TEN")
        node.pane.type("y")
        node.pane.wait_for("Press <ENTER> to Continue")
        node.pane.type("\r")
        result = node.result()
        assert result["status"] == 0, result
        return screen, node.sent()
    finally:
        node.pane.close()


def main():
    game = harness.make_game_dir()
    screen, sent = visit(game, "UTF8")
    # The main menu's frame, drawn from the CP437 of corv0001.dat, on a UTF-8 terminal.
    rows = screen.split("\n")
    assert rows[0].startswith(" ╔══") and rows[0].rstrip().endswith("╗"), rows[0]
    assert "╚" in screen and "║" in screen, screen
    text = sent.decode("utf-8")  # strict: not one CP437 byte on its own
    for drawn in "╔═╗║╚╝░":
        assert drawn in text, drawn
    assert "Rosie" in text.split("TOP TEN")[-1]  # the bulletin came after the question

    plain = harness.make_game_dir()
    _, sent = visit(plain, "")
    assert b"\xc9\xcd\xcd" in sent  # ╔══ as the screen file has it
    harness.cleanup(game)
    harness.cleanup(plain)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
