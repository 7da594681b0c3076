#!/usr/bin/env python3
"""debian/check-tree, which the package build runs first: a tree that is not
what was committed (a change, a new file, a player's files left in data/)
is refused with a message that names the files; a clean tree, and the build
folders git ignores, pass.

Each case builds a small repository with the script, a data/ folder and the
project's .gitignore. Run by ctest with KESMARU_SOURCE_DIR set.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.environ.get("KESMARU_SOURCE_DIR", ".")
GIT = ["git", "-c", "user.name=t", "-c", "user.email=t@t.invalid", "-c", "init.defaultBranch=main"]


def write(path, text="x\n"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class CheckTree(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="kesmaru_tree_")
        self.tree = os.path.join(self.scratch, "kesmaru")
        os.makedirs(os.path.join(self.tree, "debian"))
        shutil.copy2(os.path.join(SOURCE_DIR, "debian/check-tree"), os.path.join(self.tree, "debian"))
        shutil.copy2(os.path.join(SOURCE_DIR, ".gitignore"), self.tree)
        write(os.path.join(self.tree, "data/stage/00.dat"))
        write(os.path.join(self.tree, "app/main.cpp"))

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def commit_all(self):
        for args in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "tree"]):
            subprocess.run(GIT + args, cwd=self.tree, check=True, capture_output=True)

    def check(self):
        return subprocess.run([os.path.join(self.tree, "debian/check-tree")], cwd=self.scratch,
                              capture_output=True, text=True, timeout=60)

    def test_a_committed_tree_passes_and_so_do_ignored_build_folders(self):
        self.commit_all()
        for ignored in ("build/game/log.txt", "obj-x86_64-linux-gnu/Makefile", "debian/kesmaru/usr/games/kesmaru",
                        "debian/files", "debian/kesmaru.debhelper.log", "tools/__pycache__/x.pyc"):
            write(os.path.join(self.tree, ignored))
        done = self.check()
        self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_what_was_not_committed_is_refused_by_name(self):
        cases = [
            ("a changed file", lambda t: write(os.path.join(t, "app/main.cpp"), "changed\n"), "app/main.cpp",
             "uncommitted changes"),
            ("a new file", lambda t: write(os.path.join(t, "app/extra.cpp")), "app/extra.cpp", "uncommitted changes"),
            ("a deleted file", lambda t: os.remove(os.path.join(t, "data/stage/00.dat")), "data/stage/00.dat",
             "uncommitted changes"),
            ("a player's log in data/", lambda t: write(os.path.join(t, "data/log.txt")), "data/log.txt",
             "not part of the game"),
            ("a player's replay in data/", lambda t: write(os.path.join(t, "data/replay/00.rep")),
             "data/replay/00.rep", "not part of the game"),
        ]
        self.commit_all()
        for what, spoil, named, reason in cases:
            with self.subTest(what):
                subprocess.run(GIT + ["stash", "-q", "-u"], cwd=self.tree, capture_output=True)
                subprocess.run(GIT + ["clean", "-q", "-dfX"], cwd=self.tree, check=True, capture_output=True)
                self.assertEqual(self.check().returncode, 0, "the clean tree before " + what)
                spoil(self.tree)
                done = self.check()
                self.assertEqual(done.returncode, 1, what)
                self.assertIn(reason, done.stderr)
                self.assertIn(named, done.stderr)

    def test_outside_git_only_the_players_files_in_data_are_refused(self):
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in ("global.dat", "config.ini", "score_backup_before_ver1.10.dat", "replay/01.rep"):
            with self.subTest(name):
                write(os.path.join(self.tree, "data", name))
                done = self.check()
                self.assertEqual(done.returncode, 1, name)
                self.assertIn("player's files", done.stderr)
                self.assertIn("data/" + name.split("/")[0], done.stderr)
                target = os.path.join(self.tree, "data", name.split("/")[0])
                shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)


if __name__ == "__main__":
    unittest.main(verbosity=2)
