#!/usr/bin/env python3
"""The trainers read every character as the program does: the letter models'
reading of a text as it stands (tools/prose_text.py) and the key
lists' folding of words (tools/make_word_lists.py), set beside the program's
own, printed by tests/letter_folds_dump for U+0000..U+02FF.

    tests/letter_folds_test.py LETTER_FOLDS_DUMP
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools"))
import make_word_lists  # noqa: E402
import prose_text  # noqa: E402


def trainers_reading(ch):
    symbols = prose_text.text_symbols(ch)
    text = "".join("_" if s == prose_text.BOUNDARY else chr(ord("A") + s) for s in symbols)
    key = make_word_lists.key_of(ch + "QQQ")
    return text, "-" if key is None else key[:-3]


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    lines = subprocess.run([argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    if len(lines) != 0x300:
        sys.exit("expected 768 lines from %s, got %d" % (argv[1], len(lines)))
    differences = []
    for line in lines:
        code, text, word = line.split(" ")
        ch = chr(int(code, 16))
        if trainers_reading(ch) != (text, word):
            differences.append("U+%s: program %s, trainers %s" % (code, (text, word), trainers_reading(ch)))
    folded = sum(1 for line in lines if line.split(" ")[2] != "-")
    if folded < 26 * 2 + 60:
        differences.append("only %d characters fold to letters: the table was not read" % folded)
    if differences:
        print("\n".join(differences))
        sys.exit(1)
    print("the trainers and the program read all %d characters alike" % len(lines))


if __name__ == "__main__":
    main(sys.argv)
