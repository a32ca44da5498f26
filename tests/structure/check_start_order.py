#!/usr/bin/env python3
"""Checks that each binary links the functions of the start order list ahead of its other code, and the compiled QML
documents of the list ahead of its other read-only data.

  check_start_order.py LIST BINARY...

Each binary must have its start section before .text, hold there every function of the list it defines, hold every
document of the list it defines in its read-only start section, and still carry its relative relocations packed
(.relr.dyn), which only the default linker keeps with such a script.
"""
import re
import subprocess
import sys


def sections(binary):
    """Address and size of each section, by name."""
    listing = subprocess.run(["readelf", "-SW", binary], capture_output=True, text=True, check=True).stdout
    rows = re.findall(r"\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", listing)
    return {name: (int(address, 16), int(size, 16)) for name, address, size in rows}


def symbols(binary, kinds):
    """The defined symbols of the given nm kinds: global and weak ones only, as a local name may stand for several
    functions, of which the list holds one."""
    listing = subprocess.run(["nm", "--defined-only", binary], capture_output=True, text=True, check=True).stdout
    return {fields[2]: int(fields[0], 16) for fields in map(str.split, listing.splitlines())
            if len(fields) == 3 and fields[1] in kinds}


def outside(listed, defined, section, binary):
    start, size = section
    return [f"{binary}: {name} lies outside its start section" for name, address in sorted(defined.items())
            if name in listed and not start <= address < start + size]


def problems(listed, binary):
    found = sections(binary)
    if ".text.start" not in found:
        return [f"{binary}: no .text.start section"]
    start, size = found[".text.start"]
    errors = []
    if size == 0:
        errors.append(f"{binary}: .text.start is empty")
    if found[".text"][0] < start:
        errors.append(f"{binary}: .text.start lies after .text")
    if ".relr.dyn" not in found:
        errors.append(f"{binary}: the relative relocations are no longer packed")
    errors += outside(listed, symbols(binary, "TW"), found[".text.start"], binary)
    documents = {name: address for name, address in symbols(binary, "R").items() if name.endswith("7qmlDataE")}
    if any(name in listed for name in documents):
        if ".rodata.start" not in found:
            return errors + [f"{binary}: no .rodata.start section"]
        errors += outside(listed, documents, found[".rodata.start"], binary)
    return errors


def main():
    with open(sys.argv[1]) as names:
        listed = {line.strip() for line in names if line.strip()}
    errors = [error for binary in sys.argv[2:] for error in problems(listed, binary)]
    print("\n".join(errors) or "start order applied")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
