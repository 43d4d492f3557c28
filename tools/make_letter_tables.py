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
are smoothed by interpolated Kneser-Ney and kept whole, 27^4 bytes a
language. Besides the manuals (counted --manual-weight times), they learn
every word of the word lists given by --words CODE FILE once, each as a text
of its own, so that the everyday words the manuals lack are not scored as
chance letters.

With them comes each language's whole-word model (analysis/word_model.h):
what each word of its vocabulary changes to the ln P of its letters under the
model with boundaries, for the words of the manuals and the list words that
the key lists do not hold (1-2 and over 12 letters), and the same for a list
word the manuals lack and for a word of neither.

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


def ngram_counts(stream, symbols):
    """counts[k][context * symbols + symbol] of the stream's k-grams, k = 1..4."""
    counts = [None] + [[0] * (symbols ** order) for order in range(1, 5)]
    history = []
    for symbol in stream:
        history.append(symbol)
        if len(history) > 4:
            del history[0]
        index = 0
        for back in range(1, len(history) + 1):
            index = history[-back] * symbols ** (back - 1) + index
            counts[back][index] += 1
    return counts


def witten_bell(stream, symbols=LETTERS):
    """ln P(d | a b c) for all symbols^4 (a, b, c, d), d fastest, interpolated
    Witten-Bell."""
    counts = ngram_counts(stream, symbols)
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
        lower = probabilities
    return with_unigrams(lower, unigram, symbols)


def with_unigrams(table, unigram, symbols):
    """The logarithms of the table's probabilities, UNIGRAM_SHARE of each the symbol's own frequency."""
    return [math.log((1 - UNIGRAM_SHARE) * p + UNIGRAM_SHARE * unigram[i % symbols]) for i, p in enumerate(table)]


def kneser_ney(stream, symbols):
    """ln P(d | a b c), interpolated Kneser-Ney: each order takes off a
    discount D = n1 / (n1 + 2 n2) from every seen count and gives it to the
    next lower order, whose counts are those of the different symbols seen
    before (so a letter that follows only one context does not pass for a
    common one). The lowest order leans on the uniform distribution. The
    same shape as witten_bell's answer, the same share of unigrams mixed in."""
    raw = ngram_counts(stream, symbols)
    counts = [None] * 5
    counts[4] = raw[4]
    for order in range(3, 0, -1):
        continuation = [0] * (symbols ** order)
        span = symbols ** order
        for index, c in enumerate(raw[order + 1]):
            if c:
                continuation[index % span] += 1
        counts[order] = continuation
    unigram_raw = raw[1]
    total = sum(unigram_raw) + SMOOTHING * symbols
    unigram = [(c + SMOOTHING) / total for c in unigram_raw]
    lower = [1.0 / symbols] * symbols
    for order in range(1, 5):
        table = counts[order]
        n1 = sum(1 for c in table if c == 1)
        n2 = sum(1 for c in table if c == 2)
        discount = n1 / (n1 + 2 * n2) if n1 + n2 else 0.5
        probabilities = [0.0] * len(table)
        for context in range(symbols ** (order - 1)):
            row = table[context * symbols:(context + 1) * symbols]
            seen = sum(row)
            kinds = sum(1 for c in row if c)
            shorter = context % (symbols ** (order - 2)) if order > 2 else 0
            base = lower[shorter * symbols:(shorter + 1) * symbols] if order > 1 else lower
            for symbol in range(symbols):
                if seen == 0:
                    p = base[symbol]
                else:
                    p = (max(row[symbol] - discount, 0) + discount * kinds * base[symbol]) / seen
                probabilities[context * symbols + symbol] = p
        lower = probabilities
    return with_unigrams(lower, unigram, symbols)


# Words of the manuals seen at least this often are words of the vocabulary
# (with the list words), scored as whole words.
MIN_VOCABULARY_COUNT = 3
# The lengths of the list words that the program's key lists hold: the
# vocabulary's other words are compiled in.
KEY_LIST_LETTERS = range(3, 13)


def stream_words(stream):
    """The words of a boundary stream, each as a string of capitals."""
    word = []
    for symbol in stream:
        if symbol == BOUNDARY:
            if word:
                yield "".join(word)
            word = []
        else:
            word.append(chr(ord("A") + symbol))
    if word:
        yield "".join(word)


def word_cost(quads, word):
    """-16 ln P of the word and the boundary after it under a quantised model
    with word boundaries, after boundaries only: the word on its own."""
    history = [BOUNDARY] * 3
    cost = 0
    for symbol in [ord(c) - ord("A") for c in word] + [BOUNDARY]:
        a, b, c = history[-3:]
        cost += quads[((a * BOUNDARY_SYMBOLS + b) * BOUNDARY_SYMBOLS + c) * BOUNDARY_SYMBOLS + symbol]
        history.append(symbol)
    return cost


def word_model(counted, kept, listed, quads):
    """The whole-word model: each word of the vocabulary (the manuals' words
    seen MIN_VOCABULARY_COUNT times or more, and the list words) has the
    probability lam * (count + N P(word) / Z) / 2N, N the manuals' word count,
    P the letter model's and Z its sum over the vocabulary; any other word
    P(word) (1 - lam) / (1 - Z), lam the share of the held-out manuals' words
    found in the vocabulary. Returned as what each changes to the letter
    model's ln P: the manuals' words and the list words that the key lists
    do not hold with theirs, and the constants of a key list word that the
    manuals lack and of a word of neither."""
    counts = {}
    for word in stream_words(counted):
        counts[word] = counts.get(word, 0) + 1
    total = sum(counts.values())
    frequent = {w: c for w, c in counts.items() if c >= MIN_VOCABULARY_COUNT}
    vocabulary = set(frequent) | set(listed)
    probability = {w: math.exp(-word_cost(quads, w) / QUAD_STEP) for w in vocabulary}
    mass = sum(probability.values())
    held_out = list(stream_words(kept))
    share = sum(1 for w in held_out if w in vocabulary) / max(1, len(held_out))
    compiled = set(frequent) | {w for w in listed if len(w) not in KEY_LIST_LETTERS}
    gains = {w: math.log(share * (counts.get(w, 0) + total * probability[w] / mass) / (2 * total) / probability[w])
             for w in compiled}
    return gains, math.log(share / (2 * mass)), math.log((1 - share) / (1 - mass)), share, mass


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
        out.write('#include "analysis/boundary_quads.h"\n#include "analysis/letter_quads.h"\n'
                  '#include "analysis/word_model.h"\n\n')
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


def list_words(path):
    """The words of a word list, one a line, each once."""
    return sorted({line.strip() for line in read_text(path).splitlines() if line.strip()})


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
