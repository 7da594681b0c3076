#!/usr/bin/env python3
"""One version everywhere a release is named: the build (project()), the
Debian changelog, the metainfo's newest release and the manual page; the
same day in the changelog, the metainfo and the page; and the licences the
metainfo and the packages declare are the ones at the top of the tree.

Run by ctest with KESMARU_SOURCE_DIR, KESMARU_MANUAL_PAGE and KESMARU_VERSION set.
"""
import email.utils
import os
import re
import unittest
import xml.etree.ElementTree as ET

SOURCE_DIR = os.environ.get("KESMARU_SOURCE_DIR", ".")
PAGE = os.environ.get("KESMARU_MANUAL_PAGE", "build/kesmaru.6")
VERSION = os.environ.get("KESMARU_VERSION", "")


def read(relative):
    with open(os.path.join(SOURCE_DIR, relative), encoding="utf-8") as f:
        return f.read()


def changelog_top():
    """Version and day (YYYY-MM-DD) of the newest debian/changelog entry."""
    text = read("debian/changelog")
    version = re.match(r"kesmaru \(([^)]+)\) \S+; urgency=\w+\n", text)
    signed = re.search(r"^ -- .+?  (.+)$", text, re.M)
    if not version or not signed:
        raise AssertionError("debian/changelog does not start with a well-formed entry")
    day = email.utils.parsedate_to_datetime(signed.group(1)).date().isoformat()
    return version.group(1), day


def metainfo():
    return ET.parse(os.path.join(SOURCE_DIR, "dist/local.kesmaru.game.metainfo.xml")).getroot()


class OneVersion(unittest.TestCase):
    def test_the_changelog_names_the_version_the_build_makes(self):
        self.assertTrue(VERSION, "KESMARU_VERSION is not set")
        # A native package's version is the game's own.
        self.assertEqual(changelog_top()[0], VERSION)

    def test_the_metainfos_newest_release_is_this_version_on_the_changelogs_day(self):
        releases = metainfo().findall("releases/release")
        self.assertTrue(releases, "the metainfo has no release entry")
        newest = releases[0]
        self.assertEqual((newest.get("version"), newest.get("date")), changelog_top())

    def test_the_manual_page_names_the_version_and_the_day(self):
        with open(PAGE, encoding="utf-8") as f:
            title = next(line for line in f if line.startswith(".TH "))
        version, day = changelog_top()
        self.assertEqual(title.split('"')[1::2][:2], [day, "Kesmaru " + version])


class Licences(unittest.TestCase):
    def test_code_under_mit_and_content_under_cc_by_4(self):
        self.assertIn("Permission is hereby granted, free of charge", read("LICENSE"))
        self.assertIn("Copyright the Kesmaru developers", read("LICENSE"))
        content = read("LICENSE-content")
        self.assertTrue(content.startswith("Attribution 4.0 International"), content[:80])
        self.assertIn("Creative Commons Attribution 4.0 International Public License", content)
        self.assertEqual(metainfo().findtext("project_license"), "MIT AND CC-BY-4.0")

    def test_debian_copyright_gives_every_licence_it_names(self):
        text = read("debian/copyright")
        paragraphs = [p for p in text.split("\n\n") if p.strip()]
        used, given = set(), set()
        for paragraph in paragraphs:
            fields = dict(re.findall(r"^(Files|License): ?(.*)$", paragraph, re.M))
            if "Files" in fields:
                used.update(n.strip() for n in re.split(r"\band\b|\bor\b", fields["License"]))
            elif "License" in fields:
                self.assertIn("\n ", paragraph, "licence %s has no text" % fields["License"])
                given.add(fields["License"].strip())
        self.assertEqual(used - given, set(), "licences named without their text")
        self.assertIn("Expat", used)
        self.assertIn("CC-BY-4.0", used)


if __name__ == "__main__":
    unittest.main(verbosity=2)
