#!/usr/bin/env python3
"""Closing summary of a CTest run from its JUnit file: the counts, then each test that did not
pass, with the reason a skipped test gave. Usage: test-summary.py RESULTS.xml"""
import re
import sys
import xml.etree.ElementTree as ET


def skip_reason(case):
    """The message a skipped GoogleTest test gave (the line after ': Skipped'), else ctest's."""
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if re.search(r": Skipped$", line) and i + 1 < len(lines) and lines[i + 1].strip():
            return lines[i + 1].strip()
    skipped = case.find("skipped")
    if skipped is not None and skipped.get("message"):
        return skipped.get("message")
    return "no reason given"


def main(path):
    cases = ET.parse(path).getroot().iter("testcase")
    passed, failed, skipped = [], [], []
    for case in cases:
        name = case.get("name")
        if case.find("failure") is not None or case.find("error") is not None:
            failed.append(name)
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            skipped.append((name, skip_reason(case)))
        else:
            passed.append(name)
    for name in failed:
        print(f"failed: {name}")
    for name, reason in skipped:
        print(f"skipped: {name}: {reason}")
    print(f"{len(passed)} passed, {len(failed)} failed, {len(skipped)} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
