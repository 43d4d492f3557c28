"""The letters the program reads besides A-Z and the capitals each folds to,
read from codepage/letter_folds.txt: the same table as the program's
(tools/make_letter_folds.py turns it into its C++), so that the models are
trained on text read as the program reads it, and the key lists hold the
words as the program folds them."""
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "codepage", "letter_folds.txt")


def load(path=TABLE):
    """[(code point, letter, fold, is a capital)] in the table's order."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            code, letter, fold, case = line.split()
            if (int(code[2:], 16) != ord(letter) or case not in ("capital", "small") or not 1 <= len(fold) <= 2
                    or not all("A" <= c <= "Z" for c in fold)):
                raise ValueError("%s:%d: not a row of the table: %r" % (path, number, line))
            rows.append((ord(letter), letter, fold, case == "capital"))
    return rows


ROWS = load()
WORD_FOLDS = {letter: fold for _, letter, fold, _ in ROWS}
TEXT_FOLDS = {letter: fold for _, letter, fold, capital in ROWS if capital}


def word_fold(ch):
    """The capitals a letter of a list's word folds to, or None for anything
    that is no letter of a key."""
    if "a" <= ch <= "z" or "A" <= ch <= "Z":
        return ch.upper()
    return WORD_FOLDS.get(ch)


def text_fold(ch):
    """The capitals a character of a text as it stands is read as, or None
    where it is a word boundary: a small letter reads as the capitals it
    folds to."""
    if "A" <= ch <= "Z":
        return ch
    return TEXT_FOLDS.get(ch) or word_fold(ch)


def folded_word(word):
    """A list's word as capitals A-Z, its letters folded as the program folds
    them, or None when it holds anything else."""
    out = []
    for ch in word:
        fold = word_fold(ch)
        if fold is None:
            return None
        out.append(fold)
    return "".join(out)
