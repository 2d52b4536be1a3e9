#!/usr/bin/env python3
"""Checks the include graph of platform/: no cycle between modules, no include of the game.

A module is a folder under platform/engine/, or one of platform/goods, platform/host,
platform/plugins, platform/gameservices. Every `#include "..."` of every file counts, .cpp files
as well as headers, so a cycle hidden in a source file is caught too.

Usage: check_includes.py ROOT   (ROOT holds platform/, and Classes/ and desktop/ if any)
Exit status 0 when the graph is clean; 1 with one line per fault, naming the include chain.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
# Folders platform/ must never reach: the game and the PC program stand on it, not under it.
UPWARD = ("Classes", "desktop")


def module_of(path):
    """The module a path (relative to ROOT, '/'-separated) belongs to, or None."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "platform" and parts[1] == "engine":
        return "engine/" + parts[2] if len(parts) > 3 else "engine"
    if len(parts) >= 2 and parts[0] == "platform":
        return parts[1] if len(parts) > 2 else "platform"
    return None


def resolve(root, including, name):
    """The file an include names, relative to ROOT, searched as the build's include roots are:
    beside the including file, then platform/, Classes/ and ROOT itself ("desktop/...")."""
    candidates = [
        os.path.join(os.path.dirname(including), name),
        os.path.join("platform", name),
        os.path.join("Classes", name),
        name,
    ]
    for candidate in candidates:
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if not normal.startswith("..") and os.path.isfile(os.path.join(root, normal)):
            return normal
    return None


def read_includes(root):
    """Every file under platform/ and the files it includes: {file: [(line, target)]}."""
    edges = {}
    for folder, _, files in os.walk(os.path.join(root, "platform")):
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, file_name)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            targets = []
            with open(full, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match:
                        targets.append((number, match.group(1)))
            edges[path] = targets
    return edges


def find_module_cycle(graph):
    """One cycle of the module graph as a list of modules (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for successor in sorted(graph.get(node, ())):
            if state.get(successor) == "open":
                return stack[stack.index(successor):] + [successor]
            if successor not in state:
                found = visit(successor)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    faults = []
    files = read_includes(root)
    # module -> module -> the first include line that makes the arrow (for the message)
    arrows = {}
    for path, includes in sorted(files.items()):
        source_module = module_of(path)
        for number, name in includes:
            target = resolve(root, path, name)
            if target is None:
                continue  # a system or third-party header spelled with quotes
            if target.split("/")[0] in UPWARD:
                faults.append(f'{path}:{number}: includes "{name}" ({target}): platform/ must '
                              f"not include the game or the PC program; pass what it needs "
                              f"down through an interface in platform/ instead")
                continue
            target_module = module_of(target)
            if source_module and target_module and source_module != target_module:
                arrows.setdefault(source_module, {}).setdefault(
                    target_module, f'{path}:{number} #include "{name}"')

    graph = {module: set(targets) for module, targets in arrows.items()}
    reported = set()
    while True:
        cycle = find_module_cycle(graph)
        if not cycle:
            break
        key = frozenset(cycle)
        if key in reported:
            break
        reported.add(key)
        chain = []
        for source, target in zip(cycle, cycle[1:]):
            chain.append(f"  {source} -> {target}: {arrows[source][target]}")
        faults.append("module cycle " + " -> ".join(cycle) + "\n" + "\n".join(chain))
        # Cut the cycle's last arrow so the next run of the search can find another one.
        graph[cycle[-2]].discard(cycle[-1])
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_includes.py ROOT", file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include fault(s) under {sys.argv[1]}/platform")
        return 1
    print(f"include graph of {sys.argv[1]}/platform: no module cycle, no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main())
