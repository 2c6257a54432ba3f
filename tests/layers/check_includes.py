"""Each layer includes only itself and the layers under it, as the libraries link: the door
framework knows nothing of the game, the records nothing of the commands, and so on. Inside the
framework its groups are ordered the same way, and no two units (x.h with x.cpp) include each
other, however long the way round. A header's constants, types and templates would cross a
layer without a link error, so the include lines themselves are checked. Prints each wrong
include and each cycle, and exits 1 when there is one."""

import os
import re
import sys
from collections import defaultdict, deque
from pathlib import Path

# Each layer's folder and the layers its files may include; the first matching folder wins.
LAYERS = [
    ("core/main.cpp", "core/main.cpp", None),  # the executable joins every layer
    ("door/", "door", {"door"}),
    ("core/records/", "core/records", {"door", "core/records"}),
    ("services/", "services", {"door", "core/records", "services"}),
    ("actions/", "actions", {"door", "core/records", "services", "actions"}),
    ("utility/", "utility", {"door", "core/records", "utility"}),
    ("core/visit/", "core/visit", {"door", "core/records", "services", "core/visit"}),
]
# The framework's groups bottom-up, each a subfolder of door/: a group includes only itself and
# the groups before it. The hub, door/door.{h,cpp}, is the only file directly in door/.
HUB = "door/"
HUB_FILES = {"door/door.h", "door/door.cpp"}
DOOR_GROUPS = [
    "door/text/",
    "door/state/",
    "door/system/",
    "door/keys/",
    "door/transport/",
    "door/drop_files/",
    HUB,
    "door/rendering/",
    "door/ending/",
    "door/prompts/",
    "door/sysop/",
    "door/server/",
    "door/start_up/",
]
# Where units are looked for: the layers' folders and the tests and benchmarks built on them.
PRODUCT_FOLDERS = ["door", "core", "services", "actions", "utility"]
SOURCE_FOLDERS = PRODUCT_FOLDERS + ["tests", "bench"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer's name and the layers it may include, or None outside the layers."""
    for prefix, name, allowed in LAYERS:
        if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
            return name, allowed
    return None, None


def door_group(path):
    """The door group a framework file belongs to (its subfolder, or the hub)."""
    rest = path[len(HUB) :]
    return HUB + rest[: rest.index("/") + 1] if "/" in rest else HUB


def resolve(root, includer, name):
    """The tree's file that a quoted include names: beside the includer first, as the compiler
    looks, then from each folder above it up to the root (the include roots of the build)."""
    folder = Path(includer).parent
    for base in [folder, *folder.parents]:
        candidate = os.path.normpath((base / name).as_posix())
        if not candidate.startswith("..") and (root / candidate).is_file():
            return candidate, True
    return os.path.normpath(name), False


def source_files(root):
    for folder in SOURCE_FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix in (".cpp", ".h") and file.is_file():
                yield file.relative_to(root).as_posix(), file


def includes(root, files):
    """Every quoted include of the files: includer, line number, name written, file it names,
    and whether that file is in the tree."""
    for path, file in files:
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                target, found = resolve(root, path, match.group(1))
                yield path, number, match.group(1), target, found


def wrong_include(path, target):
    """Why path may not include target, or None when it may."""
    layer, allowed = layer_of(path)
    target_layer, _ = layer_of(target)
    if allowed is None or target_layer is None:
        return None
    if target_layer not in allowed:
        return f"{target_layer} is above {layer}"
    if layer == "door" == target_layer:
        group, target_group = door_group(path), door_group(target)
        if target_group in DOOR_GROUPS and DOOR_GROUPS.index(target_group) > DOOR_GROUPS.index(group):
            return f"{target_group} is above {group}"
    return None


def misplaced(path):
    """Why a product file stands in no layer or group, or None when it has its place."""
    layer, _ = layer_of(path)
    if layer is None:
        return "in none of the layers" if path.split("/")[0] in PRODUCT_FOLDERS else None
    if layer != "door":
        return None
    group = door_group(path)
    if group == HUB and path not in HUB_FILES:
        return "directly in door/, where only the hub door.{h,cpp} lives"
    return None if group in DOOR_GROUPS else f"{group} is none of the framework's groups"


def wrong_includes(files, lines):
    found = [f"{path}: {misplaced(path)}" for path, _ in files if misplaced(path)]
    for path, number, name, target, _ in lines:
        if misplaced(path):
            continue
        reason = wrong_include(path, target)
        if reason:
            found.append(f"{path}:{number}: includes {name} ({reason})")
    return found


def unit_of(path):
    return path.rsplit(".", 1)[0]


def strongly_connected(graph):
    """The graph's groups of units that each reach all the others (Tarjan), of two or more."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph[unit]):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while not group or group[-1] != unit:
                group.append(stack.pop())
                on_stack.discard(group[-1])
            if len(group) > 1:
                groups.append(sorted(group))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return sorted(groups)


def shortest_way(graph, start, goals, members):
    """The shortest way inside members from start to the nearest of goals, start excluded."""
    came_from, queue = {start: None}, deque([start])
    while queue:
        unit = queue.popleft()
        if unit in goals and unit != start:
            way = [unit]
            while came_from[way[-1]] != start:
                way.append(came_from[way[-1]])
            return way[::-1]
        for other in sorted(graph[unit]):
            if other in members and other not in came_from:
                came_from[other] = unit
                queue.append(other)
    raise AssertionError("a strongly connected group is joined both ways")


def round_trip(graph, members):
    """A chain from the group's first unit through every other one and back to it."""
    chain, left = [members[0]], set(members[1:])
    while left:
        chain += shortest_way(graph, chain[-1], left, members)
        left -= set(chain)
    return chain + shortest_way(graph, chain[-1], {members[0]}, members)


def include_cycles(lines):
    graph, making = defaultdict(set), defaultdict(list)
    for path, number, name, target, found in lines:
        unit, target_unit = unit_of(path), unit_of(target)
        if found and target_unit != unit:
            graph[unit].add(target_unit)
            making[unit, target_unit].append(f'  {path}:{number}: #include "{name}"')
    cycles, reports = strongly_connected(graph), []
    for members in cycles:
        chain = round_trip(graph, members)
        reports.append(" -> ".join(chain))
        for step in zip(chain, chain[1:]):
            reports += making[step]
    return reports, len(cycles)


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    files = list(source_files(root))
    lines = list(includes(root, files))
    found = wrong_includes(files, lines)
    cycle_lines, cycles = include_cycles(lines)
    for line in found + cycle_lines:
        print(line)
    print(f"{len(found)} wrong includes")
    print(f"{cycles} include cycles")
    sys.exit(1 if found or cycles else 0)


if __name__ == "__main__":
    main()
