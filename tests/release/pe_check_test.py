#!/usr/bin/env python3
"""The PE hardening check passes the built executables as they are and fails,
naming what went missing, on copies with one protection taken away.

usage: pe_check_test.py EXE...   (at least one 32-bit and one 64-bit image)
"""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_pe  # noqa: E402

EXES = []


def clear_dll_flag(flag):
    def mutate(image, data):
        offset = image.u32(0x3C) + 24 + 70
        struct.pack_into("<H", data, offset, image.dll_characteristics & ~flag)
    return mutate


def strip_relocations(image, data):
    offset = image.u32(0x3C) + 22
    struct.pack_into("<H", data, offset, image.characteristics | check_pe.RELOCS_STRIPPED)


def drop_relocation_table(image, data):
    optional = image.u32(0x3C) + 24
    entry = optional + (112 if image.plus else 96) + 8 * check_pe.BASE_RELOCATION_DIRECTORY
    struct.pack_into("<II", data, entry, 0, 0)


def import_other_dll(image, data):
    # Renames the first import in place, same length: "KERNEL32.dll" -> "XERNEL32.dll".
    rva, _ = image.directory(check_pe.IMPORT_DIRECTORY)
    name = image.offset(image.u32(image.offset(rva) + 12))
    data[name] = ord("X")


# (what is taken away, the mutation, the problem reported, 64-bit images only)
CASES = [
    ("ASLR", clear_dll_flag(check_pe.DYNAMIC_BASE), "no DYNAMIC_BASE", False),
    ("DEP", clear_dll_flag(check_pe.NX_COMPAT), "no NX_COMPAT", False),
    ("high-entropy ASLR", clear_dll_flag(check_pe.HIGH_ENTROPY_VA), "no HIGH_ENTROPY_VA", True),
    ("relocations flag", strip_relocations, "relocations stripped", False),
    ("relocation table", drop_relocation_table, "no base relocations", False),
    ("system imports", import_other_dll, "not a system DLL", False),
]


class PeCheck(unittest.TestCase):
    def image(self, path):
        with open(path, "rb") as f:
            data = bytearray(f.read())
        return check_pe.Image(bytes(data)), data

    def test_built_executables_pass(self):
        for path in EXES:
            with self.subTest(path=path):
                self.assertEqual(check_pe.problems(path), [])

    def test_each_protection_taken_away_is_reported(self):
        kinds = {self.image(path)[0].plus for path in EXES}
        self.assertEqual(kinds, {False, True}, "give one 32-bit and one 64-bit executable")
        with tempfile.TemporaryDirectory() as folder:
            for path in EXES:
                for what, mutate, expected, plus_only in CASES:
                    image, data = self.image(path)
                    if plus_only and not image.plus:
                        continue
                    with self.subTest(path=path, without=what):
                        mutate(image, data)
                        copy = os.path.join(folder, os.path.basename(path))
                        with open(copy, "wb") as f:
                            f.write(data)
                        found = check_pe.problems(copy)
                        self.assertEqual(len(found), 1, found)
                        self.assertIn(expected, found[0])

    def test_time_stamp_compared(self):
        image, _ = self.image(EXES[0])
        self.assertEqual(check_pe.problems(EXES[0], image.time_stamp), [])
        self.assertIn("time stamp", check_pe.problems(EXES[0], image.time_stamp + 1)[0])


if __name__ == "__main__":
    EXES[:] = sys.argv[1:]
    unittest.main(argv=sys.argv[:1])
