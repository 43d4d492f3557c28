#!/usr/bin/env python3
"""make install and make uninstall of quibex-cli into a temporary DESTDIR:
the installed command finds a word key with the word lists of its install,
from any working directory; its manual page renders and names every option
and exit status of --help; uninstall leaves only what was there before.

usage: cli_install_test.py SOURCE_ROOT   (after make cli-release)
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = None
PLAIN = "LE TRESOR EST CACHE DANS LE JARDIN.\n"

# Each prefix, with the files of other programs already in its folders, and
# how many times it is installed before its uninstall: an install over an
# earlier one keeps the folders that one made.
CASES = [
    ("the default prefix into an empty DESTDIR", None, [], 1),
    ("installed twice", None, [], 2),
    ("another prefix beside other programs' files", "/opt/quibex",
     ["opt/quibex/bin/other-tool", "opt/quibex/share/man/man1/other-tool.1"], 1),
]


def make(target, destdir, prefix):
    args = ["make", "--no-print-directory", "-C", ROOT, target, f"DESTDIR={destdir}"]
    env = dict(os.environ)
    env.pop("PREFIX", None)
    if prefix:
        args.append(f"PREFIX={prefix}")
    return subprocess.run(args, env=env, capture_output=True, text=True)


def tree(folder):
    """Every file and folder under folder, relative to it."""
    found = set()
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(parent, name), folder))
    return found


class InstalledCli(unittest.TestCase):
    def test_install_then_uninstall(self):
        for name, prefix, others, installs in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as destdir:
                for other in others:
                    os.makedirs(os.path.dirname(os.path.join(destdir, other)), exist_ok=True)
                    open(os.path.join(destdir, other), "w").close()
                before = tree(destdir)
                for _ in range(installs):
                    installed = make("install", destdir, prefix)
                    self.assertEqual(installed.returncode, 0, installed.stderr)
                home = os.path.join(destdir, (prefix or "/usr/local").lstrip("/"))
                self.check_data(home)
                self.check_crack(home, destdir)
                self.check_manual(home)
                removed = make("uninstall", destdir, prefix)
                self.assertEqual(removed.returncode, 0, removed.stderr)
                self.assertEqual(tree(destdir), before, removed.stdout)

    def check_data(self, home):
        """The word lists and their licences, byte for byte those of the build."""
        words = os.path.join(ROOT, "build", "release", "words")
        data = os.path.join(home, "share", "quibex")
        self.assertEqual(set(os.listdir(data)) - {"installed-files.txt"}, set(os.listdir(words)))
        for name in os.listdir(words):
            with open(os.path.join(words, name), "rb") as built, open(os.path.join(data, name), "rb") as put:
                self.assertTrue(built.read() == put.read(), name)

    def check_crack(self, home, elsewhere):
        """A message too short to crack without the word lists."""
        cli = os.path.join(home, "bin", "quibex-cli")
        run = lambda *args, text: subprocess.run([cli, *args], input=text, cwd=elsewhere, capture_output=True,
                                                 text=True, check=True)
        coded = run("encode", "--key", "maison", text=PLAIN).stdout
        cracked = run("crack", "--verbose", text=coded)
        self.assertEqual(cracked.stdout, "MAISON\n", cracked.stderr)
        self.assertIn(f"French {os.path.join(home, 'share', 'quibex')}/", cracked.stderr)

    def check_manual(self, home):
        page = os.path.join(home, "share", "man", "man1", "quibex-cli.1")
        env = dict(os.environ, LC_ALL="C", MANWIDTH="80", MANPAGER="cat", PAGER="cat")
        shown = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn("QUIBEX-CLI(1)", shown.stdout)
        usage = subprocess.run([os.path.join(home, "bin", "quibex-cli"), "--help"], capture_output=True,
                               text=True, check=True).stdout
        options = lambda text: set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", text))
        self.assertEqual(options(usage) - options(shown.stdout), set(), "options of --help not in the page")
        statuses = re.search(r"Exit status: (.*)", usage, re.S).group(1)
        section = shown.stdout.split("EXIT STATUS", 1)[1].split("\nFILES", 1)[0]
        for status in re.findall(r"(\d+) [a-z]", statuses):
            self.assertRegex(section, rf"\n +{status} +\S")


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
