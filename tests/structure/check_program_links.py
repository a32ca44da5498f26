#!/usr/bin/env python3
"""Checks that the program carries its own code: it loads no library of it and exports none of its functions or data.

  check_program_links.py PROGRAM LIBRARY

The library holds the same objects for the tests. A program that loaded it, or exported the same names itself,
would have the loader read their symbol tables and look their names up through every library at each start.
"""
import re
import subprocess
import sys


def needed(binary):
    listing = subprocess.run(["readelf", "-dW", binary], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", listing))


def soname(binary):
    listing = subprocess.run(["readelf", "-dW", binary], capture_output=True, text=True, check=True).stdout
    return re.search(r"\(SONAME\)\s+Library soname: \[(.+)\]", listing).group(1)


def exported(binary):
    """The C++ functions and data a binary defines and exports. The linker's own names (_end) are not ours, and
    the unique and weak objects of Qt's templates are exported by every binary that instantiates them."""
    listing = subprocess.run(["nm", "-D", "--defined-only", binary], capture_output=True, text=True, check=True).stdout
    return {fields[2] for fields in map(str.split, listing.splitlines())
            if len(fields) == 3 and fields[1] in "TDRB" and fields[2].startswith("_Z")}


def main():
    program, library = sys.argv[1:3]
    errors = []
    if soname(library) in needed(program):
        errors.append(f"{program} loads {soname(library)}")
    shared = sorted(exported(program) & exported(library))
    if shared:
        errors.append(f"{program} exports {len(shared)} of the library's symbols, such as {shared[0]}")
    print("\n".join(errors) or "the program links its own code")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
