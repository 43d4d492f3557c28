#!/usr/bin/env python3
"""Installs the Linux quibex-cli of a built tree under a prefix, and removes
exactly that again.

install stages the tree's install rules (component cli) in a scratch folder,
then places each file under DESTDIR+PREFIX, making the folders it needs. It
records the files it placed and the folders it made in a manifest beside the
word lists, so that uninstall removes those files, the manifest, and then the
folders it made where they are left empty, whatever the source tree holds by
then. The manifest names paths as the installed system sees them (without
DESTDIR); "/" stands for DESTDIR itself.

usage: install_cli.py install BUILD_DIR DESTDIR PREFIX
       install_cli.py uninstall DESTDIR PREFIX
"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile

MANIFEST = "share/quibex/installed-files.txt"


def fail(message):
    sys.exit(f"install_cli.py: {message}")


def root_and_prefix(destdir, prefix):
    if not prefix.startswith("/"):
        fail(f"PREFIX must be an absolute path, not '{prefix}'")
    return (os.path.abspath(destdir) if destdir else "/"), os.path.normpath(prefix)


def on_disk(root, path):
    """The place of an installed system's path under DESTDIR."""
    return os.path.normpath(os.path.join(root, path.lstrip("/")))


def read_manifest(root, prefix):
    """The files and folders of an earlier install, or None."""
    path = on_disk(root, os.path.join(prefix, MANIFEST))
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    entries = {"file": [], "dir": []}
    for line in lines:
        kind, _, name = line.partition(" ")
        # Only clean absolute paths: nothing a changed manifest could use to
        # reach outside DESTDIR.
        if kind not in entries or not name.startswith("/") or os.path.normpath(name) != name:
            fail(f"{path}: not a line of this manifest: {line!r}")
        entries[kind].append(name)
    return entries


def make_folders(root, folder, made):
    """Makes folder (an installed system's path) and any missing parent,
    DESTDIR included, adding each one made to `made`."""
    missing = []
    while not os.path.isdir(on_disk(root, folder)):
        missing.append(folder)
        if folder == "/":
            break
        folder = os.path.dirname(folder)
    for name in reversed(missing):
        os.mkdir(on_disk(root, name))
        made.append(name)


def place(source, target):
    """Copies source to target through a file beside it, renamed over it: a
    running copy of the old program keeps its file, and no half-written file
    is ever left under the target's name."""
    partial = target + ".part"
    try:
        shutil.copyfile(source, partial)
        shutil.copymode(source, partial)
        os.replace(partial, target)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def write_manifest(root, prefix, files, made):
    path = on_disk(root, os.path.join(prefix, MANIFEST))
    with open(path, "w", encoding="utf-8") as f:
        f.writelines([f"file {name}\n" for name in sorted(set(files))] + [f"dir {name}\n" for name in made])


def install(build_dir, destdir, prefix):
    root, prefix = root_and_prefix(destdir, prefix)
    earlier = read_manifest(root, prefix) or {"file": [], "dir": []}
    with tempfile.TemporaryDirectory() as stage:
        # Into the stage alone: cmake --install would put it under $DESTDIR too.
        env = {k: v for k, v in os.environ.items() if k != "DESTDIR"}
        subprocess.run(["cmake", "--install", build_dir, "--component", "cli", "--prefix", stage],
                       check=True, stdout=subprocess.DEVNULL, env=env)
        staged = sorted(os.path.relpath(os.path.join(folder, name), stage)
                        for folder, _, names in os.walk(stage) for name in names)
        made = list(earlier["dir"])
        placed = []
        try:
            for name in [MANIFEST] + staged:
                make_folders(root, os.path.dirname(os.path.join(prefix, name)), made)
            for name in staged:
                place(os.path.join(stage, name), on_disk(root, os.path.join(prefix, name)))
                placed.append(os.path.join(prefix, name))
        finally:
            # Even when a step failed, so that uninstall finds what was done.
            if os.path.isdir(on_disk(root, os.path.dirname(os.path.join(prefix, MANIFEST)))):
                write_manifest(root, prefix, earlier["file"] + placed, made)
    for name in placed + [os.path.join(prefix, MANIFEST)]:
        print(f"installed {on_disk(root, name)}")


def uninstall(destdir, prefix):
    root, prefix = root_and_prefix(destdir, prefix)
    entries = read_manifest(root, prefix)
    manifest = on_disk(root, os.path.join(prefix, MANIFEST))
    if entries is None:
        fail(f"quibex-cli is not installed there: no {manifest}")
    for name in entries["file"] + [os.path.join(prefix, MANIFEST)]:
        try:
            os.remove(on_disk(root, name))
            print(f"removed {on_disk(root, name)}")
        except FileNotFoundError:
            pass
    # The deepest first, so that a folder's own folders are gone before it.
    for name in sorted(set(entries["dir"]), key=lambda d: d.count("/") if d != "/" else 0, reverse=True):
        try:
            os.rmdir(on_disk(root, name))
            print(f"removed {on_disk(root, name)}/")
        except FileNotFoundError:
            pass
        except OSError as error:
            if error.errno not in (errno.ENOTEMPTY, errno.EEXIST):
                raise
            print(f"kept {on_disk(root, name)}/: it holds other files")


def main(argv):
    try:
        if len(argv) == 5 and argv[1] == "install":
            install(*argv[2:])
        elif len(argv) == 4 and argv[1] == "uninstall":
            uninstall(*argv[2:])
        else:
            sys.exit(__doc__.strip().split("\n\n")[-1])
    except OSError as error:
        fail(f"{error.filename}: {error.strerror}" if error.filename else str(error))
    except subprocess.CalledProcessError as error:
        fail(f"{' '.join(error.cmd)} failed")


if __name__ == "__main__":
    main(sys.argv)
