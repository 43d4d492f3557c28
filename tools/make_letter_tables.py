#!/usr/bin/env python3
"""Builds analysis/letter_tables.cpp: single-letter and letter-pair statistics
of French, English, German, Spanish and Italian, as the key recovery sees a
text; and, with --quads-out, the order-4 letter model of each language (the
probability of a letter after the three before it) for short texts.

The key recovery reads only the capitals A-Z of an upper-cased text, in
order: accented letters become accented capitals (bytes above Z) and drop
out, and a pair is two consecutive capitals of that stream, across spaces,
punctuation and dropped letters. The counts here are taken on the same
stream. Each input is a text file (UTF-8 or Windows-1252, optionally
gzip-compressed); only its prose lines are counted (tables, command lines
and code are skipped), and in the manuals of the other languages the lines
left in English (untranslated paragraphs) are skipped too. Every tenth prose
line is kept aside, not counted: it is the text to tune the recovery on
(--held-out writes it).

    tools/make_letter_tables.py --language fr FR_FILES... --language en EN_FILES... \\
        [--held-out DIR] [--out analysis/letter_tables.cpp] [--quads-out FILE]

The order-4 model is interpolated Witten-Bell: each order's estimate leans on
the next lower one as much as its context has seen few different letters, so
every letter after every context has a true probability, never zero, and the
26 of a context sum to one. A twentieth of each probability is then the
letter's own frequency (UNIGRAM_SHARE): manuals are not the sentences people
code, and a sequence they rarely hold (a compound word, the boundary of two
everyday words) then costs at most about ln 20 nats more than its letter
alone, instead of up to the 16 nats of a byte. Its natural logarithms are kept in steps of 1/16
(a byte each, 255 for anything below -15.9): 26^4 bytes a language, made at
build time (see analysis/CMakeLists.txt) rather than kept in the sources.

With --quads-out come also the order-4 models of text as it stands, where
any run of what is not a letter (space, punctuation, digit, line break) is
one more symbol, the word boundary, and an accented capital counts as the
letters it folds to (tools/letter_folds.py reads the program's own table,
codepage/letter_folds.txt, so that Œ is O then E here as in the program). Those
are kept compact, since two programs of the release carry them: the rows of
the BOUNDARY_CONTEXTS contexts most seen in training (97 % of the windows),
and for every other context the order-3 estimate from its last two symbols.

The languages come out in the order given; the program expects fr, en, de,
es, it.
"""
import argparse
import gzip
import math
import os
import re
import sys

import letter_folds

LETTERS = 26
# Added to every count so that a pair never seen in training is unlikely,
# not impossible.
SMOOTHING = 0.5
# The share of each order-4 probability that is the letter's own frequency.
UNIGRAM_SHARE = 0.05
HELD_OUT_EVERY = 10
BOUNDARY = 26  # the symbol of a word boundary, after the letters 0..25
BOUNDARY_SYMBOLS = 27
BOUNDARY_CONTEXTS = 2000
NAMES = {"fr": "French", "en": "English", "de": "German", "es": "Spanish", "it": "Italian"}

# Frequent short words of each language that the others hardly use: a line
# with more English ones than its own language's is an untranslated line.
STOP_WORDS = {
    "en": "the and of to is for that with this are be it you can by on as not or from which have".split(),
    "fr": "le les des du et est une que qui pour dans sur pas par avec ce il vous sont au aux".split(),
    "de": "der die das und ist nicht mit ein eine zu den von sie es im auf dem sich werden wird oder auch".split(),
    "es": "el los las del y que en un una es por para con se su al lo como puede".split(),
    "it": "il di del della che un una per non con si sono da dei gli alla essere".split(),
}
for code in STOP_WORDS:
    STOP_WORDS[code] = set(STOP_WORDS[code])
for code in ("fr", "de", "es", "it"):
    STOP_WORDS[code] -= STOP_WORDS["en"]


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        raw = f.read()
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1252")


WORD = re.compile(r"[^\W\d_]+")


def is_prose(line):
    """A line of running text: mostly words, no table borders or shell prompts."""
    stripped = line.strip()
    if len(stripped) < 20 or stripped[0] in "$#|+>-*" or "|" in stripped:
        return False
    if any(mark in stripped for mark in ("://", "/usr/", "/etc/", "()", "{", "}", "=")):
        return False
    letters = sum(len(w) for w in WORD.findall(stripped))
    return letters >= 0.75 * len(stripped.replace(" ", "")) and len(WORD.findall(stripped)) >= 4


def is_english(line, code):
    """In a manual of another language, a line left in English."""
    if code == "en":
        return False
    words = [w.lower() for w in WORD.findall(line)]
    english = sum(w in STOP_WORDS["en"] for w in words)
    own = sum(w in STOP_WORDS[code] for w in words)
    return english > own


def prose_lines(paths, code):
    for path in paths:
        for line in read_text(path).splitlines():
            if is_prose(line) and not is_english(line, code):
                yield line


def capital_stream(text):
    """The A-Z letters of the upper-cased text, as numbers 0..25."""
    for ch in text:
        if "a" <= ch <= "z":
            yield ord(ch) - ord("a")
        elif "A" <= ch <= "Z":
            yield ord(ch) - ord("A")


def text_symbols(ch):
    """The symbols of a character of upper-cased text: the letters it folds
    to, or a word boundary."""
    fold = letter_folds.text_fold(ch)
    return [BOUNDARY] if fold is None else [ord(c) - ord("A") for c in fold]


def boundary_stream(text):
    """The upper-cased text as letters 0..25 and word boundaries, a boundary
    first and none twice in a row."""
    previous = BOUNDARY
    yield BOUNDARY
    for ch in text.upper():
        for symbol in text_symbols(ch):
            if symbol != BOUNDARY or previous != BOUNDARY:
                yield symbol
            previous = symbol


def count(lines):
    single = [0] * LETTERS
    pairs = [[0] * LETTERS for _ in range(LETTERS)]
    previous = None
    for letter in capital_stream("\n".join(lines)):
        single[letter] += 1
        if previous is not None:
            pairs[previous][letter] += 1
        previous = letter
    return single, pairs


QUAD_STEP = 16  # steps per nat of the stored logarithms


def witten_bell(stream, symbols=LETTERS):
    """ln P(d | a b c) for all symbols^4 (a, b, c, d), d fastest, interpolated
    Witten-Bell; and the order-3 estimates ln P(d | b c) it leans on."""
    counts = [None] * 5  # counts[k][context * symbols + letter] for contexts of k - 1 symbols
    for order in range(1, 5):
        counts[order] = [0] * (symbols ** order)
    history = []
    for letter in stream:
        history.append(letter)
        if len(history) > 4:
            del history[0]
        index = 0
        for back in range(1, len(history) + 1):
            index = history[-back] * symbols ** (back - 1) + index
            counts[back][index] += 1
    # Unigram: add-half smoothing, as the pair tables.
    total = sum(counts[1]) + SMOOTHING * symbols
    unigram = [(c + SMOOTHING) / total for c in counts[1]]
    lower = unigram
    for order in range(2, 5):
        table = counts[order]
        probabilities = [0.0] * len(table)
        for context in range(symbols ** (order - 1)):
            row = table[context * symbols:(context + 1) * symbols]
            seen = sum(row)
            kinds = sum(1 for c in row if c)
            shorter = context % (symbols ** (order - 2)) if order > 2 else 0
            base = lower[shorter * symbols:(shorter + 1) * symbols]
            for letter in range(symbols):
                if seen == 0:
                    p = base[letter]
                else:
                    p = (row[letter] + kinds * base[letter]) / (seen + kinds)
                probabilities[context * symbols + letter] = p
        if order == 3:
            third = probabilities
        lower = probabilities

    def mixed(table):
        return [math.log((1 - UNIGRAM_SHARE) * p + UNIGRAM_SHARE * unigram[i % symbols]) for i, p in enumerate(table)]

    return mixed(lower), mixed(third), counts[4]


def witten_bell_quads(stream):
    return witten_bell(stream)[0]


def quantised(log_probabilities):
    return bytes(min(255, int(round(-v * QUAD_STEP))) for v in log_probabilities)


def c_string(data):
    """A C++ string literal of the bytes: printable ones as they are, the rest
    as 3-digit octal escapes; one literal per 64 bytes, so that no escape is
    cut in two."""
    parts = []
    for b in data:
        ch = chr(b)
        parts.append(ch if 32 <= b < 127 and ch not in '\\"?' else "\\%03o" % b)
    return "\n".join('"%s"' % "".join(parts[i:i + 64]) for i in range(0, len(parts), 64))


def boundary_model(stream):
    """The compact order-4 model of text with boundaries: the contexts kept,
    their rows, and the order-3 rows of every pair of symbols."""
    quads, thirds, counts = witten_bell(stream, BOUNDARY_SYMBOLS)
    seen = [sum(counts[c * BOUNDARY_SYMBOLS:(c + 1) * BOUNDARY_SYMBOLS]) for c in range(BOUNDARY_SYMBOLS ** 3)]
    kept = sorted(sorted(range(len(seen)), key=lambda c: -seen[c])[:BOUNDARY_CONTEXTS])
    rows = [v for c in kept for v in quads[c * BOUNDARY_SYMBOLS:(c + 1) * BOUNDARY_SYMBOLS]]
    return kept, quantised(rows), quantised(thirds)


def emit_quads(path, models, boundary_models):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by tools/make_letter_tables.py at build time: do not edit by hand.\n")
        out.write("// -16 ln P(letter | three letters before), a byte each, letter fastest.\n")
        out.write('#include "analysis/boundary_quads.h"\n#include "analysis/letter_quads.h"\n\n')
        out.write("const char kLetterQuads[kLetterModelCount][kQuadCount + 1] = {\n")
        for name, data in models:
            out.write("// %s\n%s,\n" % (name, c_string(data)))
        out.write("};\n\n")
        out.write("// With word boundaries: the contexts kept, their rows, and the order-3 rows.\n")
        out.write("const std::uint16_t kBoundaryContexts[kLetterModelCount][kBoundaryContextCount] = {\n")
        for kept, _, _ in boundary_models:
            out.write("{%s},\n" % ",".join(map(str, kept)))
        out.write("};\n")
        out.write("const char kBoundaryRows[kLetterModelCount][kBoundaryContextCount * kBoundarySymbols + 1] = {\n")
        for _, rows, _ in boundary_models:
            out.write("%s,\n" % c_string(rows))
        out.write("};\n")
        out.write("const char kBoundaryThirds[kLetterModelCount][kBoundaryTriples + 1] = {\n")
        for _, _, thirds in boundary_models:
            out.write("%s,\n" % c_string(thirds))
        out.write("};\n")


def log_tables(single, pairs):
    total = sum(single) + SMOOTHING * LETTERS
    log_single = [math.log((c + SMOOTHING) / total) for c in single]
    log_next = []
    for row in pairs:
        row_total = sum(row) + SMOOTHING * LETTERS
        log_next.append([math.log((c + SMOOTHING) / row_total) for c in row])
    return log_single, log_next


def format_row(values):
    return ", ".join("%.4ff" % v for v in values)


def emit(out, code, single, pairs, sources, held_out):
    log_single, log_next = log_tables(single, pairs)
    out.write("    // %s: %d capitals from %s; %d capitals kept aside.\n"
              % (NAMES[code], sum(single), ", ".join(sources), held_out))
    out.write("    {\n        {%s},\n        {\n" % format_row(log_single))
    for row in log_next:
        out.write("            {%s},\n" % format_row(row))
    out.write("        },\n    },\n")


def source_names(paths):
    """The files' names, one entry per folder of many files."""
    names, folders = [], {}
    for path in paths:
        folder = os.path.dirname(path)
        folders.setdefault(folder, []).append(os.path.basename(path))
    for folder, files in folders.items():
        names.append(files[0] if len(files) == 1 else "%d files of %s" % (len(files), folder))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--language", nargs="+", action="append", required=True, metavar=("CODE", "FILE"))
    parser.add_argument("--held-out", help="folder to write the lines kept aside to, one file a language")
    parser.add_argument("--out", help="the pair tables' source file")
    parser.add_argument("--quads-out", help="the order-4 models' source file")
    args = parser.parse_args()
    if not args.out and not args.quads_out:
        sys.exit("nothing to write: give --out, --quads-out or both")

    quads, boundary_models = [], []
    with open(args.out or os.devnull, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by tools/make_letter_tables.py: do not edit by hand.\n")
        out.write("// Natural logarithms of the letter frequencies and of the frequency of\n")
        out.write("// each letter after each letter, on the capitals of upper-cased prose.\n")
        out.write('#include "analysis/letter_tables.h"\n\n')
        out.write("const LetterModel kLetterModels[kLetterModelCount] = {\n")
        for code, *paths in args.language:
            if code not in NAMES or not paths:
                sys.exit("--language takes a code (%s) and files" % ", ".join(NAMES))
            lines = list(prose_lines(sorted(paths), code))
            counted = [line for i, line in enumerate(lines) if i % HELD_OUT_EVERY != HELD_OUT_EVERY - 1]
            kept = [line for i, line in enumerate(lines) if i % HELD_OUT_EVERY == HELD_OUT_EVERY - 1]
            single, pairs = count(counted)
            if sum(single) == 0:
                sys.exit("no prose found in the %s texts" % NAMES[code])
            held_out = sum(1 for _ in capital_stream("\n".join(kept)))
            if args.held_out:
                os.makedirs(args.held_out, exist_ok=True)
                with open(os.path.join(args.held_out, code + ".txt"), "w", encoding="cp1252",
                          errors="replace", newline="\n") as f:
                    f.write("\n".join(kept) + "\n")
            emit(out, code, single, pairs, source_names(sorted(paths)), held_out)
            if args.quads_out:
                quads.append(("%s: %d capitals" % (NAMES[code], sum(single)),
                              quantised(witten_bell_quads(capital_stream("\n".join(counted))))))
                boundary_models.append(boundary_model(list(boundary_stream("\n".join(counted)))))
        out.write("};\n")
    if args.quads_out:
        emit_quads(args.quads_out, quads, boundary_models)


if __name__ == "__main__":
    main()
