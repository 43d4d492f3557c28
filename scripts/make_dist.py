#!/usr/bin/env python3
"""Packs the release zip: one folder Quibex-<version>/ with the program, the
command-line companion, the help file, the word lists with their licences,
and the SHA256SUMS of them all.

The zip depends on nothing but the files' bytes, the version and the epoch:
entries in a fixed order, every date the epoch's (UTC), fixed attributes, no
extra fields, fixed compression level. Prints the zip's path and SHA-256.

usage: make_dist.py VERSION_H EPOCH OUT_DIR SUFFIX QUIBEX_EXE CLI_EXE HELP_TXT [DATA_FILE...]
"""
import hashlib
import os
import re
import sys
import time
import zipfile

# The zip format cannot date anything before 1980.
ZIP_EPOCH_MIN = 315532800
UNIX = 3
# Unix modes in the high half; the MS-DOS directory bit in the low one.
MODES = {"dir": (0o40755 << 16) | 0x10, "exe": 0o100755 << 16, "file": 0o100644 << 16}


def version_of(header):
    with open(header, encoding="ascii") as f:
        found = re.search(r'^#define QUIBEX_VERSION_TEXT "([0-9.]+)"$', f.read(), re.M)
    if not found:
        sys.exit(f"make_dist.py: no QUIBEX_VERSION_TEXT in {header}")
    return found.group(1)


def entry(name, epoch, kind):
    info = zipfile.ZipInfo(name, time.gmtime(max(epoch, ZIP_EPOCH_MIN))[:6])
    info.create_system = UNIX
    info.external_attr = MODES[kind]
    info.compress_type = zipfile.ZIP_STORED if kind == "dir" else zipfile.ZIP_DEFLATED
    return info


def main(argv):
    if len(argv) < 8:
        sys.exit(__doc__.strip().splitlines()[-1])
    version_h, epoch, out_dir, suffix, *sources = argv[1:]
    version = version_of(version_h)
    folder = f"Quibex-{version}"
    # Data files beside the program keep their own names.
    names = ["Quibex.exe", "quibex-cli.exe", "Quibex.txt"] + [os.path.basename(p) for p in sources[3:]]
    contents = []
    for name, path in zip(names, sources):
        with open(path, "rb") as f:
            contents.append((name, f.read()))
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in contents)
    contents.append(("SHA256SUMS", sums.encode("ascii")))

    os.makedirs(out_dir, exist_ok=True)
    zip_path = os.path.join(out_dir, f"{folder}-{suffix}.zip")
    partial = zip_path + ".part"
    with zipfile.ZipFile(partial, "w") as z:
        z.writestr(entry(folder + "/", int(epoch), "dir"), b"")
        for name, data in contents:
            kind = "exe" if name.endswith(".exe") else "file"
            z.writestr(entry(f"{folder}/{name}", int(epoch), kind), data, compresslevel=9)
    os.replace(partial, zip_path)

    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    print(zip_path)
    print(f"SHA-256 {digest}")


if __name__ == "__main__":
    main(sys.argv)
