#!/usr/bin/python3
"""Checks the source tree's layers: no include points upward, none reaches into a
program's top from outside it, and no files include each other in a circle.

    check-layers.py ROOT         checks the tree at ROOT; exit 1 and one line a fault
    check-layers.py --self-test  proves the checks on small trees of its own
"""
import os
import re
import sys
import tempfile

# Each folder with the layer it stands on; a file may include its own layer and below.
LAYERS = {"platform": 0, "core": 1, "config": 2, "run": 2, "results": 2,
          "krprog": 3, "krload": 3, "krsetup": 3, "programs": 4}
TOPS = {"krprog", "krload", "krsetup"}  # each program's top: included from its own folder only
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root):
    for folder in LAYERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def faults(root):
    found = []
    graph = {}
    for rel in sorted(sources(root)):
        own = rel.split("/")[0]
        graph[rel] = []
        for inc in includes(root, rel):
            other = inc.split("/")[0]
            if other not in LAYERS:
                continue
            if os.path.exists(os.path.join(root, inc)):
                graph[rel].append(inc)
            if LAYERS[other] > LAYERS[own]:
                found.append(f"{rel}: includes {inc}, a layer above it")
            elif other in TOPS and other != own and own != "programs":
                found.append(f"{rel}: includes {inc}, inside another program's top")
    found += [f"include cycle: {' -> '.join(c)}" for c in cycles(graph)]
    return found


def cycles(graph):
    """One cycle for every group of files that include each other (Tarjan's components)."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1 or v in graph.get(v, []):
                out.append(sorted(group) + [sorted(group)[0]])

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def self_test():
    cases = [
        ({"platform/a.h": '#include "core/b.h"', "core/b.h": ""}, "a layer above"),
        ({"core/a.h": '#include "run/b.h"', "run/b.h": ""}, "a layer above"),
        ({"run/a.cpp": '#include "krprog/b.h"', "krprog/b.h": ""}, "a layer above"),
        ({"krload/a.cpp": '#include "krprog/b.h"', "krprog/b.h": ""}, "another program's top"),
        ({"run/a.h": '#include "config/b.h"', "config/b.h": '#include "run/a.h"'}, "cycle"),
        ({"run/a.h": '#include "config/b.h"', "config/b.h": '#include "core/c.h"',
          "core/c.h": '#include "platform/d.h"', "platform/d.h": "",
          "programs/m.cpp": '#include "krprog/t.h"', "krprog/t.h": '#include "run/a.h"'}, None),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text + "\n")
            got = faults(root)
            ok = (not got) if expected is None else any(expected in g for g in got)
            if not ok:
                failed += 1
                print(f"self-test: {sorted(files)} expected {expected!r}, got {got}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = faults(argv[1])
    for line in found:
        print(line)
    print(f"layers: {len(found)} faults" if found else "layers: no faults")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
