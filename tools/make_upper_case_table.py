#!/usr/bin/env python3
"""Writes codepage/upper_case_table.cpp: the capital of each small letter of
the Basic Multilingual Plane, as the Windows edit control upper-cases it
(ES_UPPERCASE, CharUpperBuffW), so that the in-memory toolkit does what the
real one does.

    tools/make_upper_case_table.py codepage/upper_case_table.cpp

The rule is Unicode's simple upper-case mapping, kept only where the capital's
small letter is the letter itself again: a letter that is only another form of
a small letter (dotless i, long s, final sigma, micro sign, the titlecase
digraphs) keeps its form, and so no letter outside a-z ever becomes one of A-Z.
The table is kept in the sources, made with the Unicode data of Python's
unicodedata (its version is written into the file).
"""
import sys
import unicodedata


def simple_upper(c):
    """Unicode's simple upper-case mapping of one character, or None."""
    for mapped in (c.upper(), c.title()):
        if len(mapped) == 1 and mapped != c:
            return mapped
    return None


def pairs():
    for code in range(0x10000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        c = chr(code)
        upper = simple_upper(c)
        if upper is not None and upper.lower() == c and ord(upper) < 0x10000:
            yield code, ord(upper)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = list(pairs())
    assert all(not ("A" <= chr(upper) <= "Z") or "a" <= chr(lower) <= "z" for lower, upper in rows)
    lines = [
        "// Made by tools/make_upper_case_table.py from the Unicode %s data; do not edit."
        % unicodedata.unidata_version,
        '#include "codepage/upper_case_table.h"',
        "",
        "const UpperCasePair kUpperCasePairs[] = {",
    ]
    for start in range(0, len(rows), 6):
        lines.append("    " + " ".join("{0x%04X, 0x%04X}," % row for row in rows[start:start + 6]))
    lines += ["};", "", "const std::size_t kUpperCasePairCount = sizeof kUpperCasePairs / sizeof kUpperCasePairs[0];", ""]
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("\n".join(lines))


main()
