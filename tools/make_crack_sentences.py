#!/usr/bin/env python3
"""Takes whole sentences and headings from GNOME's help pages (the Debian
package gnome-user-docs) as everyday test texts of the key recovery: one
file a language, one sentence or heading a line, in Windows-1252, in the
order of the pages.

    tools/make_crack_sentences.py OUT_DIR

A sentence is cut from the text of a <p> element at a full stop, question or
exclamation mark followed by a space; a heading is the text of a <title> or
<desc> element, of two words or more. Elements that hold commands, file
names, code or keys are left out, as are lines with a character outside
Windows-1252, a digit, a slash or an at sign, and sentences of fewer than
three words. The short lines (up to SHORT capitals) are all kept, the
others spread over the whole help up to LONG_LINES;
in the other languages, sentences left in English (found in the English
help as they are) are left out too.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

HELP = "/usr/share/help"
LANGUAGES = [("fr", "fr"), ("en", "C"), ("de", "de"), ("es", "es"), ("it", "it")]
SHORT = 29
LONG_LINES = 400
NS = "{http://projectmallard.org/1.0/}"
TECHNICAL = {NS + t for t in ("cmd", "code", "file", "sys", "input", "output", "key", "keyseq", "var", "app")}
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+")


def page_lines(path):
    """The headings and sentences of a page, in order."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return
    for element in root.iter():
        if element.tag not in (NS + "p", NS + "title", NS + "desc"):
            continue
        if any(e.tag in TECHNICAL for e in element.iter()):
            continue
        text = " ".join("".join(element.itertext()).split())
        if element.tag != NS + "p":
            if len(text.split()) >= 2 and usable(text):
                yield text
            continue
        for sentence in SENTENCE_END.split(text):
            if len(sentence.split()) >= 3 and sentence[-1] in ".!?…" and usable(sentence):
                yield sentence


def usable(line):
    if re.search(r"[\d/@<>{}\[\]|\\_=]", line):
        return False
    try:
        line.encode("cp1252")
    except UnicodeEncodeError:
        return False
    return True


def capitals(line):
    return sum(1 for c in line.upper() if "A" <= c <= "Z")


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: make_crack_sentences.py OUT_DIR")
    os.makedirs(argv[1], exist_ok=True)
    english = set(sentences("C"))
    for code, folder in LANGUAGES:
        kept = [s for s in sentences(folder) if code == "en" or s not in english]
        # The long lines spread over the whole help rather than its first pages.
        step = max(1, sum(1 for s in kept if capitals(s) > SHORT) // LONG_LINES)
        chosen = [s for i, s in enumerate(kept) if capitals(s) <= SHORT or i % step == 0]
        with open(os.path.join(argv[1], f"gnome-help-{code}.txt"), "w", encoding="cp1252", newline="\n") as f:
            f.write("".join(s + "\n" for s in chosen))
        print(f"{code}: {len(chosen)} of {len(kept)} lines")


def sentences(folder):
    """The usable lines of a language's help, each once, in page order."""
    pages = os.path.join(HELP, folder, "gnome-help")
    kept, seen = [], set()
    for name in sorted(os.listdir(pages)):
        if not name.endswith(".page"):
            continue
        for line in page_lines(os.path.join(pages, name)):
            if line not in seen:
                seen.add(line)
                kept.append(line)
    return kept


if __name__ == "__main__":
    main(sys.argv)
