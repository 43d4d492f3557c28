#!/usr/bin/env python3
"""Turns Debian's word lists into the key lists that quibex-cli and Quibex
read beside them: for each language, its words upper-cased, their letters
folded (É to E, Œ to OE), kept when that leaves 3 to 12 capitals A-Z, without
duplicates, sorted, one a line. Each list starts with '#' lines that name
its source and count its words. Beside the lists go each package's
copyright file and the GPL texts they refer to, since the lists keep their
packages' licences.

    tools/make_word_lists.py OUT_DIR

The letters are folded exactly as the program folds them when it reads a
Debian list itself (analysis/models/word_lists.cpp): both read the one table,
codepage/letter_folds.txt (tools/letter_folds.py).
"""
import os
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
        with open(os.path.join(out_dir, f"{package}.txt"), "w", encoding="ascii", newline="\n") as f:
            f.write(header + "".join(k + "\n" for k in keys))
        with open(f"/usr/share/doc/{package}/copyright", "rb") as f:
            copyright_text = f.read()
        with open(os.path.join(out_dir, f"{package}-copyright.txt"), "wb") as f:
            f.write(copyright_text)
    for licence in LICENCES:
        with open(f"/usr/share/common-licenses/{licence}", "rb") as f:
            text = f.read()
        with open(os.path.join(out_dir, f"{licence}.txt"), "wb") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv)
