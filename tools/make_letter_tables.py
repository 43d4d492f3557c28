#!/usr/bin/env python3
"""Builds analysis/models/letter_tables.cpp: single-letter and letter-pair statistics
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
        [--held-out DIR] [--out analysis/models/letter_tables.cpp] [--quads-out FILE]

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
are smoothed by interpolated Kneser-Ney and kept whole, 27^4 bytes a
language. Besides the manuals (counted --manual-weight times), they learn
every word of the word lists given by --words CODE FILE once, each as a text
of its own, so that the everyday words the manuals lack are not scored as
chance letters.

With them comes each language's whole-word model (analysis/models/word_model.h):
what each word of its vocabulary changes to the ln P of its letters under the
model with boundaries, for the words of the manuals and the list words that
the key lists do not hold (1-2 and over 12 letters), and the same for a list
word the manuals lack and for a word of neither.

The languages come out in the order given; the program expects fr, en, de,
es, it.
"""
import argparse
import os
import sys

import letter_folds
from letter_models import QUAD_STEP, count, kneser_ney, log_tables, quantised, witten_bell, word_model
from prose_text import BOUNDARY_SYMBOLS, boundary_stream, capital_stream, list_words, prose_lines

HELD_OUT_EVERY = 10
NAMES = {"fr": "French", "en": "English", "de": "German", "es": "Spanish", "it": "Italian"}


def c_string(data):
    """A C++ string literal of the bytes: printable ones as they are, the rest
    as 3-digit octal escapes; one literal per 64 bytes, so that no escape is
    cut in two."""
    parts = []
    for b in data:
        ch = chr(b)
        parts.append(ch if 32 <= b < 127 and ch not in '\\"?' else "\\%03o" % b)
    return "\n".join('"%s"' % "".join(parts[i:i + 64]) for i in range(0, len(parts), 64))


def gain_steps(gain):
    return max(-32768, min(32767, int(round(gain * QUAD_STEP))))


def emit_word_models(out, word_models):
    for number, (name, (gains, list_gain, unknown_gain, share, mass)) in enumerate(word_models):
        words = sorted(gains)
        out.write("// %s: %d words of the manuals, %.3f of the held-out words in the vocabulary, "
                  "letter model's mass over it %.3f\n" % (name, len(words), share, mass))
        out.write("const short kWordGains%d[] = {\n" % number)
        for i in range(0, len(words), 16):
            out.write("%s,\n" % ", ".join(str(gain_steps(gains[w])) for w in words[i:i + 16]))
        out.write("};\n")
        out.write("const char kWords%d[] =\n%s;\n" % (number, c_string("".join(w + "\n" for w in words).encode("ascii"))))
        starts = [0]
        for w in words:
            starts.append(starts[-1] + len(w) + 1)
        out.write("const int kWordStarts%d[] = {\n" % number)
        for i in range(0, len(starts), 16):
            out.write("%s,\n" % ", ".join(str(s) for s in starts[i:i + 16]))
        out.write("};\n\n")
    out.write("const WordModelTable kWordModels[kLetterModelCount] = {\n")
    for number, (_, (gains, list_gain, unknown_gain, _, _)) in enumerate(word_models):
        out.write("    {kWords%d, kWordStarts%d, kWordGains%d, %d, %d, %d},\n" % (
            number, number, number, len(gains), gain_steps(list_gain), gain_steps(unknown_gain)))
    out.write("};\n")


def emit_quads(path, models, boundary_models, word_models):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by tools/make_letter_tables.py at build time: do not edit by hand.\n")
        out.write("// -16 ln P(letter | three letters before), a byte each, letter fastest.\n")
        out.write('#include "analysis/models/boundary_quads.h"\n#include "analysis/models/letter_quads.h"\n'
                  '#include "analysis/models/word_model.h"\n\n')
        out.write("const char kLetterQuads[kLetterModelCount][kQuadCount + 1] = {\n")
        for name, data in models:
            out.write("// %s\n%s,\n" % (name, c_string(data)))
        out.write("};\n\n")
        out.write("// With word boundaries: -16 ln P(symbol | three symbols before), symbol fastest.\n")
        out.write("const char kBoundaryQuads[kLetterModelCount][kBoundaryQuadCount + 1] = {\n")
        for name, data in boundary_models:
            out.write("// %s\n%s,\n" % (name, c_string(data)))
        out.write("};\n\n")
        out.write("// Whole words: what each changes to the ln P of its letters, in steps of 1/16 nat.\n")
        emit_word_models(out, word_models)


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
    parser.add_argument("--manual-weight", type=int, default=1,
                        help="times the manuals count in the models with word boundaries, against each list "
                             "word once")
    parser.add_argument("--words", nargs=2, action="append", default=[], metavar=("CODE", "FILE"),
                        help="a word list (one a line) whose every word the model with boundaries "
                             "also learns once, as a text of its own")
    args = parser.parse_args()
    if not args.out and not args.quads_out:
        sys.exit("nothing to write: give --out, --quads-out or both")

    quads, boundary_models, word_models = [], [], []
    with open(args.out or os.devnull, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by tools/make_letter_tables.py: do not edit by hand.\n")
        out.write("// Natural logarithms of the letter frequencies and of the frequency of\n")
        out.write("// each letter after each letter, on the capitals of upper-cased prose.\n")
        out.write('#include "analysis/models/letter_tables.h"\n\n')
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
                              quantised(witten_bell(capital_stream("\n".join(counted))))))
                manuals = list(boundary_stream("\n".join(counted)))
                words = [w for words_code, path in args.words if words_code == code for w in list_words(path)]
                listed = list(boundary_stream("\n".join(words)))
                boundary = quantised(kneser_ney(manuals * args.manual_weight + listed, BOUNDARY_SYMBOLS))
                boundary_models.append(("%s: %d symbols of manuals (counted %d times), %d of %d list words" % (
                    NAMES[code], len(manuals), args.manual_weight, len(listed), len(words)), boundary))
                keys = {key for key in map(letter_folds.folded_word, words) if key}
                word_models.append((NAMES[code], word_model(manuals, list(boundary_stream("\n".join(kept))), keys,
                                                            boundary)))
        out.write("};\n")
    if args.quads_out:
        emit_quads(args.quads_out, quads, boundary_models, word_models)


if __name__ == "__main__":
    main()
