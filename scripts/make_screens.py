#!/usr/bin/env python3
"""Build the game's screen files data/corv0001.dat .. data/corv0040.dat and check them.

Every screen is drawn here on an 80 x 23 canvas of CP437 cells and written as a positioned
ANSI file: each line starts with a cursor address, so the door sends it in one piece. A full
screen paints every row 1 to 23 and erases what is left of each row, so it looks the same
whether or not the screen was cleared before it. An overlay (a screen the game draws over
another without clearing) paints only its own cells and skips the rest with cursor moves.

The game draws values over these screens at the places of core/records/screen_places.h, the
table its drawing code uses; the build fails when art covers one. A screen gives sample
values for its places with `place`, for previews. Text stays out of column 80, where
terminals disagree about wrapping, and a file has at most 22 lines: the door takes the line
count as the cursor row, and at row 23 its pause would scroll the screen.

    scripts/make_screens.py               write data/corv00NN.dat
    scripts/make_screens.py --check       fail when data/ differs from what would be written
    scripts/make_screens.py --preview N   print screen N (over its base screen) with sample
                                          values, as UTF-8 for a terminal
"""

import argparse
import os
import re
import sys

ROWS, COLUMNS = 23, 80
LAST_TEXT_COLUMN = 79
MOST_LINES = 22
ESC = "\x1b"

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, PINK, YELLOW, WHITE = range(8, 16)

# ANSI numbers its colours red-green-yellow-blue..., the PC blue-green-cyan-red...
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

DOUBLE_BOX = "╔╗╚╝═║"

PLACES_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "records",
                             "screen_places.h")


class Place:
    __slots__ = ("name", "screens", "row", "column", "width", "rows")

    def __init__(self, name, screen, also_screen, row, column, width, rows):
        self.name, self.row, self.column, self.width, self.rows = name, row, column, width, rows
        self.screens = {screen, also_screen} - {0}


def read_places(path=PLACES_HEADER):
    """The game's table of places, by name: one PLACE(name, screen, also, row, column, width,
    rows) a line."""
    pattern = re.compile(r"^\s*PLACE\((k\w+),((?:\s*\d+\s*,){5}\s*\d+\s*)\)")
    places = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = pattern.match(line)
            if match:
                name = match.group(1)
                if name in places:
                    raise ValueError(f"{path}: {name} is there twice")
                places[name] = Place(name, *(int(n) for n in match.group(2).split(",")))
    if not places:
        raise ValueError(f"{path}: no PLACE rows")
    return places


PLACES = read_places()


class Cell:
    __slots__ = ("ch", "fg", "bg")

    def __init__(self, ch, fg, bg):
        self.ch, self.fg, self.bg = ch, fg, bg


class Screen:
    """One screen file: its cells, the places the game fills, and how it is shown."""

    def __init__(self, number, what, base=None, region=None, wipe_rows=()):
        self.number = number
        self.what = what
        self.base = base  # the screen this one is drawn over, if any
        self.region = region  # (top, left, bottom, right) an overlay must stay within
        self.wipe_rows = set(wipe_rows)  # overlay rows erased whole, to hide what was there
        self.cells = {}
        self.frames = set()  # the sides of boxes, which text must not run into
        self.places = [p for p in PLACES.values() if number in p.screens]
        self.samples = []  # (row, column, text, fg, bg, blink) shown in previews

    # A full screen paints every row; an overlay only its own cells.
    @property
    def full(self):
        return self.base is None

    # Put text at (row, column); text between braces is shown in yellow.
    def put(self, row, column, text, fg=GREY, bg=BLACK):
        colour = fg
        for ch in text:
            if ch == "{":
                colour = YELLOW
                continue
            if ch == "}":
                colour = fg
                continue
            self.cell(row, column, ch, colour, bg)
            column += 1
        return column

    # One character; only a box's own edges may be drawn over its sides.
    def cell(self, row, column, ch, fg, bg, frame=False):
        if not (1 <= row <= ROWS and 1 <= column <= LAST_TEXT_COLUMN):
            raise ValueError(f"corv{self.number:04}: {ch!r} at {row},{column} is off the screen")
        if (row, column) in self.frames and not frame:
            raise ValueError(f"corv{self.number:04}: {ch!r} at {row},{column} runs into a box")
        self.cells[(row, column)] = Cell(ch, fg, bg)

    # Centre text between two columns (the braces of `put` take no room).
    def centre(self, row, text, fg=GREY, bg=BLACK, left=1, right=LAST_TEXT_COLUMN):
        length = len(text.replace("{", "").replace("}", ""))
        column = left + (right - left + 1 - length) // 2
        self.put(row, column, text, fg, bg)

    # A rectangle of one character.
    def fill(self, top, left, bottom, right, ch=" ", fg=GREY, bg=BLACK):
        for row in range(top, bottom + 1):
            for column in range(left, right + 1):
                self.cell(row, column, ch, fg, bg)

    # A framed box, filled with its background, with an optional title in the top edge.
    def box(self, top, left, bottom, right, fg, bg=BLACK, title=None, title_fg=WHITE):
        tl, tr, bl, br, h, v = DOUBLE_BOX
        self.fill(top + 1, left + 1, bottom - 1, right - 1, " ", fg, bg)
        self.put(top, left, tl + h * (right - left - 1) + tr, fg, bg)
        self.put(bottom, left, bl + h * (right - left - 1) + br, fg, bg)
        for row in range(top + 1, bottom):
            self.cell(row, left, v, fg, bg, frame=True)
            self.cell(row, right, v, fg, bg, frame=True)
            self.frames.update({(row, left), (row, right)})
        if title:
            text = f" {title} "
            column = left + (right - left + 1 - len(text)) // 2
            self.put(top, column, text, title_fg, bg)

    # A rule across a box, joined to its sides.
    def rule(self, row, left, right, fg, bg=BLACK, joints="╟╢", line="─"):
        self.cell(row, left, joints[0], fg, bg, frame=True)
        self.put(row, left + 1, line * (right - left - 1), fg, bg)
        self.cell(row, right, joints[1], fg, bg, frame=True)

    # The title bar at the top of most screens: a red band over rows 1 to 3.
    def banner(self, title, top=1, left=2, right=LAST_TEXT_COLUMN):
        self.put(top, left, "▄" * (right - left + 1), RED)
        self.fill(top + 1, left, top + 1, right, " ", YELLOW, RED)
        self.put(top + 1, left, "▓▒░", LIGHT_RED, RED)
        self.put(top + 1, right - 2, "░▒▓", LIGHT_RED, RED)
        self.centre(top + 1, title, YELLOW, RED, left=left, right=right)
        self.put(top + 2, left, "▀" * (right - left + 1), RED)

    # One key of a menu: the letter in brackets, then what it does.
    def key(self, row, column, key, label, fg=LIGHT_CYAN, bg=BLACK, key_fg=YELLOW,
            bracket_fg=DARK_GREY):
        column = self.put(row, column, "[", bracket_fg, bg)
        column = self.put(row, column, key, key_fg, bg)
        column = self.put(row, column, "] ", bracket_fg, bg)
        return self.put(row, column, label, fg, bg)

    # The game's place `name` on this screen, filled with `sample` in previews: one text, or
    # one a row of a place of several rows ("" for a row left empty). A whole row's sample is
    # centred, as the game centres its messages.
    def place(self, name, sample, fg=WHITE, bg=BLACK, blink=False):
        p = PLACES[name]
        if self.number not in p.screens:
            raise ValueError(f"corv{self.number:04}: {name} is a place of {sorted(p.screens)}")
        for i, text in enumerate([sample] if isinstance(sample, str) else sample):
            column = p.column + (p.width - len(text)) // 2 if p.width == COLUMNS else p.column
            if text:
                self.samples.append((p.row + i, column, text, fg, bg, blink))
        return p


# ---------------------------------------------------------------------------------------
# Encoding

def sgr(fg, bg, blink):
    """The colour sequence for a PC foreground and background."""
    parts = ["0", "1"] if fg >= 8 else ["0"]
    if blink:
        parts.append("5")
    parts.append(str(30 + PC_TO_ANSI[fg & 7]))
    parts.append(str(40 + PC_TO_ANSI[bg]))
    return f"{ESC}[{';'.join(parts)}m"


class Writer:
    """ANSI text of cells, sending a colour change only where the look changes."""

    def __init__(self):
        self.out = []
        self.colours = (GREY, BLACK)

    # Back to the terminal's default colours.
    def reset(self):
        self.out.append(f"{ESC}[0m")
        self.colours = (GREY, BLACK)

    # One cell, after whatever colour change it needs.
    def text(self, cell):
        wanted = (cell.fg, cell.bg)
        # A blank shows only its background.
        same = self.colours[1] == cell.bg if cell.ch == " " else self.colours == wanted
        if not same:
            self.out.append(sgr(*wanted, blink=False))
            self.colours = wanted
        self.out.append(cell.ch)

    # Control sequences, sent as they are.
    def raw(self, text):
        self.out.append(text)

    # The text so far, and start afresh.
    def take(self):
        text, self.out = "".join(self.out), []
        return text


BLANK = Cell(" ", GREY, BLACK)


def row_pieces(screen, row, writer):
    """The ANSI text that paints one row, or '' when the screen leaves the row alone."""
    columns = sorted(c for (r, c) in screen.cells if r == row)
    if screen.full or row in screen.wipe_rows:
        shown = [c for c in columns
                 if screen.cells[(row, c)].ch != " " or screen.cells[(row, c)].bg != BLACK]
        last = max(shown, default=0)
        writer.raw(f"{ESC}[{row};1H")
        for column in range(1, last + 1):
            writer.text(screen.cells.get((row, column), BLANK))
        writer.reset()
        writer.raw(f"{ESC}[K")
        return writer.take()
    if not columns:
        return ""
    writer.raw(f"{ESC}[{row};{columns[0]}H")
    previous = columns[0] - 1
    for column in columns:
        if column > previous + 1:
            writer.raw(f"{ESC}[{column - previous - 1}C")
        writer.text(screen.cells[(row, column)])
        previous = column
    return writer.take()


def encode(screen):
    """The screen file's text: CR LF lines, each starting with a cursor address."""
    writer = Writer()
    rows = [row_pieces(screen, row, writer) for row in range(1, ROWS + 1)]
    rows = [r for r in rows if r]
    # Keep below the line count at which the door's pause would scroll.
    while len(rows) > MOST_LINES:
        rows[-2:] = [rows[-2] + rows[-1]]
    # The saved cursor marks the file as positioned even where it only uses addresses.
    rows[0] = rows[0].replace("H", f"H{ESC}[s", 1)
    rows[-1] += f"{ESC}[0m{ESC}[22;1H"
    return "".join(r + "\r\n" for r in rows).encode("cp437")


# ---------------------------------------------------------------------------------------
# Checks

def check(screen):
    """Fail the build when art covers a value place or an overlay leaves its region."""
    name = f"corv{screen.number:04} ({screen.what})"
    for p in screen.places:
        if p.column + p.width - 1 > COLUMNS or p.row + p.rows - 1 > ROWS + 1:
            raise ValueError(f"{name}: {p.name} runs off the screen")
        for row in range(p.row, p.row + p.rows):
            for c in range(p.column, min(p.column + p.width, LAST_TEXT_COLUMN + 1)):
                cell = screen.cells.get((row, c))
                if cell is not None and cell.ch != " ":
                    raise ValueError(f"{name}: {cell.ch!r} at {row},{c} covers {p.name}")
    if screen.region:
        top, left, bottom, right = screen.region
        for row, column in screen.cells:
            if not (top <= row <= bottom and left <= column <= right):
                raise ValueError(f"{name}: {row},{column} is outside {screen.region}")
        for row in screen.wipe_rows:
            if not (top <= row <= bottom and left == 1 and right == COLUMNS):
                raise ValueError(f"{name}: wiped row {row} is outside {screen.region}")


def preview(screen, screens):
    """The screen as a caller would see it with values drawn, as UTF-8 text."""
    text = f"{ESC}[0m{ESC}[2J{ESC}[1;1H"
    if screen.base is not None:
        text += preview(screens[screen.base], screens)
    text += f"{ESC}[1;1H" + encode(screen).decode("cp437").replace("\r\n", "")
    for row, column, sample, fg, bg, blink in screen.samples:
        text += f"{ESC}[{row};{column}H{sgr(fg, bg, blink)}{sample}{ESC}[0m"
    return text


# ---------------------------------------------------------------------------------------
# The logo: hand-drawn letters, two columns per stroke.

LOGO = {
    "C": [".#####.", "##.....", "##.....", "##.....", ".#####."],
    "O": [".#####.", "##...##", "##...##", "##...##", ".#####."],
    "R": ["######.", "##...##", "######.", "##..##.", "##...##"],
    "V": ["##...##", "##...##", "##...##", ".##.##.", "..###.."],
    "A": [".#####.", "##...##", "#######", "##...##", "##...##"],
    "N": ["##...##", "###..##", "##.#.##", "##..###", "##...##"],
    "T": ["#######", "..###..", "..###..", "..###..", "..###.."],
    "!": ["##", "##", "##", "..", "##"],
}
LOGO_COLOURS = [YELLOW, YELLOW, LIGHT_RED, LIGHT_RED, RED]


def beside(names, text):
    """Samples for a column of a list: `text` on the rows that hold a name."""
    return [text if name else "" for name in names]


def logo(screen, top, left, word="CORVANTA!"):
    """The game's name in large letters, lit from above, with a shadow."""
    pixels = set()
    column = left
    for letter in word:
        glyph = LOGO[letter]
        for dy, line in enumerate(glyph):
            for dx, ch in enumerate(line):
                if ch == "#":
                    pixels.add((top + dy, column + dx))
        column += len(glyph[0]) + 1
    for row, col in sorted(pixels):
        shadow = (row + 1, col + 1)
        if shadow not in pixels:
            screen.cell(*shadow, "░", DARK_GREY, BLACK)
    for row, col in pixels:
        screen.cell(row, col, "█", LOGO_COLOURS[row - top], BLACK)


# ---------------------------------------------------------------------------------------
# The screens

def status_screen():
    s = Screen(1, "status and main menu")
    s.box(1, 2, 14, 79, RED)
    s.put(2, 4, "░▒▓", RED)
    s.put(2, 8, "Your House of Ill Repute", PINK)
    s.put(2, 38, "C O R V A N T A !", YELLOW)
    s.put(2, 75, "▓▒░", RED)
    s.place("kStatusVersion", " v1.1", RED, BLACK)
    s.rule(3, 2, 79, RED, joints="╠╣", line="═")
    s.cell(3, 36, "╦", RED, BLACK)
    s.put(3, 13, " MAIN MENU ", WHITE)
    s.put(3, 50, " YOUR HOUSE ", WHITE)
    for row in range(4, 14):
        s.cell(row, 36, "║", RED, BLACK)
    s.put(14, 36, "╩", RED)
    left = [("B", "Buy condoms"), ("C", "Covert ops"), ("D", "The doctor"), ("F", "Find girls"),
            ("G", "Get thugs"), ("H", "Help"), ("M", "Messages"), ("N", "Work a night"),
            ("P", "Pay the cops")]
    right = [("Q", "Quit"), ("R", "Redraw"), ("S", "Start over"), ("T", "Top ten"),
             ("U", "Upgrade"), ("V", "High scores"), ("W", "Your girls"), ("X", "Expert mode"),
             ("A", "Your phrase")]
    for i, (k, label) in enumerate(left):
        s.key(4 + i, 4, k, label)
    for i, (k, label) in enumerate(right):
        s.key(4 + i, 21, k, label)
    s.put(13, 4, "Press the key of your choice", DARK_GREY)
    # The game blanks columns 51 to 69 of rows 4 to 13 in white on blue before each redraw.
    s.fill(4, 37, 13, 78, " ", WHITE, BLUE)
    # Each label stands on its value's row.
    fields = [("kStatusCash", "Cash on hand", "$              2,000"),
              ("kStatusThugs", "Thugs", " 3"), ("kStatusGirls", "Girls", " 4"),
              ("kStatusCondoms", "Condoms", " 10"),
              ("kStatusScore", "Score", "$              9,000"),
              ("kStatusLevel", "House level", " 1"),
              ("kStatusPaidOff", "Paid to cops", "$                500"),
              ("kStatusDaysLeft", "Days left", " 5")]
    for name, label, sample in fields:
        p = s.place(name, sample, WHITE, BLUE, blink=name == "kStatusDaysLeft")
        s.put(p.row, 38, label.ljust(13, "·"), LIGHT_CYAN, BLUE)
    p = s.place("kStatusMinutes", " 57", WHITE, BLACK)
    s.put(p.row, 38, "Minutes left·", LIGHT_CYAN)
    return s


def title_screen():
    s = Screen(2, "title")
    logo(s, 2, 3)
    s.place("kTitleVersion", " v1.1", LIGHT_GREEN)
    s.centre(9, "~ Run the classiest house of ill repute on the board ~", PINK)
    s.centre(10, "A multi-player strategy game for bulletin board systems", GREY)
    s.box(12, 17, 14, 62, MAGENTA)
    s.put(13, 22, "Visits left for you today:", LIGHT_CYAN)
    s.place("kTitleVisitsLeft", " 2")
    s.centre(16, "Girls · Thugs · Condoms · The Doctor · The Cops · Your Rivals", GREY)
    s.centre(18, "Hire the girls, keep them healthy, pay off the law,", DARK_GREY)
    s.centre(19, "and send your thugs after the house down the street.", DARK_GREY)
    s.place("kTitlePlayers", "There are currently  3 players in the game!")
    return s


def new_player_screen():
    s = Screen(3, "new player introduction")
    s.banner("WELCOME TO CORVANTA!")
    s.put(5, 4, "Word on the street is that you want to open a house of your own.", WHITE)
    s.put(6, 4, "You start with {$2,000}, {10} condoms and an empty house with ten rooms.", GREY)
    s.put(7, 4, "Find some girls, keep them in condoms and away from disease, hire thugs", GREY)
    s.put(8, 4, "to guard the place, and pay the cops to look the other way. Every night", GREY)
    s.put(9, 4, "the girls bring in the cash; upgrade your house and they earn even more.", GREY)
    s.put(10, 4, "Rival houses will come for your money and your girls - return the favour!", GREY)
    s.box(13, 10, 19, 70, MAGENTA, title="OPEN A HOUSE?")
    s.centre(15, "Do you want to start a house of your own?", WHITE)
    s.key(17, 13, "N", "No thanks, let me out.")
    s.key(17, 42, "Any other key", "Let's go!")
    return s


def alias_screen():
    s = Screen(10, "choosing an alias", base=3, region=(13, 1, 21, 80), wipe_rows=range(13, 22))
    s.box(13, 10, 17, 70, MAGENTA, title="CHOOSE YOUR ALIAS")
    s.centre(14, "The other players will know you only by your alias.", WHITE)
    s.centre(15, "Letters and blanks only, up to 20 of them.", GREY)
    s.centre(16, "Pick a name to be feared (or loved) by.", DARK_GREY)
    s.put(18, 33, "Your alias:", LIGHT_CYAN)
    s.place("kAliasAnswer", "VELVET ROSE", WHITE)
    s.put(19, 45, "─" * 20, DARK_GREY)
    return s


def phrase_screen():
    s = Screen(40, "the phrase")
    s.banner("YOUR LAST WORD")
    s.put(4, 3, "When a rival raids your house, you get to tell them what you think of it.", WHITE)
    s.put(5, 3, "Type your phrase, up to 50 characters, and press {ENTER}.", GREY)
    s.put(7, 3, "Phrase »", LIGHT_CYAN)
    s.place("kPhraseAnswer", "You'll be hearing from my lawyer!", GREY)
    s.put(8, 12, "─" * 50, DARK_GREY)
    s.box(13, 10, 19, 70, MAGENTA, title="FOR EXAMPLE")
    s.centre(15, "\"My thugs know where you live!\"", PINK)
    s.centre(16, "\"Is that all you've got, sweetheart?\"", PINK)
    s.centre(17, "\"The cops will hear about this... they're on MY payroll.\"", PINK)
    return s


def message_menu_screen():
    s = Screen(4, "message menu")
    s.banner("THE MAIL ROOM")
    s.centre(5, "Leave a note for another house, or read what they have sent you.", GREY)
    s.box(7, 20, 14, 60, BLUE, title="MESSAGES")
    s.key(9, 25, "R", "Read your messages")
    s.key(10, 25, "E", "Enter a message")
    s.key(11, 25, "K", "Kill your message file")
    s.key(12, 25, "M", "Main menu")
    s.centre(17, "Notices from the game tell you who fought, robbed or spied on you.", DARK_GREY)
    return s


def recipient_screen():
    s = Screen(13, "message recipient")
    s.put(1, 2, "▄" * 78, BLUE)
    s.fill(2, 2, 2, 79, " ", WHITE, BLUE)
    s.centre(2, "WRITE A MESSAGE", YELLOW, BLUE)
    s.put(4, 7, "Send to:", LIGHT_CYAN)
    s.place("kPlayerName", "VELVET ROSE", LIGHT_GREEN)
    s.put(5, 17, "─" * 20, DARK_GREY)
    s.put(7, 7, "Type the alias of the player you want to write to,", GREY)
    s.put(8, 7, "or {LIST} to see everybody in the game.", GREY)
    return s


def message_screen():
    s = Screen(14, "message text")
    s.put(1, 2, "▄" * 78, BLUE)
    s.fill(2, 2, 2, 79, " ", WHITE, BLUE)
    s.centre(2, "WRITE A MESSAGE", YELLOW, BLUE)
    s.put(4, 4, "Say what you like, up to 800 characters; the lines wrap by themselves.", GREY)
    s.put(5, 4, "Press {ENTER} when you are done and it is on its way.", GREY)
    s.put(7, 2, "─" * 78, DARK_GREY)
    s.place("kMessageText", ["Start Typing: Nice girls you have there. Shame if they..."])
    return s


def refused_screen():
    s = Screen(11, "access refused")
    s.banner("MEMBERS ONLY")
    s.box(7, 8, 15, 72, RED)
    s.centre(9, "Sorry, darling - you are not on the guest list.", WHITE)
    s.centre(11, "This house only lets in the players the sysop has invited.", GREY)
    s.centre(13, "Ask your sysop to add you, then come back.", GREY)
    return s


def no_visits_screen():
    s = Screen(12, "no visits left today")
    s.banner("CLOSED FOR THE DAY")
    s.box(7, 8, 15, 72, RED)
    s.centre(9, "You have used up all your visits for today.", WHITE)
    s.centre(11, "The girls need their beauty sleep.", GREY)
    s.centre(13, "Come back tomorrow!", YELLOW)
    return s


def upgrade_screen():
    s = Screen(5, "upgrade the house")
    s.put(1, 2, "▄" * 44, MAGENTA)
    s.fill(2, 2, 2, 45, " ", WHITE, MAGENTA)
    s.put(2, 4, "UPGRADE THE HOUSE", YELLOW, MAGENTA)
    s.put(3, 2, "▀" * 44, MAGENTA)
    s.put(2, 54, "House level:", LIGHT_CYAN)
    s.put(1, 69, "▄" * 9, MAGENTA)
    s.fill(2, 69, 2, 77, " ", WHITE, MAGENTA)
    s.put(3, 69, "▀" * 9, MAGENTA)
    s.place("kUpgradeLevel", " 12", WHITE, MAGENTA)
    s.put(6, 3, "Next level costs", LIGHT_CYAN)
    s.place("kUpgradePrice", "$             60,000", GREY)
    s.put(6, 50, "Your cash", LIGHT_CYAN)
    s.place("kUpgradeCash", "$125,000", GREY)
    s.place("kUpgradeQuestion", "Pay for next level? (Y/N)")
    s.place("kUpgradeResult", "Your house has been INCREASED!")
    s.box(12, 3, 20, 77, MAGENTA, title="WHAT A LEVEL COSTS")
    s.put(13, 6, "The next level costs your level times the price for your level:", LIGHT_CYAN)
    prices = [("1-40", "5,000"), ("41-50", "7,500"), ("51-60", "10,000"), ("61-70", "15,000"),
              ("71-80", "20,000"), ("81-90", "25,000"), ("91-99", "30,000")]
    for i, (levels, price) in enumerate(prices):
        row, column = 14 + i % 4, 8 + 36 * (i // 4)
        s.put(row, column, f"Level {levels:>5} ", GREY)
        s.put(row, column + 12, "·" * 8, DARK_GREY)
        s.put(row, column + 21, f"${price:>6}", WHITE)
    s.put(18, 6, "A finer house earns more every night, up to level {100}. Moving up", WHITE)
    s.put(19, 6, "starts your payoff to the cops from zero again.", WHITE)
    return s


def condom_screen():
    s = Screen(9, "buy condoms")
    s.banner("THE RUBBER SHOP")
    s.box(5, 8, 10, 76, CYAN, title="TODAY'S PRICES")
    packs = [("kCondomPack1", "1", "10", "$                 50"),
             ("kCondomPack2", "2", "25", "$                110"),
             ("kCondomPack3", "3", "50", "$                200"),
             ("kCondomPack4", "4", "100", "$                380")]
    for name, k, size, price in packs:
        p = s.place(name, price)
        end = s.key(p.row, 11, k, f"A pack of {size} condoms", LIGHT_CYAN)
        s.put(p.row, end + 1, "·" * (p.column - end - 2), DARK_GREY)
    s.put(12, 38, "Condoms on hand", LIGHT_CYAN)
    s.place("kCondomsOnHand", " 10")
    s.put(13, 38, "Cash on hand", LIGHT_CYAN)
    s.place("kCondomCash", "$              2,000")
    s.key(15, 11, "M", "Main menu")
    s.put(15, 28, "Press a number to buy that pack.", GREY)
    s.centre(17, "No glove, no love: a girl who works without one may catch something,", DARK_GREY)
    s.centre(18, "and a sick girl earns only half. Every girl uses one a night.", DARK_GREY)
    return s


def thugs_screen():
    s = Screen(17, "hire thugs")
    s.banner("HIRED MUSCLE")
    s.put(5, 4, "A house needs protection. Thugs guard your place against the covert", GREY)
    s.put(6, 4, "actions of your rivals, and they are the ones who do the fighting when", GREY)
    s.put(7, 4, "you pay the other houses a visit.", GREY)
    s.put(9, 4, "Each thug costs {$1,000}. You can keep up to {10} of them.", WHITE)
    s.box(11, 2, 14, 40, BROWN)
    s.put(12, 4, "Cash ····", LIGHT_CYAN)
    s.place("kThugsCash", "$              7,000")
    s.put(13, 4, "Thugs hired ····", LIGHT_CYAN)
    s.place("kThugsHired", " 3")
    s.key(16, 4, "B", "Buy a thug")
    s.key(17, 4, "M", "Main menu")
    return s


def payoff_screen():
    s = Screen(18, "pay off the cops")
    s.box(1, 2, 4, 37, BLUE)
    s.put(2, 4, "Your cash", LIGHT_CYAN)
    s.place("kPayoffCash", "$              7,000")
    s.put(3, 4, "House level", LIGHT_CYAN)
    s.place("kPayoffLevel", " 3")
    s.put(1, 42, "▄" * 37, BLUE)
    s.fill(2, 42, 3, 78, " ", WHITE, BLUE)
    s.centre(2, "PAY OFF THE COPS", YELLOW, BLUE, left=42, right=78)
    s.centre(3, "a little something for the boys in blue", LIGHT_CYAN, BLUE, left=42, right=78)
    s.put(4, 42, "▀" * 37, BLUE)
    s.put(6, 4, "The police look the other way - for a price. Keep your payoff account", GREY)
    s.put(7, 4, "up to what a house of your level is expected to pay, and no raid will", GREY)
    s.put(8, 4, "ever fine you. Moving up a level starts the account from zero again.", GREY)
    s.put(11, 4, "Paid so far ····", LIGHT_CYAN)
    s.place("kPayoffPaid", "$                500")
    s.key(13, 4, "P", "Pay some money")
    s.key(14, 4, "M", "Main menu")
    s.place("kPayoffAmount", "Amount to Pay: 1500")
    return s


def raid_screen():
    s = Screen(6, "the police raid")
    s.banner("RAID!")
    s.put(5, 29, "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄", DARK_GREY)
    s.put(6, 29, "█", DARK_GREY)
    s.fill(6, 30, 6, 38, "▓", LIGHT_RED, RED)
    s.fill(6, 40, 6, 48, "▓", LIGHT_BLUE, BLUE)
    s.put(6, 39, "█", DARK_GREY)
    s.put(6, 49, "█", DARK_GREY)
    s.put(7, 29, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀", DARK_GREY)
    s.centre(10, "WEE-OOH  WEE-OOH  WEE-OOH", LIGHT_RED)
    s.centre(13, "The police are at the door!", WHITE)
    s.centre(15, "It seems somebody forgot to pay the boys in blue enough...", GREY)
    return s


def fine_screen():
    s = Screen(7, "the payoff fine")
    s.banner("BUSTED!")
    s.box(6, 8, 12, 72, BLUE, title="THE JUDGE HAS SPOKEN")
    s.put(9, 11, "Your house is fined for indecency:", LIGHT_CYAN)
    s.place("kFineAmount", "$              1,248", WHITE)
    s.centre(15, "Keep your payoff account full, and this will not happen again.", GREY)
    return s


def wiped_out_screen():
    s = Screen(8, "wiped out by the fine")
    s.banner("CLOSED DOWN!")
    s.box(6, 8, 14, 72, RED)
    s.centre(8, "You cannot pay the fine!", YELLOW)
    s.centre(10, "The cops board up your house and send the girls home.", WHITE)
    s.centre(12, "Next time you visit, you start again from scratch.", GREY)
    return s


def restarted_screen():
    s = Screen(15, "start over done")
    s.banner("A FRESH START")
    s.box(7, 10, 15, 70, MAGENTA)
    s.centre(9, "Your house has been closed for good.", WHITE)
    s.centre(11, "Next time you visit you start afresh: {$2,000}, {10} condoms,", GREY)
    s.centre(12, "a level 1 house and ten empty rooms.", GREY)
    s.centre(13, "Your alias stays yours.", GREY)
    return s


def start_over_screen():
    s = Screen(16, "start over?")
    s.banner("START OVER?")
    s.box(7, 10, 15, 70, RED)
    s.centre(9, "Do you really want to give up your house?", WHITE)
    s.centre(11, "Your girls, thugs, cash and levels will all be gone, and", GREY)
    s.centre(12, "you will start afresh the next time you visit.", GREY)
    s.key(17, 20, "Y", "Yes, start over")
    s.key(17, 42, "N", "No, keep playing")
    return s


def find_girls_screen():
    s = Screen(19, "finding girls")
    s.banner("THE STREET CORNER")
    s.put(5, 4, "You cruise the streets in search of", GREY)
    s.put(6, 4, "new talent for your house.", GREY)
    s.put(8, 4, "A girl who joins you costs nothing;", GREY)
    s.put(9, 4, "her rating and her worth decide", GREY)
    s.put(10, 4, "what she brings in every night.", GREY)
    s.put(12, 4, "You can look at {three} girls a visit.", WHITE)
    s.box(14, 3, 17, 44, MAGENTA)
    s.key(15, 6, "L", "Look for a girl")
    s.key(16, 6, "M", "Main menu")
    for row, line in enumerate(["▄███▄", " ▀█▀ ", "  █  ", "  █  "]):
        s.put(4 + row, 62, line, YELLOW if row < 2 else DARK_GREY)
    return s


def girl_found_screen():
    s = Screen(20, "a girl found", base=19, region=(9, 50, 15, 80))
    s.box(9, 50, 15, 79, MAGENTA, title="A NEW FACE")
    s.put(10, 53, "»»", PINK)
    s.place("kFoundName", "Scarlett", WHITE)
    s.put(11, 53, "Her worth:", LIGHT_CYAN)
    s.place("kFoundWorth", " 37", WHITE)
    s.put(12, 53, "Her rating:", LIGHT_CYAN)
    s.place("kFoundRating", " 8", WHITE)
    s.key(13, 53, "K", "Keep her")
    s.key(14, 53, "L", "Let her go")
    return s


def house_now_full_screen():
    s = Screen(21, "the house is full now", base=19, region=(10, 50, 14, 80))
    s.box(10, 50, 14, 79, RED)
    s.centre(11, "Your house is full now!", YELLOW, left=51, right=78)
    s.centre(12, "All ten rooms are taken.", WHITE, left=51, right=78)
    s.key(13, 56, "M", "Main menu")
    return s


def house_full_screen():
    s = Screen(22, "the house is full")
    s.banner("NO VACANCIES")
    s.box(7, 10, 15, 70, MAGENTA)
    s.centre(9, "Your house is full!", YELLOW)
    s.centre(11, "All ten rooms are taken. To make room for a new girl,", WHITE)
    s.centre(12, "dump one from your list of girls ({W} at the main menu).", GREY)
    return s


def no_looks_screen():
    s = Screen(23, "no looks left")
    s.banner("THE STREETS ARE EMPTY")
    s.box(7, 10, 15, 70, MAGENTA)
    s.centre(9, "You have had your three looks for this visit.", WHITE)
    s.centre(11, "The girls on the corner have seen enough of you.", GREY)
    s.centre(12, "Try again on your next visit!", GREY)
    return s


def girls_list_screen():
    s = Screen(24, "the girls list")
    s.put(1, 2, "▄" * 78, MAGENTA)
    s.fill(2, 2, 2, 79, " ", WHITE, MAGENTA)
    s.centre(2, "THE GIRLS OF YOUR HOUSE", YELLOW, MAGENTA)
    s.box(3, 2, 15, 79, MAGENTA)
    s.put(4, 4, "Room", LIGHT_CYAN)
    s.put(4, 11, "Name", LIGHT_CYAN)
    s.put(4, 27, "Rating", LIGHT_CYAN)
    s.put(4, 37, "Worth", LIGHT_CYAN)
    s.put(4, 45, "Health", LIGHT_CYAN)
    s.put(4, 73, "Earned", LIGHT_CYAN)
    names = ["Scarlett", "Ginger", "", "Roxanne", "", "", "Candy", "", "", ""]
    first = s.place("kListName", names, PINK).row
    for slot in range(1, 11):
        s.put(first + slot - 1, 5, f"{slot:2}.", DARK_GREY)
    s.place("kListRating", beside(names, " 7"), PINK)
    s.place("kListWorth", beside(names, " 36"), PINK)
    s.place("kListDisease", beside(names, "?"), PINK)
    s.place("kListEarned", beside(names, "$                312"), PINK)
    s.put(16, 42, "Cash on hand", LIGHT_CYAN)
    s.place("kListCash", "$              2,000")
    s.key(21, 4, "D", "Dump a girl")
    s.key(21, 24, "M", "Main menu")
    s.put(21, 42, "Only the doctor knows who is sick.", DARK_GREY)
    return s


def doctor_offer_screen():
    s = Screen(27, "the doctor's offer")
    s.banner("THE DOCTOR IS IN")
    s.put(5, 4, "The good doctor will look your girls over, one and all.", WHITE)
    s.put(6, 4, "The examination will cost you ·······", LIGHT_CYAN)
    s.place("kDoctorFee", "$                120")
    s.box(8, 4, 14, 76, RED)
    s.put(10, 7, "Only the doctor can tell which of your girls are sick, and only he", GREY)
    s.put(11, 7, "can cure them. A sick girl earns half of what a healthy one does.", GREY)
    s.put(12, 7, "His fee grows with the number of girls and the level of your house.", GREY)
    s.put(16, 4, "Pay the doctor?", WHITE)
    s.key(16, 21, "Y", "Yes")
    s.key(16, 31, "N", "No")
    return s


def doctor_list_screen():
    s = Screen(28, "the doctor's list")
    s.put(1, 14, "Cash on hand", LIGHT_CYAN)
    s.place("kCureCash", "$              1,880")
    s.box(2, 16, 15, 66, RED, title="THE DOCTOR'S REPORT")
    s.put(3, 18, "No.", LIGHT_CYAN)
    s.put(3, 23, "Name", LIGHT_CYAN)
    s.put(3, 40, "Rating", LIGHT_CYAN)
    s.put(3, 48, "Worth", LIGHT_CYAN)
    s.put(3, 57, "Sick?", LIGHT_CYAN)
    s.rule(4, 16, 66, RED)
    names = ["Scarlett", "Ginger", "", "Roxanne", "", "", "Candy", "", "", ""]
    first = s.place("kCureName", names, PINK).row
    for slot in range(1, 11):
        s.put(first + slot - 1, 18, f"{slot:2}.", DARK_GREY)
    s.place("kCureRating", beside(names, " 7"), PINK)
    s.place("kCureWorth", beside(names, " 36"), PINK)
    s.place("kCureDiseased", ["Y" if name == "Ginger" else "N" if name else "" for name in names],
            PINK)
    for row, line in enumerate(["  ▄▄▄  ", "  ███  ", "███████", "███████", "  ███  ", "  ▀▀▀  "]):
        s.put(5 + row, 5, line, LIGHT_RED)
    s.put(17, 18, "Cure which girl? (1-10, M leaves)", LIGHT_CYAN)
    s.place("kCureAnswer", "2", LIGHT_GREEN)
    s.place("kCureDialogue", ["It will cost $                 31 to cure GINGER"])
    return s


def covert_menu_screen():
    s = Screen(29, "covert actions menu")
    s.banner("COVERT ACTIONS")
    s.put(5, 4, "The other houses are doing far too well. Send your thugs round to", GREY)
    s.put(6, 4, "teach them some manners. If the house keeps thugs of its own there", GREY)
    s.put(7, 4, "will be a fight first - win it and the job is yours.", GREY)
    s.put(10, 6, "Actions left:", LIGHT_CYAN)
    s.put(10, 24, "(every job you start uses one up)", DARK_GREY)
    s.place("kCovertLeft", " 3")
    s.box(12, 4, 20, 56, RED, title="CHOOSE A JOB")
    s.key(13, 8, "1", "Crack their vault and take the cash")
    s.key(14, 8, "2", "Steal one of their girls")
    s.key(15, 8, "3", "Burn down levels of their house")
    s.key(16, 8, "4", "Pillage their women")
    s.key(17, 8, "5", "Spy on them")
    s.key(19, 8, "M", "Main menu")
    return s


def victim_screen():
    s = Screen(33, "choosing the victim")
    s.put(1, 2, "▄" * 78, RED)
    s.fill(2, 2, 2, 79, " ", WHITE, RED)
    s.centre(2, "WHO IS THE LUCKY HOUSE?", YELLOW, RED)
    s.put(4, 6, "Victim:", LIGHT_CYAN)
    s.place("kPlayerName", "VELVET ROSE", LIGHT_GREEN)
    s.put(5, 17, "─" * 20, DARK_GREY)
    s.put(7, 6, "Type the alias of the house you are after,", GREY)
    s.put(8, 6, "or {LIST} to see the players in the game.", GREY)
    return s


# Each label stands on its value's row.
FIGHT_FIELDS = [("kFightAttackerPower", "Your power", LIGHT_CYAN, " 30"),
                ("kFightAttackerThugs", "Your thugs", LIGHT_CYAN, " 3"),
                ("kFightVictimPower", "Their power", YELLOW, " 41"),
                ("kFightVictimThugs", "Their thugs", YELLOW, " 5"),
                ("kFightAttackerRoll", "Your roll", LIGHT_CYAN, " 88"),
                ("kFightVictimRoll", "Their roll", LIGHT_CYAN, " 12"),
                ("kFightAttackerStrike", "Your strike", LIGHT_CYAN, "MISS!"),
                ("kFightVictimStrike", "Their strike", LIGHT_CYAN, "HIT!")]

# Two pictures of the same brawl: the game picks one at random. The last line is a caption.
FIGHT_PICTURES = {
    30: [
        "    YOUR BOYS                   THEIR BOYS",
        "                   \\  |  /",
        "   o    o    o    --  BAM! --    o    o    o",
        "  /|\\__/|\\  /|\\     /  |  \\   _/|\\  /|\\__/|\\",
        "  / \\  / \\  / \\                 / \\  / \\  / \\",
        " ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀",
        "",
        "       Fists, bats and bad language.",
    ],
    31: [
        "        *    POW!      *     WHACK!",
        "         ▄▄▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▄▄",
        "      ▄▓▓▒▒░  o   \\o/   o_   o/ ░▒▒▓▓▄",
        "     ▓▓▒░    /|\\_   |   /|   /|\\   ░▒▓▓",
        "      ▀▓▓▒▒░ / \\   / \\  / \\  / \\░▒▒▓▓▀",
        "         ▀▀▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▀▀",
        "     OOF!         *          THUD!",
        "   The dust cloud of a proper street fight.",
    ],
}
FIGHT_COLOURS = {"▓": GREY, "▒": DARK_GREY, "░": DARK_GREY, "▀": DARK_GREY, "▄": GREY,
                 "o": WHITE, "*": YELLOW}


def fight_picture(s, top, left, lines):
    """A fight picture: shouts in red, heads white, the gang names in their panel colours."""
    for i, line in enumerate(lines[:-1]):
        for j, ch in enumerate(line):
            if ch != " ":
                s.cell(top + i, left + j, ch, FIGHT_COLOURS.get(ch, GREY), BLACK)
        for word in line.split():
            if word.endswith("!"):
                s.put(top + i, left + line.index(word), word, LIGHT_RED)
        for word, colour in (("YOUR BOYS", LIGHT_CYAN), ("THEIR BOYS", YELLOW)):
            if word in line:
                s.put(top + i, left + line.index(word), word, colour)
    s.put(top + len(lines) - 1, left, lines[-1], GREY)


def fight_screen(number):
    s = Screen(number, "the fight")
    s.centre(1, "═══  S T R E E T   F I G H T  ═══", YELLOW, right=48)
    fight_picture(s, 3, 3, FIGHT_PICTURES[number])
    s.box(2, 50, 14, 78, WHITE, RED, title="THE RUMBLE", title_fg=YELLOW)
    for row in (5, 8, 11):
        s.rule(row, 50, 78, WHITE, RED)
    for name, label, colour, sample in FIGHT_FIELDS:
        p = s.place(name, sample, colour, RED)
        s.put(p.row, 52, label.ljust(15, "·"), colour, RED)
    s.box(16, 3, 20, 76, RED)
    s.key(17, 6, "A", "Attack - fight another round")
    s.key(18, 6, "R", "Retreat - call your boys off (the job is lost)")
    s.put(19, 6, "A strike hits when its roll is not above the striker's power.", DARK_GREY)
    return s


def fight_won_screen():
    s = Screen(37, "the fight won", base=30, region=(16, 1, 21, 80), wipe_rows=range(16, 22))
    s.box(16, 3, 20, 76, YELLOW, GREEN, title="VICTORY!", title_fg=YELLOW)
    s.centre(17, "Their thugs run for it!", WHITE, GREEN, left=4, right=75)
    s.centre(18, "They lose two of their boys, you lose one.", WHITE, GREEN, left=4, right=75)
    s.centre(19, "Now for the job you came to do...", LIGHT_CYAN, GREEN, left=4, right=75)
    return s


def fight_lost_screen():
    s = Screen(38, "the fight lost", base=31, region=(16, 1, 21, 80), wipe_rows=range(16, 22))
    s.box(16, 3, 20, 76, WHITE, RED, title="BEATEN!", title_fg=YELLOW)
    s.centre(17, "Your thugs limp home with their tails between their legs.", WHITE, RED,
             left=4, right=75)
    s.centre(18, "You lose two of your boys, they lose one.", WHITE, RED, left=4, right=75)
    s.centre(19, "The job is off.", YELLOW, RED, left=4, right=75)
    return s


def result_screen():
    s = Screen(32, "a covert action's result")
    s.banner("THE JOB")
    s.centre(5, "─────────────────────  report from the street  ─────────────────────", DARK_GREY)
    s.place("kResultLines", ["You managed to steal $     1,250!!"], WHITE)
    s.put(15, 2, "─" * 78, DARK_GREY)
    s.centre(17, "Whatever you did, your victim will read about it soon enough.", DARK_GREY)
    return s


def vault_screen():
    s = Screen(39, "the vault")
    s.banner("CRACK THE VAULT")
    s.put(4, 28, "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄", DARK_GREY)
    for row in range(5, 9):
        s.put(row, 28, "█", DARK_GREY)
        s.put(row, 49, "█", DARK_GREY)
        s.fill(row, 29, row, 48, "▒", GREY, BLACK)
    s.put(6, 36, "(0)", YELLOW, BLACK)
    s.put(6, 45, "╞═", WHITE)
    s.put(9, 28, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀", DARK_GREY)
    s.box(11, 16, 16, 64, WHITE, CYAN)
    s.put(12, 20, "Tries left:", BLACK, CYAN)
    s.place("kVaultTries", " 9", YELLOW, CYAN)
    s.put(12, 40, "Result:", BLACK, CYAN)
    s.place("kVaultMessage", "Too Low!", YELLOW, CYAN)
    s.place("kVaultHint", " Number is between  4000 and 9999", RED, CYAN)
    s.put(14, 20, "Your guess (0-9998):", BLACK, CYAN)
    s.place("kVaultGuess", "6500", BLACK, CYAN)
    s.put(15, 20, "Last guess:", BLACK, CYAN)
    s.place("kVaultLastGuess", "4000", BLUE, CYAN)
    s.centre(18, "Guess the combination and the cash is yours. Press {ENTER} after", GREY)
    s.centre(19, "each guess; type {M} to walk away when you have had enough.", GREY)
    return s


def high_scores_screen():
    s = Screen(34, "high scores")
    s.banner("HALL OF FAME")
    s.centre(5, "The finest houses Corvanta! has ever seen.", GREY)
    s.box(7, 12, 17, 68, YELLOW, title="HIGH SCORES", title_fg=YELLOW)
    s.put(9, 15, "All-time best", PINK)
    s.put(13, 15, "Last month's best", PINK)
    # Each label stands on its value's row.
    for name, label, sample in [("kHighAllTimeName", "Name", "VELVET ROSE"),
                                ("kHighAllTimeDate", "Date", "03-14-2026"),
                                ("kHighAllTimeScore", "Score", "$         1,234,567.00"),
                                ("kHighMonthName", "Name", "MADAME X"),
                                ("kHighMonthScore", "Score", "$           654,321.00")]:
        s.put(s.place(name, sample).row, 18, label.ljust(11, "·"), LIGHT_CYAN)
    s.centre(19, "Top this, and your name goes up in lights.", DARK_GREY)
    return s


def help_screen():
    s = Screen(35, "help")
    s.banner("HOW TO RUN A HOUSE")
    lines = [
        "Your girls earn money every night ({N}): what each brings in grows with her",
        "rating, her worth and your house level. A girl without a condom may catch",
        "something, and a sick girl earns half until the doctor cures her. Pay the",
        "cops, or a raid may fine you - a fine you cannot pay closes your house.",
        "Your score is your cash, plus {$5,000} a level and {$1,000} a thug.",
    ]
    for i, line in enumerate(lines):
        s.put(5 + i, 3, line, GREY)
    s.box(11, 2, 21, 79, RED, title="THE KEYS OF THE MAIN MENU")
    keys = [
        ("B", "Buy condoms: one a girl a night"), ("Q", "Quit and save your house"),
        ("C", "Covert actions against rivals"), ("R", "Redraw the main menu"),
        ("D", "The doctor: check and cure"), ("S", "Start over from scratch"),
        ("F", "Find girls: three looks a visit"), ("T", "The top ten houses"),
        ("G", "Get thugs to guard and fight"), ("U", "Upgrade your house a level"),
        ("H", "This help"), ("V", "View the high scores"),
        ("M", "Messages to and from players"), ("W", "Your girls; dump one here"),
        ("N", "Work a night (uses a day)"), ("X", "Expert mode: a short menu"),
        ("P", "Pay off the cops"), ("A", "Change your phrase"),
    ]
    for i, (k, label) in enumerate(keys):
        s.key(12 + i // 2, 5 if i % 2 == 0 else 43, k, label, GREY)
    s.centre(22, "Days, visits and covert actions are handed out afresh every day.", DARK_GREY)
    return s


def night_screen():
    s = Screen(36, "the night's work", base=1, region=(17, 35, 22, 80))
    s.box(17, 35, 21, 78, LIGHT_BLUE, BLUE, title="THE NIGHT IS OVER", title_fg=YELLOW)
    s.put(18, 37, "The girls come home at dawn.", LIGHT_CYAN, BLUE)
    s.put(19, 37, "Takings:", WHITE, BLUE)
    s.place("kNightTakings", "$                432", YELLOW, BLUE)
    s.place("kNightNoCondoms", "OUT OF CONDOMS!", LIGHT_RED, BLUE, blink=True)
    return s


def no_days_screen():
    s = Screen(26, "no days left", base=1, region=(18, 39, 20, 80))
    s.box(18, 40, 20, 78, YELLOW, RED)
    s.centre(19, "Out of days! Come back tomorrow.", WHITE, RED, left=41, right=77)
    return s


def about_screen():
    # The game never shows this one; it is the game's card, for a sysop's door menu or bulletin.
    s = Screen(25, "about the game")
    logo(s, 3, 7)
    s.centre(10, "Run the classiest house of ill repute on the board!", PINK)
    s.box(12, 4, 19, 76, MAGENTA)
    s.centre(13, "Hire girls and keep them healthy, buy condoms and thugs,", GREY)
    s.centre(14, "pay off the cops, and send your gang against the rival houses:", GREY)
    s.centre(15, "street fights, vault cracking, stolen girls and burnt-down levels.", GREY)
    s.centre(17, "Every day brings new nights to work; every month a new game.", WHITE)
    return s


SCREENS = [
    status_screen, title_screen, new_player_screen, message_menu_screen, upgrade_screen,
    raid_screen, fine_screen, wiped_out_screen, condom_screen, alias_screen, refused_screen,
    no_visits_screen, recipient_screen, message_screen, restarted_screen, start_over_screen,
    thugs_screen, payoff_screen, find_girls_screen, girl_found_screen, house_now_full_screen,
    house_full_screen, no_looks_screen, girls_list_screen, about_screen, no_days_screen, doctor_offer_screen,
    doctor_list_screen, covert_menu_screen, lambda: fight_screen(30), lambda: fight_screen(31),
    result_screen, victim_screen, high_scores_screen, help_screen, night_screen,
    fight_won_screen, fight_lost_screen, vault_screen, phrase_screen,
]


def build():
    """Every screen, checked, by number."""
    screens = {}
    for make in SCREENS:
        screen = make()
        if screen.number in screens:
            raise ValueError(f"corv{screen.number:04} is made twice")
        check(screen)
        screens[screen.number] = screen
    missing = sorted(set(range(1, 41)) - set(screens))
    if missing:
        raise ValueError(f"no layout for {missing}")
    return screens


def main():
    """Write, check or preview the screens."""
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare data/ with the layouts")
    parser.add_argument("--preview", type=int, metavar="N", help="show screen N with values")
    args = parser.parse_args()
    screens = build()
    if args.preview:
        sys.stdout.write(preview(screens[args.preview], screens) + f"{ESC}[0m{ESC}[24;1H")
        return 0
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    stale = []
    for number, screen in sorted(screens.items()):
        path = os.path.join(data, f"corv{number:04}.dat")
        content = encode(screen)
        if args.check:
            with open(path, "rb") as f:
                if f.read() != content:
                    stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(content)
    if stale:
        print("out of date:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
