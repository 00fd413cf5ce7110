#!/usr/bin/env python3
"""Sums up the JUnit files that CTest wrote: how many tests ran, passed, failed and were
skipped, and why each skipped test was skipped, so that a skip nobody expected is seen.

    python3 tools/test-summary.py STEP FILE...     one step's line and its skips
    python3 tools/test-summary.py --total FILE...  the closing line of the whole command

A test that skips says why in its output: GoogleTest's message after "Skipped", otherwise the
last line it printed, otherwise what CTest recorded.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

GTEST_SKIP = re.compile(r": Skipped\n(.*?)\n\[  SKIPPED \]", re.S)


def skip_reason(case):
    output = case.findtext("system-out") or ""
    found = GTEST_SKIP.search(output)
    if found and found.group(1).strip():
        return " ".join(found.group(1).split())
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    if lines:
        return lines[-1]
    skipped = case.find("skipped")
    message = skipped.get("message", "") if skipped is not None else ""
    return message or case.get("status", "no reason given")


def read(paths):
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    skips = []
    for path in paths:
        for case in ElementTree.parse(path).getroot().iter("testcase"):
            status = case.get("status", "")
            skipped = case.find("skipped")
            # CTest records a test it could not start as not run too; only these are skips.
            if status == "disabled" or (
                    skipped is not None and skipped.get("message", "").startswith("SKIP_")):
                counts["skipped"] += 1
                skips.append((case.get("name", "?"), skip_reason(case)))
            elif status == "run":
                counts["passed"] += 1
            else:
                counts["failed"] += 1
    return counts, skips


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    step, paths = argv[1], argv[2:]
    counts, skips = read(paths)
    line = "{passed} passed, {failed} failed, {skipped} skipped".format(**counts)
    if step == "--total":
        print("total: " + line)
        return 0
    if not paths:
        print("{}: ran no CTest test".format(step))
        return 0
    print("{}: {}".format(step, line))
    # Many tests may skip for one reason (a whole program that cannot run here).
    by_reason = {}
    for name, reason in skips:
        by_reason.setdefault(reason, []).append(name)
    for reason, names in by_reason.items():
        shown = ", ".join(names[:3]) + (" and {} more".format(len(names) - 3) if len(names) > 3 else "")
        print("  {} skipped: {} ({})".format(len(names), reason, shown))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
