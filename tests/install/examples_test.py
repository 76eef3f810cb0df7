#!/usr/bin/python3
"""examples_test.py KRPROG FILE...: every unattended krprog example in the README and the
installed examples (an indented or fenced line that runs `krprog --run`) gives the whole
setup as options, since Exit at the screen resets the stored one, and krprog takes each
of them as written (its options and their values are parsed; --help then ends it)."""
import re
import shlex
import subprocess
import sys

# One of each pair or group is enough: the setup has no choice left to what was stored.
WHOLE_SETUP = [["from"], ["to"], ["size"], ["samples"], ["every"], ["vary", "steady"],
               ["read-only", "read-write"], ["both-ways", "one-way"], ["files"], ["block"],
               ["below"]]


def example_lines(path):
    """The example lines of a file (indented, fenced, or a unit's ExecStart=), continued
    lines joined; a manual page's source with scdoc's escapes undone."""
    lines, joined, fenced = [], "", False
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if path.endswith(".scd"):
            line = line.replace("\\\\", "\\")
        if line.startswith("```"):
            fenced = not fenced
            continue
        if not (fenced or line.startswith("    ") or line.startswith("ExecStart=") or joined):
            continue
        if line.rstrip().endswith("\\") and not line.rstrip().endswith("\\\\"):
            joined += line.rstrip()[:-1] + " "
            continue
        lines.append(joined + line)
        joined = ""
    return lines


def args_of(line, systemd):
    """The arguments after krprog, up to the first redirection."""
    after = re.split(r"(?:^|[\s/=])krprog\s", line, maxsplit=1)[1]
    after = re.split(r"\s\d?>>?", after)[0]
    after = re.sub(r"\$\([^)]*\)", "X", after)
    if systemd:
        return after.replace("\\\\", "\\").split()
    return shlex.split(after)


def main():
    krprog, faults, seen = sys.argv[1], [], 0
    for path in sys.argv[2:]:
        for line in example_lines(path):
            if not re.search(r"krprog --run", line):
                continue
            seen += 1
            args = args_of(line, "ExecStart=" in line)
            given = {a[2:].split("=")[0] for a in args if a.startswith("--")}
            for group in WHOLE_SETUP:
                if not given & set(group):
                    faults.append(f"{path}: no --{' or --'.join(group)} in: {line.strip()}")
            r = subprocess.run([krprog] + args + ["--help"], capture_output=True, text=True,
                               check=False, stdin=subprocess.DEVNULL)
            if r.returncode != 0:
                faults.append(f"{path}: krprog refuses {args}: {r.stderr.strip()}")
    print(f"{seen} unattended krprog examples")
    if seen == 0:
        faults.append("no unattended krprog example found")
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
