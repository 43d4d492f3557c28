#!/usr/bin/env python3
"""The release zip as a user downloads it: at most 10 MB, one folder, every
file in SHA256SUMS with its right sum, and each word list beside the
copyright file of its package and the GPL texts those name.

usage: zip_check_test.py ZIP
"""
import hashlib
import sys
import unittest
import zipfile

ZIP = None
MAX_BYTES = 10 * 1000 * 1000
PACKAGES = ["wfrench", "wamerican", "wngerman", "wspanish", "witalian"]


class ReleaseZip(unittest.TestCase):
    def setUp(self):
        with open(ZIP, "rb") as f:
            self.size = len(f.read())
        with zipfile.ZipFile(ZIP) as z:
            self.files = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
        folders = {name.split("/")[0] for name in self.files}
        self.assertEqual(len(folders), 1, folders)
        self.folder = folders.pop()
        self.names = {name.split("/", 1)[1] for name in self.files}

    def test_size(self):
        self.assertLessEqual(self.size, MAX_BYTES, f"{ZIP} is {self.size} bytes")

    def test_sums_cover_every_file(self):
        sums = self.files[f"{self.folder}/SHA256SUMS"].decode("ascii").splitlines()
        listed = {}
        for line in sums:
            digest, name = line.split("  ", 1)
            listed[name] = digest
        self.assertEqual(set(listed), self.names - {"SHA256SUMS"})
        for name, digest in listed.items():
            self.assertEqual(hashlib.sha256(self.files[f"{self.folder}/{name}"]).hexdigest(), digest, name)

    def test_word_lists_keep_their_licences(self):
        for package in PACKAGES:
            with self.subTest(package):
                words = self.files[f"{self.folder}/{package}.txt"].decode("ascii").splitlines()
                keys = [w for w in words if not w.startswith("#")]
                self.assertGreater(len(keys), 50000)
                self.assertTrue(all(w.isalpha() and w.isupper() and 3 <= len(w) <= 12 for w in keys))
                self.assertEqual(keys, sorted(set(keys)))
                copyright_text = self.files[f"{self.folder}/{package}-copyright.txt"].decode("utf-8")
                for licence in ("GPL-2", "GPL-3"):
                    if f"/usr/share/common-licenses/{licence}" in copyright_text:
                        self.assertIn(f"{licence}.txt", self.names)
        self.assertIn("GNU GENERAL PUBLIC LICENSE", self.files[f"{self.folder}/GPL-3.txt"].decode("utf-8"))


if __name__ == "__main__":
    ZIP = sys.argv.pop(1)
    unittest.main()
