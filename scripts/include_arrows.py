#!/usr/bin/env python3
"""Counts the #include arrows between the source tree's modules and the ones that run back up.

A module is a folder that builds one library: src/engine/<m>, src/backends/<p>, src/tools/<t>, src/app,
src/game (its subsystem folders are one library). An arrow runs back up when it closes a cycle of
modules (the two ends include each other, directly or round a loop) or when it breaks the layers:
game -> app/tools -> engine, and backends beside them, included by none.

  python3 scripts/include_arrows.py [SRC]          prints the modules' arrows and what runs back up
  python3 scripts/include_arrows.py --check [SRC]  the same, and exits 1 when anything runs back up

It also reads the older tree (src/platform/<m>, src/game, src/vehicles, src/ui, src/services), folder
by folder, so the counts before and after a reorganisation compare like with like.
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LAYER = {"engine": 0, "tools": 1, "app": 2, "game": 3, "backends": 4, "platform": 0}


def module_of(path):
    """The module a path below src/ belongs to, or None (src/main.cpp, a relative include)."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    top = parts[0]
    if top in ("engine", "backends", "tools", "platform"):
        return f"{top}/{parts[1]}" if len(parts) > 2 else None
    if top == "app":
        return "app"
    if top == "game" and len(parts) > 2 and (pathlib.Path(SRC) / "engine").exists():
        return "game"
    if top in ("game", "vehicles", "ui", "services"):
        return top
    return None


def layer(module):
    return LAYER.get(module.split("/")[0], 3)


def arrows(src):
    counts = collections.Counter()
    for file in sorted(pathlib.Path(src).rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        own = module_of(file.relative_to(src).as_posix())
        if own is None:
            continue
        for target in INCLUDE.findall(file.read_text(errors="replace")):
            other = module_of(target) if (pathlib.Path(src) / target).exists() else None
            if other and other != own:
                counts[(own, other)] += 1
    return counts


def cyclic(counts):
    graph = collections.defaultdict(set)
    for a, b in counts:
        graph[a].add(b)

    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            node = todo.pop()
            if node == goal:
                return True
            if node not in seen:
                seen.add(node)
                todo.extend(graph[node])
        return False

    return {edge for edge in counts if reaches(edge[1], edge[0])}


def against_layers(counts):
    bad = set()
    for a, b in counts:
        if b.startswith("backends/") or (layer(a) < 4 and layer(b) > layer(a)):
            bad.add((a, b))
    return bad


def main(argv):
    global SRC
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    SRC = rest[0] if rest else str(pathlib.Path(__file__).resolve().parent.parent / "src")
    counts = arrows(SRC)
    up = cyclic(counts) | against_layers(counts)
    print(f"modules: {len({m for e in counts for m in e})}, arrows: {len(counts)} "
          f"({sum(counts.values())} include lines)")
    for a, b in sorted(up):
        print(f"  runs back up: {a} -> {b} ({counts[(a, b)]} lines)")
    print(f"back up: {len(up)} arrows, {sum(counts[e] for e in up)} include lines")
    return 1 if check and up else 0


SRC = "src"
if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
