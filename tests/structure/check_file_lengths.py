#!/usr/bin/env python3
"""Fails when a file of the program grows past its limit of lines.

App is the frame every part is added to: what it gains in lines is a part that wants a class of its own.

Usage: check_file_lengths.py SRC_DIR. Prints every file over its limit and exits 1 when there is one.
"""
import sys
from pathlib import Path

LIMITS = {"app/App.cpp": 600}


def violations(src):
    found = []
    for name, limit in sorted(LIMITS.items()):
        path = Path(src) / name
        if not path.is_file():
            found.append(f"{name}: missing")
            continue
        lines = len(path.read_text(encoding="utf-8", errors="replace").splitlines())
        if lines > limit:
            found.append(f"{name}: {lines} lines, more than {limit}")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = violations(argv[1])
    print("\n".join(found) or "every file within its limit")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
