#!/usr/bin/python3
"""Checks the source tree's staircase: every folder is one step, and a file includes only
its own step and the steps below it. A program's top is included by nothing but its
main(); nothing in the staircase includes the tests; no modules include each other in a
circle. A module is a header and its source (a.h and a.cpp, a private a_impl.h too): one
node, so a.cpp including b.h while b.h includes a.h is a circle, in one folder as well.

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
    ["platform/text"], ["platform/system"], ["platform/clock"], ["platform/files"],
    ["platform/records"], ["platform/dos"], ["platform/screen"], ["platform/graphics"],
    ["platform/print"], ["platform/terminal"], ["platform/console"], ["platform/form"],
    ["core"],
    ["config"], ["run"], ["results"],
    ["krprog", "krload", "krsetup"],
    ["programs"],
    # What the tests and the bench share (the network share rig, the graph screens drawn as
    # a run draws them), then the bench: above everything it measures.
    ["testbed"],
    ["bench"],
]
TOPS = {"krprog", "krload", "krsetup"}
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
                if name.endswith((".h", ".cpp", ".c")):
                    rel = os.path.relpath(os.path.join(base, name), root)
                    yield rel.replace(os.sep, "/")


def includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def module_of(rel):
    """The module a file belongs to: its path without the extension, a private _impl
    header its module's."""
    stem = os.path.splitext(rel)[0]
    return stem[: -len("_impl")] if rel.endswith("_impl.h") else stem


def faults(root):
    found = []
    graph = {}
    # The include behind each edge between two modules, to name it in a fault.
    why = {}
    for rel in sources(root):
        own = step_of(rel)
        if own is None:
            found.append(f"{rel}: in no folder of the staircase")
            continue
        mod = module_of(rel)
        graph.setdefault(mod, [])
        for inc in includes(root, rel):
            if inc.startswith("tests/"):
                found.append(f"{rel}: includes {inc}, which only the tests may")
                continue
            other = step_of(inc)
            if other is None:
                continue
            target = module_of(inc)
            if os.path.exists(os.path.join(root, inc)) and target != mod:
                if target not in graph[mod]:
                    graph[mod].append(target)
                why.setdefault((mod, target), f"{rel} includes {inc}")
            if other[0] > own[0]:
                found.append(f"{rel}: includes {inc}, a step above {own[1]}/")
            elif other[1] in TOPS and other[1] != own[1] and own[1] != "programs":
                found.append(f"{rel}: includes {inc}, inside another program's top")
    for group in cycles(graph):
        path = cycle_path(graph, group)
        edges = "; ".join(why[(a, b)] for a, b in zip(path, path[1:]))
        found.append(f"module cycle: {' -> '.join(path)} ({edges})")
    return found


def cycle_path(graph, group):
    """A shortest way round a group of modules that include each other, from its first."""
    start, inside = group[0], set(group)
    came = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in graph.get(v, []):
            if w == start:
                path = [v]
                while came[path[-1]] is not None:
                    path.append(came[path[-1]])
                return list(reversed(path)) + [start]
            if w in inside and w not in came:
                came[w] = v
                queue.append(w)
    return group + [start]


def cycles(graph):
    """The groups of modules that include each other (Tarjan's components), each sorted."""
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
            if len(group) > 1:
                out.append(sorted(group))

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
        ({"run/a.h": '#include "run/b.h"', "run/b.h": '#include "run/a.h"'},
         "module cycle: run/a -> run/b -> run/a"),
        # No two files include each other, yet the modules do: a source includes the other
        # module's header, which includes its own.
        ({"run/a.h": "", "run/a.cpp": '#include "run/a.h"\n#include "run/b.h"',
          "run/b.h": '#include "run/a.h"', "run/b.cpp": '#include "run/b.h"'},
         "module cycle: run/a -> run/b -> run/a (run/a.cpp includes run/b.h; "
         "run/b.h includes run/a.h)"),
        ({"platform/records/f.h": "", "platform/records/f_impl.h": '#include "platform/records/k.h"',
          "platform/records/f.cpp": '#include "platform/records/f_impl.h"',
          "platform/records/k.h": '#include "platform/records/f.h"'},
         "module cycle: platform/records/f -> platform/records/k -> platform/records/f"),
        ({"core/a.h": "", "core/a.cpp": '#include "core/b.h"', "core/b.h": "",
          "core/b.cpp": '#include "core/c.h"', "core/c.h": '#include "core/a.h"'},
         "module cycle: core/a -> core/b -> core/c -> core/a"),
        ({"bench/a.cpp": '#include "tests/share/rig.h"'}, "which only the tests may"),
        ({"programs/a.cpp": '#include "bench/b.h"', "bench/b.h": ""}, above),
        ({"testbed/a.h": '#include "bench/b.h"', "bench/b.h": ""}, above),
        ({"krprog/a.h": '#include "testbed/b.h"', "testbed/b.h": ""}, above),
        ({"platform/a.h": ""}, "in no folder"),
        # Every step including the ones below it, and a folder its own files.
        ({"programs/m.cpp": '#include "krprog/t.h"', "krprog/t.h": '#include "results/r.h"',
          "results/r.h": '#include "run/u.h"', "run/u.h": '#include "config/c.h"',
          "config/c.h": '#include "core/k.h"', "core/k.h": '#include "platform/form/f.h"',
          "platform/form/f.h": '#include "platform/screen/s.h"',
          "platform/screen/s.h": '#include "platform/screen/t.h"',
          "platform/screen/t.h": '#include "platform/text/x.h"', "platform/text/x.h": ""},
         None),
        # The bench above the tops and the testbed; a module's source and its own header.
        ({"bench/b.cpp": '#include "bench/b.h"\n#include "testbed/r.h"\n#include "results/v.h"',
          "bench/b.h": "", "testbed/r.h": '#include "platform/graphics/k.h"',
          "testbed/r.cpp": '#include "testbed/r.h"', "results/v.h": "",
          "platform/graphics/k.h": "", "platform/records/f.h": "",
          "platform/records/f_impl.h": '#include "platform/records/f.h"',
          "platform/records/f.cpp": '#include "platform/records/f_impl.h"'},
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
