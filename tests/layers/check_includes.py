"""Each layer includes only itself and the layers under it, as the libraries link: the door
framework knows nothing of the game, the records nothing of the commands, and so on. A
header's constants, types and templates would cross a layer without a link error, so the
include lines themselves are checked. Prints each wrong include and exits 1 when there is one."""

import re
import sys
from pathlib import Path

# Each layer's folder and the layers its files may include; the first matching folder wins,
# so the executable's entry comes before the visit flow that shares its folder.
LAYERS = [
    ("core/main.cpp", None),  # the executable joins every layer
    ("door/", {"door"}),
    ("core/records/", {"door", "core/records"}),
    ("services/", {"door", "core/records", "services"}),
    ("actions/", {"door", "core/records", "services", "actions"}),
    ("utility/", {"door", "core/records", "utility"}),
    ("core/", {"door", "core/records", "services", "core"}),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for prefix, allowed in LAYERS:
        if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
            return prefix, allowed
    return None, None


def included_layer(target):
    prefix, _ = layer_of(target)
    return prefix.rstrip("/") if prefix else None


def wrong_includes(root):
    found = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        path = file.relative_to(root).as_posix()
        prefix, allowed = layer_of(path)
        if prefix is None or allowed is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_layer(match.group(1))
            if target is not None and target not in allowed:
                found.append(f"{path}:{number}: includes {match.group(1)} ({target} is above {prefix.rstrip('/')})")
    return found


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    found = wrong_includes(root)
    for line in found:
        print(line)
    print(f"{len(found)} wrong includes")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
