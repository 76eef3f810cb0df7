#!/usr/bin/python3
"""pages_test.py MAN_DIR PROGRAM=PATH...: each program's manual page against its --help.

Every option --help lists appears in the page; every option the page names is one the
program takes (it does not answer "unknown option"); the page has its sections and reads
without a warning from man (groff -ww); the environment variables are described.
"""
import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "OPTIONS", "EXIT STATUS",
            "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"]
ENVIRONMENT = ["KORVALEN_DRIVES", "KORVALEN_PORTS", "CUPS_SERVER"]
LISTED = re.compile(r"^\s+--([a-z][a-z0-9-]*)", re.M)
NAMED = re.compile(r"(?<![\w-])--([a-z][a-z0-9-]*)")


def rendered(page):
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    r = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                       env=env, check=False)
    return r.returncode, r.stdout, r.stderr


def refused(program, option):
    r = subprocess.run([program, "--" + option, "--help"], capture_output=True, text=True,
                       check=False, stdin=subprocess.DEVNULL)
    return "unknown option" in r.stderr


def check(man_dir, name, program):
    faults = []
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True,
                               check=True).stdout
    listed = set(LISTED.findall(help_text))
    if not {"help", "version"} <= listed:
        faults.append(f"{name} --help does not list --help and --version")
    code, page, warnings = rendered(os.path.join(man_dir, name + ".1"))
    if code != 0 or warnings.strip():
        faults.append(f"{name}.1: man says: {warnings.strip()} (status {code})")
    named = set(NAMED.findall(page))
    for option in sorted(listed - named):
        faults.append(f"{name}.1 lacks --{option}, which {name} --help lists")
    for option in sorted(named - listed):
        faults.append(f"{name}.1 names --{option}, which {name} --help does not list")
    for option in sorted(named):
        if refused(program, option):
            faults.append(f"{name}.1 names --{option}, which {name} refuses")
    heads = set(line.strip() for line in page.splitlines() if line and not line[0].isspace())
    for section in SECTIONS:
        if section not in heads:
            faults.append(f"{name}.1 has no {section} section")
    for variable in ENVIRONMENT:
        if variable not in page:
            faults.append(f"{name}.1 does not mention {variable}")
    print(f"{name}: {len(listed)} options in --help, {len(named)} named in the page")
    return faults


def main():
    man_dir = sys.argv[1]
    faults = []
    for arg in sys.argv[2:]:
        name, program = arg.split("=", 1)
        faults += check(man_dir, name, program)
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
