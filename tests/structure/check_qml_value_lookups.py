#!/usr/bin/env python3
"""Fails when the QML compiled ahead of time reads a property of an object as if the object were a value.

Qt 6.4's qmlcachegen compiles a property read on an object held in a variable it cannot type (a `var` local, some
typed parameters) as a value type's read: at run time the property's getter is called with the variable's storage
as its object, which crashes the program (seen on the tab bar's unread counts at every start). The generated code
shows it as a value lookup whose type is a pointer. Such a function must stay with the interpreter: leave it
untyped, or read the property through a typed property of the file.

Usage: check_qml_value_lookups.py BUILD_DIR. Prints each place and exits 1 when there is one.
"""
import re
import sys
from pathlib import Path

POINTER_VALUE_LOOKUP = re.compile(r'initGetValueLookup\(\d+, \[\]\(\) \{ static const auto t = '
                                  r'QMetaType::fromName\("([\w:]+)\*"\)')
SOURCE_LINE = re.compile(r'^// (?!generate_)(.*)$')


def violations(build):
    found = []
    for path in sorted(Path(build).glob('**/.rcc/qmlcache/**/*_qml.cpp')):
        source = None
        for line in path.read_text(encoding='utf-8', errors='replace').splitlines():
            comment = SOURCE_LINE.match(line)
            if comment:
                source = comment.group(1).strip()
            pointer = POINTER_VALUE_LOOKUP.search(line)
            if pointer:
                found.append(f'{path.name}: {pointer.group(1)} read as a value in "{source}"')
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
