"""What the benchmarks' Python parts share: the DOOR.SYS their callers log on with, and the
names make_bench_game gives its players."""

import os

_FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "dropfiles",
                        "synchronet_native-DOOR.SYS")
with open(_FIXTURE, "rb") as _f:
    DROP_LINES = _f.read().splitlines()  # line 10 (index 9) is the caller's name


def letters(n):
    """The letters that tell make_bench_game's players apart: 1 is B, 26 is BA (as it writes them)."""
    out = ""
    while n > 0:
        out = chr(ord("A") + n % 26) + out
        n //= 26
    return out
