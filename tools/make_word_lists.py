#!/usr/bin/env python3
"""Turns Debian's word lists into the key lists that quibex-cli and Quibex
read beside them: for each language, its words upper-cased, their letters
folded (É to E, Œ to OE), kept when that leaves 3 to 12 capitals A-Z, without
duplicates, sorted, one a line. Each list starts with '#' lines that name
its source and count its words. Beside each list goes its key index (the
same words laid out as the program keeps them, read without parsing; the
format is in analysis/models/word_lists.h), and each package's copyright file and
the GPL texts they refer to, since the lists and indexes keep their
packages' licences.

    tools/make_word_lists.py OUT_DIR

The letters are folded exactly as the program folds them when it reads a
Debian list itself (analysis/models/word_lists.cpp): both read the one table,
codepage/letter_folds.txt (tools/letter_folds.py).
"""
import os
import struct
import subprocess
import sys

import letter_folds

# Language code, Debian package, its list in /usr/share/dict.
LISTS = [
    ("fr", "wfrench", "french"),
    ("en", "wamerican", "american-english"),
    ("de", "wngerman", "ngerman"),
    ("es", "wspanish", "spanish"),
    ("it", "witalian", "italian"),
]
LICENCES = ["GPL-2", "GPL-3"]
MIN_LETTERS, MAX_LETTERS = 3, 12

def key_of(word):
    """The word as a key of capitals A-Z, or None."""
    key = letter_folds.folded_word(word)
    return key if key and MIN_LETTERS <= len(key) <= MAX_LETTERS else None


def key_index(keys, list_bytes, package):
    """The key index of a key list of list_bytes bytes holding the keys, sorted."""
    note = (f"# Quibex key index 1\n# The words of {package}.txt by length, for the program to read as they lie; "
            f"licence: {package}-copyright.txt.\n")
    groups = [[k for k in keys if len(k) == length] for length in range(MIN_LETTERS, MAX_LETTERS + 1)]
    index = bytearray(note.encode("ascii") + b"\0")
    index += struct.pack("<11I", list_bytes, *map(len, groups))
    for group in groups:
        index += b"".join(bytes(ord(c) - ord("A") for c in k) for k in group)
        shared = [0]
        for before, word in zip(group, group[1:]):
            same = 0
            while word[same] == before[same]:
                same += 1
            shared.append(same)
        index += bytes(shared[:len(group)])
    return bytes(index)


def write_replacing(path, data):
    """Writes the file beside and renames it over path: a program that has
    the old file mapped keeps it whole, never a file cut short."""
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True, capture_output=True,
                          text=True).stdout


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-3].strip())
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for code, package, dict_name in LISTS:
        source = f"/usr/share/dict/{dict_name}"
        with open(source, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys = sorted({k for k in map(key_of, lines) if k is not None})
        header = (f"# Keys that are words, language {code}: {len(keys)} words of {MIN_LETTERS} to {MAX_LETTERS} "
                  f"letters, from {len(lines)} lines of\n"
                  f"# {source} of the Debian package {package} {package_version(package)},\n"
                  f"# upper-cased, letters folded; licence: {package}-copyright.txt.\n")
        key_list = (header + "".join(k + "\n" for k in keys)).encode("ascii")
        write_replacing(os.path.join(out_dir, f"{package}.txt"), key_list)
        write_replacing(os.path.join(out_dir, f"{package}.index"), key_index(keys, len(key_list), package))
        with open(f"/usr/share/doc/{package}/copyright", "rb") as f:
            copyright_text = f.read()
        write_replacing(os.path.join(out_dir, f"{package}-copyright.txt"), copyright_text)
    for licence in LICENCES:
        with open(f"/usr/share/common-licenses/{licence}", "rb") as f:
            text = f.read()
        write_replacing(os.path.join(out_dir, f"{licence}.txt"), text)


if __name__ == "__main__":
    main(sys.argv)
