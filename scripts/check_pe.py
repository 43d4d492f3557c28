#!/usr/bin/env python3
"""Checks the hardening of Windows executables, read from their PE headers:
ASLR with base relocations kept (DYNAMIC_BASE, a non-empty base relocation
table in a .reloc section, relocations not stripped), DEP (NX_COMPAT), for
64-bit images high-entropy ASLR (HIGH_ENTROPY_VA), imports from system DLLs
only, and optionally the header's time stamp.

usage: check_pe.py [--time-stamp SECONDS] EXE...
Prints one line per problem, naming the file; exits 1 if there is any.
"""
import struct
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll"}

RELOCS_STRIPPED = 0x0001
HIGH_ENTROPY_VA = 0x0020
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
PE32_PLUS = 0x20B
IMPORT_DIRECTORY = 1
BASE_RELOCATION_DIRECTORY = 5


class Image:
    """The parts of a PE file the checks read."""

    def __init__(self, data):
        self.data = data
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, self.time_stamp = struct.unpack_from("<HI", data, pe + 6)
        optional_size, self.characteristics = struct.unpack_from("<HH", data, pe + 20)
        optional = pe + 24
        self.plus = self.u16(optional) == PE32_PLUS
        self.dll_characteristics = self.u16(optional + 70)
        directories = optional + (112 if self.plus else 96)
        count = self.u32(directories - 4)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            name, size, address, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("ascii", "replace"), address, max(size, raw_size), raw))

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, rva):
        for _, address, size, raw in self.sections:
            if address <= rva < address + size:
                return raw + rva - address
        raise ValueError(f"address {rva:#x} lies in no section")

    def section_of(self, rva):
        for name, address, size, _ in self.sections:
            if address <= rva < address + size:
                return name
        return None

    def imports(self):
        rva, _ = self.directory(IMPORT_DIRECTORY)
        names = []
        while rva:
            descriptor = self.offset(rva)
            name_rva = self.u32(descriptor + 12)
            if not any(self.data[descriptor:descriptor + 20]):
                break
            start = self.offset(name_rva)
            names.append(self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace"))
            rva += 20
        return names


def problems(path, time_stamp=None):
    with open(path, "rb") as f:
        try:
            image = Image(f.read())
        except (ValueError, struct.error) as error:
            return [f"{path}: {error}"]
    found = []
    flags = image.dll_characteristics
    if not flags & DYNAMIC_BASE:
        found.append("no DYNAMIC_BASE (ASLR)")
    if image.characteristics & RELOCS_STRIPPED:
        found.append("relocations stripped")
    reloc_rva, reloc_size = image.directory(BASE_RELOCATION_DIRECTORY)
    if reloc_size == 0 or image.section_of(reloc_rva) != ".reloc":
        found.append("no base relocations in a .reloc section")
    if not flags & NX_COMPAT:
        found.append("no NX_COMPAT (DEP)")
    if image.plus and not flags & HIGH_ENTROPY_VA:
        found.append("no HIGH_ENTROPY_VA (64-bit ASLR)")
    for dll in image.imports():
        if dll.lower() not in SYSTEM_DLLS:
            found.append(f"imports {dll}, not a system DLL")
    if time_stamp is not None and image.time_stamp != time_stamp:
        found.append(f"time stamp {image.time_stamp}, not {time_stamp}")
    return [f"{path}: {problem}" for problem in found]


def main(argv):
    args = argv[1:]
    time_stamp = None
    if args[:1] == ["--time-stamp"]:
        time_stamp = int(args[1])
        args = args[2:]
    if not args:
        sys.exit(__doc__.strip().splitlines()[-2])
    found = [line for path in args for line in problems(path, time_stamp)]
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
