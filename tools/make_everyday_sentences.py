#!/usr/bin/env python3
"""Takes everyday sentences (dialogue, narration, hints) from the translated
catalogues of four Debian game packages as test texts of the key recovery,
in three parts that share no sentence: one to tune on, one to set the
refusal margin on, and one to report on, never tuned on.

    tools/make_everyday_sentences.py DEB_DIR OUT_DIR

DEB_DIR holds the packages' .deb files (apt-get download freedroidrpg-data
flare-game supertux-data hedgewars-data). The tuning and margin parts are
FreedroidRPG's dialogues, split by a hash of the English sentence, so that a
sentence and its translations are in one part only; the report part comes
from the three other games. Each part is one file a language,
everyday-<part>-<language>.txt, one entry a line as it stands (whitespace
runs made one space), in Windows-1252, in the order of its catalogue.

An entry is kept when it ends as a sentence does (full stop, question or
exclamation mark, ellipsis, then perhaps a closing quote), has two words or
more, holds no digit, no markup or placeholder character and nothing outside
Windows-1252; in the other languages, an entry left as its English is left
out.
"""
import gettext
import hashlib
import io
import os
import re
import subprocess
import sys
import tarfile

LANGUAGES = ["fr", "en", "de", "es", "it"]
TRANSLATED = [code for code in LANGUAGES if code != "en"]
TECHNICAL = re.compile(r"[\d%$#@/\\<>{}\[\]|_=*^~+]")
SENTENCE_END = re.compile(r"[.!?…][\"'»”’)]*$")
FREEDROID_DIALOGS = "./usr/share/locale/{}/LC_MESSAGES/freedroidrpg-dialogs.mo"
# One English sentence in MARGIN_SHARE of FreedroidRPG's goes to the margin part.
MARGIN_SHARE = 3
# Lua tables of Hedgewars' campaigns: ["English"] = "translation",
LUA_ENTRY = re.compile(r'^\s*\["((?:[^"\\]|\\.)*)"\]\s*=\s*"((?:[^"\\]|\\.)*)"')


def deb_members(deb_dir, package, wanted):
    """The files of a package whose path `wanted` accepts, as {path: bytes}."""
    names = [n for n in os.listdir(deb_dir) if n.startswith(package + "_") and n.endswith(".deb")]
    if len(names) != 1:
        sys.exit(f"make_everyday_sentences: one {package}_*.deb expected in {deb_dir}")
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", os.path.join(deb_dir, names[0])], check=True,
                          capture_output=True).stdout
    found = {}
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for member in tar:
            if member.isfile() and wanted(member.name):
                found[member.name] = tar.extractfile(member).read()
    return found


def po_entries(text):
    """The (msgid, msgstr) pairs of a .po file, in order, fuzzy ones left out."""
    entries, fields, key, fuzzy = [], {}, None, False

    def close():
        nonlocal fields, fuzzy
        if "msgid" in fields and "msgstr" in fields and not fuzzy:
            entries.append((fields["msgid"], fields["msgstr"]))
        fields, fuzzy = {}, False

    for line in text.splitlines() + [""]:
        line = line.strip()
        if line.startswith("#,") and "fuzzy" in line:
            fuzzy = True
        elif line.startswith(("msgid ", "msgstr ", "msgctxt ")):
            if line.startswith(("msgid ", "msgctxt ")) and "msgstr" in fields:
                close()
            key, _, rest = line.partition(" ")
            fields[key] = unquote(rest)
        elif line.startswith('"') and key:
            fields[key] += unquote(line)
        elif not line:
            close()
            key = None
    return entries


def unquote(text):
    body = text.strip()[1:-1]
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def usable(text):
    if TECHNICAL.search(text) or len(text.split()) < 2 or not SENTENCE_END.search(text):
        return False
    try:
        text.encode("cp1252")
    except UnicodeEncodeError:
        return False
    return True


def tidy(text):
    return " ".join(text.split())


def freedroid(deb_dir):
    """{language: [(english, text)]} of FreedroidRPG's dialogues."""
    files = deb_members(deb_dir, "freedroidrpg-data",
                        lambda name: name in {FREEDROID_DIALOGS.format(code) for code in TRANSLATED})
    pairs = {}
    for code in TRANSLATED:
        catalogue = gettext.GNUTranslations(io.BytesIO(files[FREEDROID_DIALOGS.format(code)]))._catalog
        pairs[code] = [(k, v) for k, v in catalogue.items() if isinstance(k, str) and k]
    return pairs


def flare(deb_dir):
    files = deb_members(deb_dir, "flare-game", lambda name: re.search(r"/languages/data\.\w+\.po$", name))
    return po_pairs(files, lambda name, code: name.endswith(f"/data.{code}.po"))


def supertux(deb_dir):
    files = deb_members(deb_dir, "supertux-data", lambda name: re.search(r"/levels/[^/]+/\w+\.po$", name))
    return po_pairs(files, lambda name, code: name.endswith(f"/{code}.po"))


def po_pairs(files, of_language):
    pairs = {}
    for code in TRANSLATED:
        pairs[code] = []
        for name in sorted(files):
            if of_language(name, code):
                pairs[code] += po_entries(files[name].decode("utf-8"))
    return pairs


def hedgewars(deb_dir):
    files = deb_members(deb_dir, "hedgewars-data", lambda name: re.search(r"/Data/Locale/[a-z]{2}\.lua$", name))
    pairs = {}
    for code in TRANSLATED:
        text = files[f"./usr/share/games/hedgewars/Data/Locale/{code}.lua"].decode("utf-8")
        pairs[code] = [(unquote('"' + m.group(1) + '"'), unquote('"' + m.group(2) + '"'))
                       for m in map(LUA_ENTRY.match, text.splitlines()) if m]
    return pairs


def add(part, pairs):
    """Adds the usable entries of {language: [(english, text)]} to part's lines."""
    for code in TRANSLATED:
        for english, text in pairs[code]:
            english, text = tidy(english), tidy(text)
            if usable(english):
                part["en"].append(english)
            if text and text != english and usable(text):
                part[code].append(text)


def in_margin(english):
    return hashlib.sha256(tidy(english).encode("utf-8")).digest()[0] % MARGIN_SHARE == 0


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_everyday_sentences.py DEB_DIR OUT_DIR")
    deb_dir, out_dir = argv[1], argv[2]
    parts = {name: {code: [] for code in LANGUAGES} for name in ("tuning", "margin", "report")}
    dialogues = freedroid(deb_dir)
    add(parts["tuning"], {code: [p for p in dialogues[code] if not in_margin(p[0])] for code in TRANSLATED})
    add(parts["margin"], {code: [p for p in dialogues[code] if in_margin(p[0])] for code in TRANSLATED})
    for source in (flare, supertux, hedgewars):
        add(parts["report"], source(deb_dir))
    # A line in two parts stays in the first only, so that the parts share none.
    seen = set()
    os.makedirs(out_dir, exist_ok=True)
    for name, part in parts.items():
        for code in LANGUAGES:
            lines = []
            for line in part[code]:
                if (code, line) not in seen:
                    seen.add((code, line))
                    lines.append(line)
            with open(os.path.join(out_dir, f"everyday-{name}-{code}.txt"), "w", encoding="cp1252",
                      newline="\n") as f:
                f.write("".join(line + "\n" for line in lines))
            print(f"{name} {code}: {len(lines)} lines")


if __name__ == "__main__":
    main(sys.argv)
