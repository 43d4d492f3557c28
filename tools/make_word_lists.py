#!/usr/bin/env python3
"""Turns Debian's word lists into the key lists that quibex-cli and Quibex
read beside them: for each language, its words upper-cased, stripped of
their accents, kept when that leaves 3 to 12 capitals A-Z, without
duplicates, sorted, one a line. Each list starts with '#' lines that name
its source and count its words. Beside the lists go each package's
copyright file and the GPL texts they refer to, since the lists keep their
packages' licences.

    tools/make_word_lists.py OUT_DIR

The accents are taken off exactly as the program does it when it reads a
Debian list itself (analysis/word_lists.cpp): the table below is the same.
"""
import os
import subprocess
import sys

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

# Letters of Latin-1 and the two ligatures of French, as capitals without
# accents; any other character outside a-z and A-Z rules the word out.
PLAIN = {}
for letters, plain in [
    ("ÀÁÂÃÄÅàáâãäå", "A"), ("Çç", "C"), ("ÈÉÊËèéêë", "E"), ("ÌÍÎÏìíîï", "I"), ("Ññ", "N"),
    ("ÒÓÔÕÖØòóôõöø", "O"), ("ÙÚÛÜùúûü", "U"), ("ÝýÿŸ", "Y"), ("Ææ", "AE"), ("Œœ", "OE"), ("ß", "SS"),
]:
    for letter in letters:
        PLAIN[letter] = plain


def key_of(word):
    """The word as a key of capitals A-Z, or None."""
    out = []
    for c in word:
        if "a" <= c <= "z" or "A" <= c <= "Z":
            out.append(c.upper())
        elif c in PLAIN:
            out.append(PLAIN[c])
        else:
            return None
    key = "".join(out)
    return key if MIN_LETTERS <= len(key) <= MAX_LETTERS else None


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
                  f"# upper-cased, without accents; licence: {package}-copyright.txt.\n")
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
