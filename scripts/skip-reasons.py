#!/usr/bin/python3
"""skip-reasons.py JUNIT_XML: after ctest (--output-junit), one line for each skipped test
with the reason it gave: a gtest skip's message, or the last line a script said."""
import sys
import xml.etree.ElementTree as ET


def reason(output):
    lines = [l.strip() for l in (output or "").splitlines()]
    # gtest: "file:line: Skipped", then the message, then "[  SKIPPED ] ...".
    for n, line in enumerate(lines):
        if line.endswith(": Skipped"):
            said = []
            for after in lines[n + 1:]:
                if after.startswith("[") or not after:
                    break
                said.append(after)
            if said:
                return " ".join(said)
    said = [l for l in lines if l and not l.startswith("[")]
    return said[-1] if said else "(it gave no reason)"


def main():
    skipped = []
    for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.find("skipped") is not None or case.get("status") == "notrun":
            out = case.find("system-out")
            skipped.append((case.get("name"), reason(out.text if out is not None else "")))
    if skipped:
        print(f"Skipped, {len(skipped)} test(s):")
        for name, why in skipped:
            print(f"  {name}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
