#!/usr/bin/env python3
"""The installed game: `cmake --install` lays out a prefix that a desktop
understands, and the installed binary (even in a prefix moved after the
install) reads its data from the prefix and writes the player's files only
into the player's own data folder.

Run by ctest with KESMARU_BUILD_DIR, KESMARU_SOURCE_DIR and CMAKE_COMMAND set,
and with the build's layout below the prefix (KESMARU_INSTALL_BINDIR and the
others: bin/ and share/kesmaru/ by default, games/ and share/games/kesmaru/
in the Debian package's build).
"""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD_DIR = os.environ.get("KESMARU_BUILD_DIR", "build")
SOURCE_DIR = os.environ.get("KESMARU_SOURCE_DIR", ".")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
BINDIR = os.environ.get("KESMARU_INSTALL_BINDIR", "bin")
DATADIR = os.environ.get("KESMARU_INSTALL_DATADIR", "share")
GAMEDATADIR = os.environ.get("KESMARU_INSTALL_GAMEDATADIR", "share/kesmaru")
MANDIR = os.environ.get("KESMARU_INSTALL_MANDIR", "share/man")

ICON_SIZES = (16, 48, 256)
DEMOS = ("demo1.dat", "demo2.dat", "demo3.dat")
# Skip the opening, START, Normal: a run starts (the recording with it).
START_A_RUN = "1 10\n30 0\n1 10\n1 0\n3 0\n1 10\n1 0\n3000 0\n"
TITLE, STAGE_PLAY, STAGE_INTRO_DIALOG, STAGE_TITLE = 10, 1, 6, 8


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is no PNG" % path)
    return struct.unpack(">II", head[16:24])


def snapshot(folder):
    """Every entry under the folder with what a write would change."""
    seen = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            seen[os.path.relpath(path, folder)] = (info.st_mode, info.st_size, info.st_mtime_ns)
    return seen


def report_field(text, name):
    key = '"%s": ' % name
    at = text.find(key)
    if at < 0:
        raise AssertionError("no %s in %r" % (name, text))
    start = at + len(key)
    end = min(i for i in (text.find(",", start), text.find("}", start)) if i >= 0)
    return text[start:end].strip('"')


class InstalledPrefix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kesmaru_install_")
        staged = os.path.join(cls.scratch, "staged")
        done = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", staged],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        # Moved after the install: the game must find its data relative to its binary.
        cls.prefix = os.path.join(cls.scratch, "moved prefix")
        os.rename(staged, cls.prefix)
        cls.binary = os.path.join(cls.prefix, BINDIR, "kesmaru")
        cls.share = os.path.join(cls.prefix, DATADIR)
        cls.data = os.path.join(cls.prefix, GAMEDATADIR)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        self.before = snapshot(self.prefix)
        self.work = tempfile.mkdtemp(prefix="run_", dir=self.scratch)
        self.elsewhere = os.path.join(self.work, "elsewhere")
        os.mkdir(self.elsewhere)

    def tearDown(self):
        self.assertEqual(snapshot(self.prefix), self.before, "nothing may be written into the installed prefix")

    def run_game(self, args, xdg=None, home=None, script=None, binary=None):
        env = dict(os.environ)
        env.pop("XDG_DATA_HOME", None)
        if xdg is not None:
            env["XDG_DATA_HOME"] = xdg
        # Never the real home: a test must not leave files there.
        env["HOME"] = home or os.path.join(self.work, "home")
        # The texts looked at are the Japanese ones, whatever the locale of the run.
        command = [binary or self.binary, "--headless", "--language", "ja"] + args
        if script is not None:
            path = os.path.join(self.work, "script.txt")
            with open(path, "w") as f:
                f.write(script)
            command += ["--input", path]
        return subprocess.run(command, cwd=self.elsewhere, env=env, capture_output=True, timeout=600)


class Layout(InstalledPrefix):
    def test_binary_and_every_entry_of_the_content(self):
        self.assertTrue(os.access(self.binary, os.X_OK))
        # The content, and the catalogues the build compiles from po/.
        shipped = sorted(os.listdir(os.path.join(SOURCE_DIR, "data")) + ["locale"])
        self.assertEqual(sorted(os.listdir(self.data)), shipped)
        self.assertFalse(os.path.exists(os.path.join(self.data, "replay")), "no player's folder in the prefix")

    def test_icons_in_the_hicolor_theme_at_their_sizes(self):
        for size in ICON_SIZES:
            icon = os.path.join(self.share, "icons/hicolor/%dx%d/apps/kesmaru.png" % (size, size))
            self.assertEqual(png_size(icon), (size, size), icon)

    def test_desktop_entry_and_metainfo_name_each_other(self):
        entry = os.path.join(self.share, "applications/kesmaru.desktop")
        with open(entry, encoding="utf-8") as f:
            lines = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(lines["Icon"], "kesmaru")
        self.assertEqual(lines["Exec"].split()[0], "kesmaru")
        metainfos = os.listdir(os.path.join(self.share, "metainfo"))
        self.assertEqual(len(metainfos), 1)
        root = ET.parse(os.path.join(self.share, "metainfo", metainfos[0])).getroot()
        self.assertEqual(metainfos[0], root.findtext("id") + ".metainfo.xml")
        self.assertEqual(root.findtext("launchable"), "kesmaru.desktop")
        self.assertEqual(root.findtext("provides/binary"), "kesmaru")

    def test_manual_page_in_section_6_and_the_licences_beside_the_readme(self):
        page = os.path.join(self.prefix, MANDIR, "man6", "kesmaru.6")
        with open(page, encoding="utf-8") as f:
            self.assertTrue(any(line.startswith(".TH KESMARU 6 ") for line in f), page)
        for name in ("README.md", "LICENSE", "LICENSE-content"):
            self.assertTrue(os.path.isfile(os.path.join(self.share, "doc/kesmaru", name)), name)

    def test_desktop_entry_validates(self):
        done = subprocess.run(["desktop-file-validate", os.path.join(self.share, "applications/kesmaru.desktop")],
                              capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

    def test_metainfo_validates(self):
        folder = os.path.join(self.share, "metainfo")
        for name in os.listdir(folder):
            done = subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(folder, name)],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


class PlayerFolder(InstalledPrefix):
    def test_demos_verify_and_the_players_files_go_to_xdg_data_home(self):
        xdg = os.path.join(self.work, "xdg")
        for demo in DEMOS:
            done = self.run_game(["--verify-replay", os.path.join(self.data, demo)], xdg=xdg)
            self.assertEqual(done.returncode, 0, demo + ": " + done.stderr.decode(errors="replace"))
        player = os.path.join(xdg, "kesmaru")
        self.assertEqual(os.path.getsize(os.path.join(player, "config.ini")), 30)
        self.assertEqual(os.path.getsize(os.path.join(player, "global.dat")), 4285)
        self.assertTrue(os.path.isdir(os.path.join(player, "replay")))
        with open(os.path.join(player, "log.txt"), encoding="utf-8") as f:
            self.assertIn(player, f.read(), "the log names the player's folder")
        self.assertEqual(os.listdir(self.elsewhere), [], "nothing lands where the game was started")
        self.assertFalse(os.path.exists(os.path.join(self.work, "home", ".local")))

    def test_without_xdg_data_home_the_files_go_under_local_share(self):
        home = os.path.join(self.work, "someone")
        done = self.run_game(["--frames", "60"], home=home)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(home, ".local/share/kesmaru/config.ini")))

    def test_a_player_folder_from_an_earlier_run_is_read_as_it_is(self):
        player = os.path.join(self.work, "xdg", "kesmaru")
        os.makedirs(os.path.join(player, "replay"))
        config = bytearray(30)
        config[0:14] = bytes([0x50, 1, 0, 7, 9, 0, 0, 0, 0, 1, 2, 3, 4, 5])
        config[14:17] = b"OLD"
        scores = bytearray(4285)
        scores[96:100] = struct.pack("<i", 123456)  # Easy table, rank 1
        scores[120:123] = b"OLD"
        for name, data in (("config.ini", config), ("global.dat", scores)):
            with open(os.path.join(player, name), "wb") as f:
                f.write(data)
        done = self.run_game(["--frames", "300"], xdg=os.path.join(self.work, "xdg"))
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(player, "config.ini"), "rb") as f:
            self.assertEqual(f.read(), bytes(config), "the settings are kept as they were")
        with open(os.path.join(player, "score_backup_before_ver1.10.dat"), "rb") as f:
            self.assertEqual(f.read(), bytes(scores), "the backup is the old file")
        with open(os.path.join(player, "global.dat"), "rb") as f:
            self.assertEqual(f.read()[96:2096], bytes(scores[96:2096]), "the high scores are kept")

    def test_an_unwritable_player_folder_is_told_and_the_game_still_plays(self):
        blocker = os.path.join(self.work, "a file")
        with open(blocker, "w") as f:
            f.write("a file where the data folder should be")
        done = self.run_game(["--frames", "600", "--report"], xdg=os.path.join(blocker, "data"), script=START_A_RUN)
        err = done.stderr.decode(errors="replace")
        self.assertEqual(done.returncode, 0, err)
        self.assertIn("書き込めません", err)
        self.assertIn(os.path.join(blocker, "data", "kesmaru"), err)
        mode = int(report_field(done.stdout.decode(), "mode"))
        self.assertIn(mode, (STAGE_INTRO_DIALOG, STAGE_TITLE, STAGE_PLAY), "the run started, unrecorded")
        self.assertEqual(os.listdir(self.elsewhere), [])

    def test_a_copied_game_folder_keeps_the_players_files_beside_the_binary(self):
        game = os.path.join(self.work, "game")
        os.mkdir(game)
        shutil.copy2(self.binary, game)
        for entry in os.listdir(self.data):
            os.symlink(os.path.join(self.data, entry), os.path.join(game, entry))
        xdg = os.path.join(self.work, "xdg")
        done = self.run_game(["--frames", "60"], xdg=xdg, binary=os.path.join(game, "kesmaru"))
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in ("config.ini", "replay", "log.txt"):
            self.assertTrue(os.path.exists(os.path.join(game, name)), name)
        self.assertFalse(os.path.exists(xdg), "a game folder never writes into the player's data folder")


if __name__ == "__main__":
    unittest.main(verbosity=2)
