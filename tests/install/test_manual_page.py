#!/usr/bin/env python3
"""The manual page kesmaru(6): every option that `kesmaru --help` prints has
its entry under OPTIONS, with the same argument, the page lists no option the
game does not have, and man renders it without a warning.

Both lists are read, not written down here: the help text from the game
binary, the entries from the page the build made (the .TP tags of OPTIONS).

Run by ctest with KESMARU_GAME_BINARY and KESMARU_MANUAL_PAGE set.
"""
import os
import re
import shutil
import subprocess
import unittest

BINARY = os.environ.get("KESMARU_GAME_BINARY", "build/game/kesmaru")
PAGE = os.environ.get("KESMARU_MANUAL_PAGE", "build/kesmaru.6")

# Macros that set their arguments in alternating fonts with no space between
# them, and those that set one font with spaces between.
ALTERNATING = {"BI", "BR", "IB", "IR", "RB", "RI"}
ONE_FONT = {"B", "I", "SM", "SB"}


def roff_text(text):
    """The characters that roff escapes stand for, fonts dropped."""
    text = re.sub(r"\\f(\[[A-Z]*\]|[BIRP])", "", text)
    for escape, char in (("\\-", "-"), ("\\(dq", '"'), ("\\&", ""), ("\\e", "\\"), ("\\ ", " ")):
        text = text.replace(escape, char)
    return text


def macro_arguments(rest):
    """A macro line's arguments: blank-separated, double quotes group."""
    return [a if q == "" else q for q, a in re.findall(r'"([^"]*)"|(\S+)', rest)] if rest else []


def tag_text(line):
    """The text a .TP tag line sets, as the reader sees it."""
    if not line.startswith("."):
        return roff_text(line).strip()
    name, _, rest = line[1:].partition(" ")
    words = macro_arguments(rest)
    if name in ALTERNATING:
        return roff_text("".join(words)).strip()
    if name in ONE_FONT:
        return roff_text(" ".join(words)).strip()
    raise AssertionError("a .TP tag in an unknown macro: " + line)


def page_entries(page_text):
    """The tags of the OPTIONS section, in page order."""
    entries, in_options, lines = [], False, page_text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            in_options = line.split(None, 1)[1:] == ["OPTIONS"]
        elif in_options and line.strip() == ".TP" and i + 1 < len(lines):
            entries.append(tag_text(lines[i + 1]))
    return entries


def help_entries(help_text):
    """The first column of --help: an option with its argument, or the operand."""
    entries = []
    for line in help_text.splitlines():
        if line.startswith("  ") and not line.startswith("   "):
            entries.append(re.split(r"\s{2,}", line.strip())[0])
    return entries


def missing_and_extra(help_text, page_text):
    """What --help prints and the page lacks, and what the page has and --help does not."""
    shown, listed = help_entries(help_text), page_entries(page_text)
    return [e for e in shown if e not in listed], [e for e in listed if e not in shown]


def game_help():
    done = subprocess.run([BINARY, "--help"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError("kesmaru --help exited %d: %s" % (done.returncode, done.stderr))
    return done.stdout


def read_page():
    with open(PAGE, encoding="utf-8") as f:
        return f.read()


class OptionsMatchHelp(unittest.TestCase):
    def test_every_option_of_help_has_its_entry_and_no_other(self):
        missing, extra = missing_and_extra(game_help(), read_page())
        self.assertEqual(missing, [], "options that --help prints and the manual page lacks")
        self.assertEqual(extra, [], "manual page entries that --help does not print")

    def test_the_help_text_is_read_as_options(self):
        shown = help_entries(game_help())
        self.assertIn("--help", shown)
        self.assertIn("--data DIR", shown, "an option is compared with its argument")
        self.assertTrue(all(e.startswith("--") or "." in e for e in shown), shown)

    def test_a_missing_or_renamed_option_is_told(self):
        help_text = game_help()
        page = read_page()
        cut = re.sub(r"\.TP\n\.B \\-\\-report\n", "", page)
        self.assertNotEqual(cut, page, "the fixture must remove the --report entry")
        self.assertEqual(missing_and_extra(help_text, cut), (["--report"], []))
        renamed = page.replace('.BI \\-\\-frames " N"', '.BI \\-\\-frames " COUNT"')
        self.assertNotEqual(renamed, page)
        self.assertEqual(missing_and_extra(help_text, renamed), (["--frames N"], ["--frames COUNT"]))
        added = help_text + "  --slow-motion N       play at 1/N speed\n"
        self.assertEqual(missing_and_extra(added, page), (["--slow-motion N"], []))


class TagText(unittest.TestCase):
    def test_tags_read_as_the_reader_sees_them(self):
        cases = [
            ('.BI \\-\\-data " DIR"', "--data DIR"),
            ('.BI \\-\\-screenshot " N" : FILE', "--screenshot N:FILE"),
            (".B \\-\\-draw\\-every\\-pass", "--draw-every-pass"),
            (".I REPLAY.rep", "REPLAY.rep"),
            ('.BR \\-\\-language " ja" | en', "--language ja|en"),
            ("\\fB\\-\\-headless\\fR", "--headless"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                self.assertEqual(tag_text(line), text)


class Rendering(unittest.TestCase):
    def test_man_renders_the_page_without_warnings(self):
        man = shutil.which("man")
        if man is None:
            self.skipTest("man (man-db) is not installed")
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        done = subprocess.run([man, "--warnings", "-E", "UTF-8", "-l", PAGE], capture_output=True, text=True,
                              env=env, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        for heading in ("NAME", "SYNOPSIS", "OPTIONS", "CONTROLS", "FILES", "ENVIRONMENT", "EXIT STATUS"):
            self.assertIn("\n" + heading + "\n", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
