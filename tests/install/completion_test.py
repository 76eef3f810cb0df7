#!/usr/bin/python3
"""completion_test.py COMPLETION_DIR PROGRAM=PATH...: the bash completion of each program.

An empty word after the program completes to exactly the options its --help lists; each
size and frequency offered is one the program takes; --from and --to complete
directories, and only directories.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

LISTED = re.compile(r"^\s+--([a-z][a-z0-9-]*)", re.M)


def complete(script, words, cwd):
    """COMPREPLY of the program's completion function for words, the last being completed."""
    program = words[0]
    line = " ".join(shlex.quote(w) for w in words)
    code = (f"source {shlex.quote(script)}\n"
            f"COMP_WORDS=({line}); COMP_CWORD={len(words) - 1}\n"
            f"_{program}\nprintf '%s\\n' \"${{COMPREPLY[@]}}\"\n")
    r = subprocess.run(["bash", "--norc", "--noprofile", "-c", code], capture_output=True,
                       text=True, cwd=cwd, check=True)
    return [w for w in r.stdout.split("\n") if w]


def takes(program, option, value):
    r = subprocess.run([program, option, value, "--help"], capture_output=True, text=True,
                       check=False, stdin=subprocess.DEVNULL)
    return r.returncode == 0


def check(completion_dir, name, program, cwd):
    faults = []
    script = os.path.abspath(os.path.join(completion_dir, name))
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True,
                               check=True).stdout
    listed = ["--" + o for o in LISTED.findall(help_text)]
    offered = complete(script, [name, ""], cwd)
    if sorted(offered) != sorted(listed):
        faults.append(f"{name}: completes {offered}, --help lists {listed}")
    if complete(script, [name, "--re"], cwd) != [o for o in listed if o.startswith("--re")]:
        faults.append(f"{name}: --re does not complete to the options that begin so")
    for option, least in (("--size", 12), ("--every", 10)):
        if option in listed and len(complete(script, [name, option, ""], cwd)) < least:
            faults.append(f"{name} {option}: offers {complete(script, [name, option, ''], cwd)}")
    # Whatever is offered after an option that takes a value, the program takes.
    for option in re.findall(r"^\s+(--[a-z][a-z0-9-]*) [A-Z]", help_text, re.M):
        if option in ("--from", "--to"):
            continue
        for v in complete(script, [name, option, ""], cwd):
            if not takes(program, option, v):
                faults.append(f"{name} {option} {v}: offered, but {name} refuses it")
    for option in ("--from", "--to"):
        if option in listed:
            got = complete(script, [name, option, "lo"], cwd)
            if got != ["load"]:
                faults.append(f"{name} {option} lo: completes {got}, not the directory load")
    print(f"{name}: {len(offered)} options completed")
    return faults


def main():
    faults = []
    with tempfile.TemporaryDirectory() as cwd:
        os.mkdir(os.path.join(cwd, "load"))
        open(os.path.join(cwd, "loose.txt"), "w").close()  # a file, never offered
        for arg in sys.argv[2:]:
            name, program = arg.split("=", 1)
            faults += check(sys.argv[1], name, os.path.abspath(program), cwd)
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
