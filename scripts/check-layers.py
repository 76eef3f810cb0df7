#!/usr/bin/python3
"""Checks the source tree's staircase: every folder is one step, and a file includes only
its own step and the steps below it. A program's top is included by nothing but its
main(); no files include each other in a circle.

    check-layers.py ROOT         checks the tree at ROOT; prints the staircase, then one
                                 line a fault; exit 1 on a fault
    check-layers.py --quiet ROOT the same, printing only the faults (the build runs this)
    check-layers.py --self-test  proves the checks on small trees of their own
"""
import os
import re
import sys
import tempfile

# The staircase from the bottom. Folders on one step may include each other; the
# programs' tops stand on one step and never include each other.
STEPS = [
    ["platform/text"], ["platform/clock"], ["platform/files"], ["platform/records"],
    ["platform/dos"], ["platform/system"], ["platform/screen"], ["platform/graphics"],
    ["platform/print"], ["platform/terminal"], ["platform/console"], ["platform/form"],
    ["core"],
    ["config"], ["run"], ["results"],
    ["krprog", "krload", "krsetup"],
    ["programs"],
]
TOPS = set(STEPS[-2])
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def step_of(rel):
    """The step of a file or an include path, and its folder; None outside the staircase."""
    for n, folders in enumerate(STEPS):
        for folder in folders:
            if rel.startswith(folder + "/"):
                return n, folder
    return None


def sources(root):
    for top in sorted({f.split("/")[0] for folders in STEPS for f in folders}):
        for base, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(base, name), root)
                    yield rel.replace(os.sep, "/")


def includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def faults(root):
    found = []
    graph = {}
    for rel in sources(root):
        own = step_of(rel)
        if own is None:
            found.append(f"{rel}: in no folder of the staircase")
            continue
        graph[rel] = []
        for inc in includes(root, rel):
            other = step_of(inc)
            if other is None:
                continue
            if os.path.exists(os.path.join(root, inc)):
                graph[rel].append(inc)
            if other[0] > own[0]:
                found.append(f"{rel}: includes {inc}, a step above {own[1]}/")
            elif other[1] in TOPS and other[1] != own[1] and own[1] != "programs":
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


def staircase():
    return "\n".join(f"  {n + 1:2}  {'  '.join(f + '/' for f in folders)}"
                     for n, folders in reversed(list(enumerate(STEPS))))


def self_test():
    above = "a step above"
    cases = [
        ({"platform/text/a.h": '#include "platform/clock/b.h"', "platform/clock/b.h": ""}, above),
        ({"platform/files/a.h": '#include "platform/records/b.h"',
          "platform/records/b.h": ""}, above),
        ({"platform/graphics/a.cpp": '#include "platform/terminal/b.h"',
          "platform/terminal/b.h": ""}, above),
        ({"platform/form/a.h": '#include "core/b.h"', "core/b.h": ""}, above),
        ({"core/a.h": '#include "config/b.h"', "config/b.h": ""}, above),
        ({"config/a.cpp": '#include "run/b.h"', "run/b.h": ""}, above),
        ({"run/a.cpp": '#include "results/b.h"', "results/b.h": ""}, above),
        ({"results/a.cpp": '#include "krprog/b.h"', "krprog/b.h": ""}, above),
        ({"krload/a.cpp": '#include "krprog/b.h"', "krprog/b.h": ""}, "another program's top"),
        ({"run/a.h": '#include "run/b.h"', "run/b.h": '#include "run/a.h"'}, "cycle"),
        ({"platform/a.h": ""}, "in no folder"),
        # Every step including the ones below it, and a folder its own files.
        ({"programs/m.cpp": '#include "krprog/t.h"', "krprog/t.h": '#include "results/r.h"',
          "results/r.h": '#include "run/u.h"', "run/u.h": '#include "config/c.h"',
          "config/c.h": '#include "core/k.h"', "core/k.h": '#include "platform/form/f.h"',
          "platform/form/f.h": '#include "platform/screen/s.h"',
          "platform/screen/s.h": '#include "platform/screen/t.h"',
          "platform/screen/t.h": '#include "platform/text/x.h"', "platform/text/x.h": ""},
         None),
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
    quiet = argv[1:2] == ["--quiet"]
    args = argv[2:] if quiet else argv[1:]
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = faults(args[0])
    if not quiet:
        print("The staircase, top step first; a file includes only its step and those below:")
        print(staircase())
    for line in found:
        print(line, file=sys.stderr if quiet else sys.stdout)
    if found or not quiet:
        print(f"layers: {len(found)} faults" if found else "layers: no include against it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
