#!/usr/bin/env python3
"""Fails when the program's include layering breaks.

The floors, from the ground up: src/base, src/models, then src/tools, src/cores and src/app above them. A floor
includes nothing of the floors above it, so no include circle can pass through the lower floors.
- src/base (threads, connections, list and proxy bases, paths) includes only itself, Qt, the C++ library and
  the C system headers: nothing of the models, the tools, the cores or the application.
- src/models includes only itself, src/base and what lies outside the program (Qt, the engine): no tool
  (src/tools), no core (src/cores), no application frame (src/app).
- The units of src/models (a header with its source) include each other in no cycle, CoreModel aside: it is the
  engine host every model reaches and that reaches them, so its includes count for nothing here.

Usage: check_includes.py SRC_DIR. Prints every broken include and exits 1 when there is one.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h"}
# Where a quoted include is looked for, after the including file's own folder: the target's include directories.
SEARCH_FOLDERS = ("", "app", "base")
C_SYSTEM_HEADER = re.compile(r"^(sys/)?[a-z_]+\.h$")
MODEL_HUB = "models/core/CoreModel"
# The floors a floor may include, besides itself.
BELOW = {"base": (), "models": ("base",)}


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    # Comments can mention an include without making one.
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    text = re.sub(r"//[^\n]*", "", text)
    return INCLUDE.findall(text)


def resolve(src, path, name):
    for folder in [path.parent] + [src / f for f in SEARCH_FOLDERS]:
        candidate = (folder / name).resolve()
        if candidate.is_file():
            return candidate
    return None


def is_allowed_system_header(name):
    if name.startswith("Q") and "/" not in name:
        return True
    if name.startswith("Qt") and name.split("/")[0].startswith("Qt"):
        return True
    if "/" not in name and "." not in name:
        return True
    return bool(C_SYSTEM_HEADER.match(name))


def unit_of(src, path):
    """A class's header and source are one unit, named by their path without suffix."""
    return path.relative_to(src).with_suffix("").as_posix()


def model_graph(src):
    """Unit -> {included unit: the first include line that makes the edge}, within src/models and CoreModel aside."""
    models = src / "models"
    graph = {}
    for path in sources(models) if models.is_dir() else []:
        unit = unit_of(src, path)
        if unit == MODEL_HUB:
            continue
        edges = graph.setdefault(unit, {})
        for kind, name in includes(path):
            target = resolve(src, path, name) if kind == '"' else None
            if target is None or models not in target.parents:
                continue
            other = unit_of(src, target)
            if other not in (unit, MODEL_HUB):
                edges.setdefault(other, f"{path.relative_to(src)}: #include \"{name}\"")
    return graph


def strongly_connected(graph):
    """The groups of two or more units that all reach each other (Tarjan), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return sorted(groups)


def shortest_cycle(graph, group):
    """The shortest way from the group's first unit back to itself, inside the group."""
    start, members = group[0], set(group)
    came_from = {}
    frontier = [start]
    while frontier:
        following = []
        for unit in frontier:
            for other in sorted(graph.get(unit, ())):
                if other not in members:
                    continue
                if other == start:
                    path = [unit]
                    while path[-1] != start:
                        path.append(came_from[path[-1]])
                    return [start] + path[::-1][1:] + [start]
                if other not in came_from:
                    came_from[other] = unit
                    following.append(other)
        frontier = following
    return [start]


def model_cycles(src):
    graph = model_graph(src)
    found = []
    for group in strongly_connected(graph):
        cycle = shortest_cycle(graph, group)
        lines = [f"{' -> '.join(cycle)}: units of models include each other in a cycle"]
        lines += [f"  {graph[a][b]}" for a, b in zip(cycle, cycle[1:])]
        rest = [unit for unit in group if unit not in cycle]
        if rest:
            lines.append(f"  in the same circle: {', '.join(rest)}")
        found.append("\n".join(lines))
    return found


def floor_of(src, path):
    parts = path.relative_to(src).parts
    return parts[0] if len(parts) > 1 else None


def base_violations(src):
    found = []
    base = src / "base"
    for path in sources(base) if base.is_dir() else []:
        for kind, name in includes(path):
            where = f"{path.relative_to(src)}: #include {kind}{name}"
            if kind == "<":
                if not is_allowed_system_header(name):
                    found.append(f"{where}: the ground floor includes only itself, Qt and the system")
                continue
            target = resolve(src, path, name)
            if target is None or base not in target.parents:
                found.append(f"{where}: the ground floor includes nothing outside base")
    return found


def model_violations(src):
    found = []
    models = src / "models"
    allowed = {"models", *BELOW["models"]}
    for path in sources(models) if models.is_dir() else []:
        for kind, name in includes(path):
            target = resolve(src, path, name) if kind == '"' else None
            # Outside the program (generated, or the engine's): no floor of it.
            if target is None or src not in target.parents:
                continue
            if floor_of(src, target) not in allowed:
                found.append(f"{path.relative_to(src)}: #include \"{name}\": a model includes nothing of "
                             f"src/{floor_of(src, target)}, a floor above it")
    return found


def violations(src):
    src = Path(src).resolve()
    return base_violations(src) + model_violations(src) + model_cycles(src)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    print(f"{'no' if not found else len(found)} broken include{'s' if len(found) != 1 else ''}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
