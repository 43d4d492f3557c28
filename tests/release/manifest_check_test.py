#!/usr/bin/env python3
"""The manifest built into Quibex.exe: well-formed XML that asks for per-monitor
DPI awareness (version 2, with the forms older Windows versions read) and names
every Windows version from Vista to 11 as supported.

usage: manifest_check_test.py MANIFEST
"""
import sys
import unittest
import xml.dom.minidom

MANIFEST = None
WINDOWS_SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
WINDOWS_SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SUPPORTED_OS = {
    "Vista": "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def text_of(element):
    return "".join(node.data for node in element.childNodes if node.nodeType == node.TEXT_NODE).strip()


class Manifest(unittest.TestCase):
    def setUp(self):
        self.document = xml.dom.minidom.parse(MANIFEST)  # raises on XML that is not well-formed

    def only(self, namespace, name):
        found = self.document.getElementsByTagNameNS(namespace, name)
        self.assertEqual(len(found), 1, f"{name} of {namespace}")
        return found[0]

    def test_dpi_awareness_per_monitor_with_fallbacks(self):
        self.assertEqual(text_of(self.only(WINDOWS_SETTINGS_2005, "dpiAware")).lower(), "true/pm")
        values = [v.strip().lower() for v in text_of(self.only(WINDOWS_SETTINGS_2016, "dpiAwareness")).split(",")]
        self.assertEqual(values, ["permonitorv2", "permonitor"])

    def test_every_supported_version_named(self):
        ids = [e.getAttribute("Id").lower() for e in self.document.getElementsByTagNameNS(COMPATIBILITY, "supportedOS")]
        for version, guid in SUPPORTED_OS.items():
            self.assertIn(guid, ids, f"Windows {version}")
        self.assertEqual(len(ids), len(set(ids)), ids)


if __name__ == "__main__":
    MANIFEST = sys.argv.pop(1)
    unittest.main()
