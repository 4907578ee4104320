#!/usr/bin/env python3
"""Fails when a program in the build's binary folder holds a copy of an object that one of the
build's shared libraries defines (a copy relocation).

A library linked with -Bsymbolic binds its own references to its own definition, while a program
that reaches the object directly (position-dependent code, or -fPIE) gets a copy of its own from
the dynamic loader: the object then exists twice, and the library and the program each change a
different one.

Usage: check_copy_relocations.py READELF BIN_DIR
"""
import os
import subprocess
import sys


def readelf(tool, *args):
    return subprocess.run([tool, "-W", *args], check=True, capture_output=True, text=True).stdout


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def is_program(tool, path):
    # A program asks for the dynamic loader; a shared library or module does not.
    return "INTERP" in readelf(tool, "-l", path)


def defined_objects(tool, library):
    """The data objects a shared library defines in its dynamic symbol table."""
    names = set()
    for line in readelf(tool, "--dyn-syms", library).splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) >= 8 and fields[0].endswith(":") and fields[3] in ("OBJECT", "TLS") \
                and fields[6] != "UND":
            names.add(fields[7].split("@")[0])
    return names


def copy_relocations(tool, program):
    """The symbols a program's dynamic relocations copy into it."""
    names = []
    for line in readelf(tool, "-r", program).splitlines():
        fields = line.split()
        # Offset Info Type Symbol's-Value Symbol's-Name + Addend
        if len(fields) >= 5 and fields[2].endswith("_COPY"):
            names.append(fields[4].split("@")[0])
    return names


def main():
    tool, bin_dir = sys.argv[1], sys.argv[2]
    files = sorted(os.path.join(bin_dir, name) for name in os.listdir(bin_dir))
    elves = [f for f in files if os.path.isfile(f) and not os.path.islink(f) and is_elf(f)]
    programs = [f for f in elves if is_program(tool, f)]
    owners = {}
    for library in (f for f in elves if f not in programs):
        for name in defined_objects(tool, library):
            owners.setdefault(name, os.path.basename(library))
    faults = []
    for program in programs:
        for name in copy_relocations(tool, program):
            if name in owners:
                faults.append(f"{os.path.basename(program)}: copy of {name} from {owners[name]}")
    if not programs or not owners:
        print(f"no programs or no libraries in {bin_dir}", file=sys.stderr)
        return 1
    for fault in faults:
        print(fault)
    print(f"{len(programs)} programs checked against {len(owners)} library objects")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
