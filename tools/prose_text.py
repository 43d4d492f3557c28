"""The prose of the manuals and the words of the lists as the key recovery
reads text: only the prose lines of a manual, in its own language; its
capitals A-Z alone, or its letters folded as the program folds them and
its word boundaries (tools/make_letter_tables.py says how)."""
import gzip
import re

import letter_folds

LETTERS = 26
BOUNDARY = 26  # the symbol of a word boundary, after the letters 0..25
BOUNDARY_SYMBOLS = 27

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


def list_words(path):
    """The words of a word list, one a line, each once."""
    return sorted({line.strip() for line in read_text(path).splitlines() if line.strip()})
