"""The include check run on small trees: one laid out as the layers and door/'s groups want
passes, and each kind of fault is refused with the line that makes it: an include from a lower
group of the framework into a higher one (also by a relative path, and from the hub), from the
framework into the game or from one layer into one above it, a file that stands in no layer or
group (a folder of door/ that is none of its groups, a file beside the hub, a file of core/
outside its two layers), and a cycle of units however long the way round."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = Path(__file__).with_name("check_includes.py")


def including(*names):
    return "".join(f'#include "{name}"\n' for name in names) + "#include <string>\n"


LAID_OUT = {
    "door/text/text.h": "",
    "door/system/file_layer.cpp": including("door/text/text.h", "door/system/file_layer.h"),
    "door/system/file_layer.h": including("door/text/text.h"),
    "door/door.h": including("door/system/file_layer.h"),
    "door/door.cpp": including("door/door.h", "door/text/text.h"),
    "door/rendering/markup.cpp": including("door/door.h", "../system/file_layer.h"),
    "door/start_up/door_init.cpp": including("door/rendering/markup.h", "door/door.h"),
    "core/records/settings.cpp": including("door/door.h"),
    "services/month.cpp": including("core/records/settings.h", "door/text/text.h"),
    "core/visit/login.cpp": including("services/month.h", "core/records/settings.h"),
    "core/visit/start_visit.cpp": including("core/visit/login.h", "services/month.h"),
    "actions/doctor.cpp": including("services/month.h"),
    "utility/add_player.cpp": including("core/records/settings.h"),
    "core/main.cpp": including("actions/actions.h", "utility/sysop_utility.h", "core/visit/game.h"),
    "tests/unit/door_fixture.h": including("unit/in_temp_dir.h", "services/month.h"),
    "tests/unit/in_temp_dir.h": "",
}

CASES = [
    ("laid out as the layers want", LAID_OUT, 0, "0 wrong includes\n0 include cycles\n"),
    (
        "a lower door group reaching up",
        {
            "door/text/text.cpp": including("door/text/text.h", "door/rendering/markup.h"),
            "door/system/clock.cpp": including("../prompts/input.h"),
            "door/keys/key_decoder.cpp": including("door/door.h"),
            "door/door.cpp": including("door/sysop/chat.h"),
            "door/output.cpp": including("door/text/text.h"),
            "core/login.cpp": including("door/door.h"),
            "door/render/markup.h": including("door/output.h"),
            "door/prompts/input.h": "",
        },
        1,
        "door/output.cpp: directly in door/, where only the hub door.{h,cpp} lives\n"
        "door/render/markup.h: door/render/ is none of the framework's groups\n"
        "core/login.cpp: in none of the layers\n"
        "door/door.cpp:1: includes door/sysop/chat.h (door/sysop/ is above door/)\n"
        "door/keys/key_decoder.cpp:1: includes door/door.h (door/ is above door/keys/)\n"
        "door/system/clock.cpp:1: includes ../prompts/input.h (door/prompts/ is above door/system/)\n"
        "door/text/text.cpp:2: includes door/rendering/markup.h (door/rendering/ is above door/text/)\n"
        "7 wrong includes\n0 include cycles\n",
    ),
    (
        "the framework into the game, a layer into one above it",
        {
            "door/door.cpp": including("door/door.h", "core/records/game_file_names.h"),
            "door/text/text.cpp": including("services/commands.h"),
            "core/records/visit.cpp": including("core/visit/game.h"),
            "utility/add_player.cpp": including("services/commands.h", "core/records/visit.h"),
            "services/month.cpp": including("actions/actions.h"),
        },
        1,
        "door/door.cpp:2: includes core/records/game_file_names.h (core/records is above door)\n"
        "door/text/text.cpp:1: includes services/commands.h (services is above door)\n"
        "core/records/visit.cpp:1: includes core/visit/game.h (core/visit is above core/records)\n"
        "services/month.cpp:1: includes actions/actions.h (actions is above services)\n"
        "utility/add_player.cpp:1: includes services/commands.h (services is above utility)\n"
        "5 wrong includes\n0 include cycles\n",
    ),
    (
        "cycles of units",
        {
            "door/ending/exit_door.h": "",
            "door/ending/exit_door.cpp": including("door/ending/exit_door.h", "door/ending/error_report.h"),
            "door/ending/error_report.h": "",
            "door/ending/error_report.cpp": including("door/ending/exit_door.h"),
            "services/a.h": including("services/b.h"),
            "services/b.h": including("services/c.h"),
            "services/c.h": including("services/a.h", "services/b.h"),
            "services/d.h": including("services/a.h"),
        },
        1,
        "door/ending/error_report -> door/ending/exit_door -> door/ending/error_report\n"
        '  door/ending/error_report.cpp:1: #include "door/ending/exit_door.h"\n'
        '  door/ending/exit_door.cpp:2: #include "door/ending/error_report.h"\n'
        "services/a -> services/b -> services/c -> services/a\n"
        '  services/a.h:1: #include "services/b.h"\n'
        '  services/b.h:1: #include "services/c.h"\n'
        '  services/c.h:1: #include "services/a.h"\n'
        "0 wrong includes\n2 include cycles\n",
    ),
]


def main():
    failures = 0
    for name, files, status, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                (Path(root) / path).parent.mkdir(parents=True, exist_ok=True)
                (Path(root) / path).write_text(text)
            run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        if (run.returncode, run.stdout) != (status, expected):
            failures += 1
            print(f"{name}: exit {run.returncode}, printed\n{run.stdout}{run.stderr}wanted exit {status}\n{expected}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as wanted")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
