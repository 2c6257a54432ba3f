"""A caller plays two visits of a fresh game: he hires girls, buys condoms, pays the cops, works
nights, sees the doctor, then (given cash between the visits, and a girl fallen sick) has her
cured, dumps another, moves up a level, hires thugs and plays a night in expert mode. The status
screen shows each value in its place, and the record saved at quit holds the results.

Night takings and girls are random: takings are checked against the range the girls' worth and
rating allow, and the sums are taken from what the screen showed. The house is paid off before
every night, so the cops' fine cannot strike."""

import re
import sys
import time
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402
from harness import wait_until  # noqa: E402

ALIAS = "ROSIE"


def money(dollars):
    """A whole-dollar amount as the status screen shows it: $ and 19 places, right-aligned."""
    return "$" + f"{dollars:,}".rjust(19)


def at(rows, row, column, width):
    """The text in a screen field, by row and column counted from 1."""
    return rows[row - 1].ljust(80)[column - 1:column - 1 + width]


STATUS_ROWS = {"cash": 4, "thugs": 5, "girls": 6, "condoms": 7, "score": 8, "level": 9,
               "paid": 11, "days": 13}


class Dollars(int):
    """A status value shown as money rather than as a count."""


def status_shows(pane, **expected):
    """Waits for the status screen to show these values at column 52 (money or plain counts)."""
    want = {name: (money(v) if isinstance(v, Dollars) else " " + str(v))
            for name, v in expected.items()}

    def ready(rows):
        return "YOUR HOUSE" in rows[2] and all(
            at(rows, STATUS_ROWS[name], 52, 20).rstrip() == shown for name, shown in want.items())
    rows = wait_until(pane, ready, f"the status values {want}")
    minutes = at(rows, 16, 52, 19)
    assert re.fullmatch(r" \d+ *", minutes) and 990 <= int(minutes) <= 999, rows[15]
    return rows


def read_record(game):
    """The saved record, one entry a line."""
    return harness.read_text(game / "1.REC").split("\r\n")


def write_record(game, lines):
    """Rewrites the saved record, as a sysop's editor would between two visits."""
    harness.game_file(game / "1.REC").write_bytes("\r\n".join(lines).encode("cp437"))


def slot(line):
    """A girl slot line: name, rating, disease flag, worth, earned."""
    m = re.fullmatch(r'"([^"]*)",(\d+),"([YN])",(\d+),(\d+)', line)
    assert m, line
    return m.group(1), int(m.group(2)), m.group(3), int(m.group(4)), int(m.group(5))


def takings_range(girls, level):
    """The lowest and highest a night can bring in from healthy girls (worth, rating) at a level."""
    low = high = 0
    for worth, rating in girls:
        base = Fraction(worth * rating) * Fraction(level, 2)
        low += int(base * Fraction(76, 100))
        high += int(base * Fraction(101, 100))
    return low, high


def log_in(pane, name):
    """Logs on and passes the title screen."""
    pane.wait_for("Logon Name (Real Name):")
    pane.type(name + "\r")
    pane.wait_for("players in the game!")
    pane.type("\r")


def work_night(pane, girls, level, expert=False):
    """One night; returns the takings shown, checked against the girls' range."""
    pane.type("n")
    if expert:
        rows = wait_until(pane, lambda r: re.search(r"Money Made: \$ +[\d,]+", r[2]),
                          "the expert takings")
        shown = re.search(r"Money Made: (\$ +[\d,]+)", rows[2]).group(1)
    else:
        rows = wait_until(pane, lambda r: re.fullmatch(r"\$ +[\d,]+", at(r, 19, 49, 20)),
                          "the night's takings")
        shown = at(rows, 19, 49, 20)
        assert "OUT OF CONDOMS!" not in "\n".join(rows), rows
    takings = int(shown[1:].replace(",", ""))
    assert shown == money(takings), shown
    low, high = takings_range(girls, level)
    assert low <= takings <= high, (takings, low, high)
    wait_until(pane, lambda r: "Press <ENTER> to Continue" in r[22], "the pause")
    pane.type("\r")
    return takings


def hire_girls(pane):
    """Three looks: keeps the first and third girl, turns the second down; a fourth is refused."""
    pane.type("f")
    pane.wait_for("THE STREET CORNER")
    kept = []
    for keep in (True, False, True):
        pane.type("l")
        rows = wait_until(pane, lambda r: at(r, 12, 64, 3).strip().isdigit(), "a girl")
        name = at(rows, 10, 56, 23).rstrip()
        worth, rating = int(at(rows, 11, 63, 3)), int(at(rows, 12, 64, 3))
        assert name and 32 <= worth <= 41 and 1 <= rating <= 10, rows[9:12]
        if keep:
            kept.append((name, worth, rating))
        pane.type("k" if keep else "l")
        wait_until(pane, lambda r: "Keep her" not in "\n".join(r), "the cleared look")
    pane.type("l")
    time.sleep(0.5)
    assert "Keep her" not in pane.screen(), pane.screen()
    pane.type("m")
    return kept


def buy_condoms(pane, prices, cash_before):
    """Packs 1 and 2; key 5 buys nothing."""
    pane.type("b")
    rows = wait_until(pane, lambda r: at(r, 12, 54, 3) == " 10", "the condom shop")
    # The four prices in one column inside the frame.
    for i, price in enumerate(prices):
        assert at(rows, 6 + i, 52, 20) == money(price), rows[5 + i]
    assert at(rows, 13, 54, 20) == money(cash_before), rows[12]
    pane.type("1")
    wait_until(pane, lambda r: at(r, 12, 54, 4) == " 20 "
               and at(r, 13, 54, 20) == money(cash_before - prices[0]), "the first pack")
    pane.type("25")
    wait_until(pane, lambda r: at(r, 12, 54, 4) == " 45 "
               and at(r, 13, 54, 20) == money(cash_before - prices[0] - prices[1]),
               "the second pack")
    pane.type("m")
    return cash_before - prices[0] - prices[1]


def pay_off(pane, typed, cash_before, level, paid_before, paid):
    """Pays the typed amount into the payoff account; paid is what it must take."""
    pane.type("p")
    rows = wait_until(pane, lambda r: at(r, 11, 23, 20) == money(paid_before), "the payoff screen")
    assert at(rows, 2, 15, 20) == money(cash_before), rows[1]
    assert at(rows, 3, 17, 4).rstrip() == f" {level}", rows[2]
    pane.type("p")
    pane.wait_for("Amount to Pay:")
    pane.type(typed + "\r")
    wait_until(pane, lambda r: at(r, 11, 23, 20) == money(paid_before + paid)
               and at(r, 2, 15, 20) == money(cash_before - paid), "the payment")
    pane.type("m")
    return cash_before - paid


def pay_the_doctor(pane, fee, cash_before):
    """Pays the examination fee; returns the doctor's list."""
    pane.type("d")
    rows = wait_until(pane, lambda r: at(r, 6, 42, 20) == money(fee), "the doctor's fee")
    pane.type("y")
    return wait_until(pane, lambda r: "THE DOCTOR'S REPORT" in r[1]
                      and at(r, 1, 27, 20) == money(cash_before - fee), "the doctor's list")


def doctor_row(rows, number, name, rating, worth, sick):
    """One girl in the doctor's list, with her disease flag."""
    row = number + 4
    assert at(rows, row, 23, len(name)) == name, rows[row - 1]
    assert at(rows, row, 41, 3).rstrip() == f" {rating}", rows[row - 1]
    assert at(rows, row, 49, 3) == f" {worth}", rows[row - 1]
    assert at(rows, row, 59, 1) == sick, rows[row - 1]


def condom_prices(game):
    """The day's four pack prices, drawn by the reset and by each day's maintenance."""
    return [int(v) for v in harness.read_text(game / "condom.pri").strip().split(",")]


def first_visit(game, rate):
    """A new player builds up his house; returns the girls kept and the cash at quit."""
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        log_in(pane, "Velvet Rose")
        pane.type("y")
        pane.type(ALIAS.lower() + "\r")
        pane.wait_for("Phrase")
        pane.type("Roses, thorns and all\r")
        pane.wait_for("change the PHRASE")
        pane.type("\r")
        status_shows(pane, cash=Dollars(2000), thugs=0, girls=0, condoms=10, score=Dollars(7000),
                     level=1, paid=Dollars(0), days=25)

        girls = hire_girls(pane)
        status_shows(pane, girls=2)
        left = buy_condoms(pane, condom_prices(game), 2000)
        status_shows(pane, cash=Dollars(left), condoms=45)

        # Too little cash for the next level: the level and the cash stay.
        pane.type("u")
        rows = pane.wait_for("Not enough CASH for next level!").split("\n")
        assert at(rows, 6, 24, 20) == money(5000), rows[5]
        pane.type("\r")
        status_shows(pane, cash=Dollars(left), level=1)

        # A typed fraction is paid in whole dollars; the whole rate makes the house safe.
        left = pay_off(pane, f"{rate}.9", left, 1, 0, rate)
        status_shows(pane, cash=Dollars(left), paid=Dollars(rate))

        worth_rating = [(w, r) for _, w, r in girls]
        takings = 0
        for night in range(1, 4):
            takings += work_night(pane, worth_rating, 1)
            status_shows(pane, cash=Dollars(left + takings), days=25 - night,
                         condoms=45 - 2 * night, score=Dollars(left + takings + 5000))
        left += takings

        rows = pay_the_doctor(pane, 60, left)       # two girls at level 1: 2 x 30
        for number, (name, worth, rating) in enumerate(girls, start=1):
            doctor_row(rows, number, name, rating, worth, "N")
        pane.type("m\r")
        left -= 60
        status_shows(pane, cash=Dollars(left), thugs=0, girls=2, condoms=39,
                     score=Dollars(left + 5000), level=1, paid=Dollars(rate), days=22)
        harness.quit_visit(pane)
    finally:
        pane.close()

    record = read_record(game)
    assert record[0] == ALIAS and record[2] == "22", record[:3]
    kept = [slot(line) for line in record[6:8]]
    for (name, worth, rating), (s_name, s_rating, sick, s_worth, _) in zip(girls, kept):
        assert (s_name, s_rating, sick, s_worth) == (name, rating, "N", worth), record[6:8]
    assert kept[0][4] + kept[1][4] == takings, (kept, takings)
    assert record[8:16] == ['"EMPTY",0,"N",0,0'] * 8, record[8:16]
    assert record[16:24] == ["39", str(left), "1", "0", "8", str(rate), "4", "N"], record[16:]
    return girls, left


def second_visit(game, girls, rate, hsc):
    """The same player comes back to a sick girl and money to spend."""
    (name1, worth1, rating1), (name2, worth2, rating2) = girls
    pane = harness.Pane(f"{harness.CORVANT} LOCAL", cwd=game)
    try:
        log_in(pane, "Velvet Rose")
        left = 30000
        status_shows(pane, cash=Dollars(left), girls=2, condoms=39, score=Dollars(35000), level=1,
                     paid=Dollars(rate), days=22)

        # The high scores as they stood when the visit began.
        pane.type("v")
        rows = pane.wait_for("HALL OF FAME").split("\n")
        best_name, best_score, best_date = hsc
        assert at(rows, 10, 30, 20).rstrip() == best_name, rows[9]
        assert at(rows, 11, 30, 10) == best_date, rows[10]
        assert at(rows, 12, 30, 23) == money(best_score) + ".00", rows[11]
        assert at(rows, 14, 30, 20).rstrip() == "Nobody", rows[13]
        assert at(rows, 15, 30, 23) == money(0) + ".00", rows[14]
        pane.type("\r")

        # Girl 1 fell sick: the doctor shows it and cures her for a tenth of her 950.
        rows = pay_the_doctor(pane, 60, left)
        left -= 60
        doctor_row(rows, 1, name1, rating1, worth1, "Y")
        doctor_row(rows, 2, name2, rating2, worth2, "N")
        pane.type("2\r")                            # a healthy girl: nothing to cure
        time.sleep(0.5)
        assert "It will cost" not in pane.screen(), pane.screen()
        pane.type("1\r")
        rows = pane.wait_for("Will you pay it?").split("\n")
        assert at(rows, 19, 17, 60).rstrip() == f"It will cost {money(95)} to cure {name1.upper()}"
        assert at(rows, 20, 17, 22) == "Will you pay it? <Y/N>", rows[19]
        pane.type("y")
        left -= 95
        rows = wait_until(pane, lambda r: at(r, 5, 59, 1) == "N"
                          and at(r, 1, 27, 20) == money(left), "the cured girl")
        assert "It will cost" not in "\n".join(rows), rows
        pane.type("m\r")
        status_shows(pane, cash=Dollars(left))

        # The girls list hides the disease; girl 2 demands a tenth of her 345 to leave.
        pane.type("w")
        rows = wait_until(pane, lambda r: at(r, 16, 56, 20) == money(left), "the girls list")
        for row, name, rating, worth, earned in ((5, name1, rating1, worth1, 950),
                                                 (6, name2, rating2, worth2, 345)):
            assert at(rows, row, 11, len(name)) == name, rows[row - 1]
            assert at(rows, row, 28, 3).rstrip() == f" {rating}", rows[row - 1]
            assert at(rows, row, 37, 3) == f" {worth}", rows[row - 1]
            assert at(rows, row, 47, 1) == "?", rows[row - 1]
            assert at(rows, row, 59, 20) == money(earned), rows[row - 1]
        pane.type("d")
        pane.wait_for("Dump which girl? (1-10)")
        pane.type("2\r")
        rows = pane.wait_for("to leave your house!").split("\n")
        assert at(rows, 18, 3, 70).rstrip() == (
            f"{name2.upper()} demands {money(34)} to leave your house!"), rows[17]
        pane.type("y")
        left -= 34
        pane.wait_for(f"{name2.upper()} has been dumped!")
        wait_until(pane, lambda r: at(r, 16, 56, 20) == money(left)
                   and at(r, 6, 11, 20).strip() == "", "the list without her")
        pane.type("m")
        status_shows(pane, cash=Dollars(left), girls=1)

        # The next level at level 1 costs 5000 and empties the payoff account.
        pane.type("u")
        pane.wait_for("Pay for next level? (Y/N)")
        pane.type("y")
        pane.wait_for("Your house has been INCREASED!")
        pane.type("\r")
        left -= 5000
        status_shows(pane, cash=Dollars(left), level=2, paid=Dollars(0))
        left = pay_off(pane, str(2 * rate), left, 2, 0, 2 * rate)

        # Thugs at 1000 each, ten at most.
        pane.type("g")
        rows = wait_until(pane, lambda r: at(r, 13, 21, 3) == " 0 ", "the thugs shop")
        assert at(rows, 12, 14, 20) == money(left), rows[11]
        pane.type("b" * 11)
        left -= 10000
        wait_until(pane, lambda r: at(r, 13, 21, 3) == " 10"
                   and at(r, 12, 14, 20) == money(left), "ten thugs")
        pane.type("m")
        status_shows(pane, cash=Dollars(left), thugs=10, paid=Dollars(2 * rate))

        takings = 0
        for night in range(1, 3):
            takings += work_night(pane, [(worth1, rating1)], 2)
            status_shows(pane, cash=Dollars(left + takings), days=22 - night, condoms=39 - night)

        # Expert mode: two lines, and the night's takings on row 3.
        pane.type("x")
        rows = wait_until(pane, lambda r: "CASH:" in r[1], "the expert lines")
        assert rows[0].strip() == "MAIN MENU: (B,C,D,F,G,H,M,N,P,Q,R,S,T,U,V,W,X)", rows[0]
        assert re.fullmatch(rf"CASH:{re.escape(money(left + takings))}  DAYSL: 20  TIME: \d+"
                            r"  COND: 37", rows[1].strip()), rows[1]
        takings += work_night(pane, [(worth1, rating1)], 2, expert=True)
        wait_until(pane, lambda r: "DAYSL: 19" in r[1], "the expert lines after the night")
        pane.type("x")
        left += takings
        score = left + 2 * 5000 + 10 * 1000
        status_shows(pane, cash=Dollars(left), thugs=10, girls=1, condoms=36, score=Dollars(score),
                     level=2, paid=Dollars(2 * rate), days=19)

        # The top ten takes the current score.
        pane.type("t")
        rows = pane.wait_for("Top Ten Scores").split("\n")
        top = re.search(r"1\. Rosie +(\d+)$", rows[3])
        assert top and int(top.group(1)) == score, rows[3]
        pane.type("\r")
        status_shows(pane, level=2)
        harness.quit_visit(pane)
    finally:
        pane.close()

    record = read_record(game)
    assert slot(record[6]) == (name1, rating1, "N", worth1, 950 + takings), record[6]
    assert record[7:16] == ['"EMPTY",0,"N",0,0'] * 9, record[7:16]
    assert record[2] == "19", record[2]
    assert record[16:24] == ["36", str(left), "2", "10", "9", str(2 * rate), "4", "N"], record[16:]
    top_line = f'"{ALIAS}",{score},'
    assert harness.read_text(game / "corvant.hsc").startswith(top_line)


def main():
    game = harness.make_game_dir()
    rate = int(harness.read_text(game / "payoff.dat").strip())
    girls, left = first_visit(game, rate)

    # Between the visits: girl 1 has fallen sick after earning 950, girl 2 has earned 345,
    # and the house has come into money.
    record = read_record(game)
    name1, rating1, _, worth1, _ = slot(record[6])
    name2, rating2, _, worth2, _ = slot(record[7])
    record[6] = f'"{name1}",{rating1},"Y",{worth1},950'
    record[7] = f'"{name2}",{rating2},"N",{worth2},345'
    record[17] = "30000"
    write_record(game, record)
    hsc = re.fullmatch(r'"([^"]*)",(\d+),"([^"]*)"\r\n', harness.read_text(game / "corvant.hsc"))
    assert hsc and hsc.group(1) == ALIAS and int(hsc.group(2)) == left + 5000, hsc
    second_visit(game, girls, rate, (hsc.group(1), int(hsc.group(2)), hsc.group(3)))

    harness.cleanup(game)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
