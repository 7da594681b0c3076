#!/usr/bin/env python3
"""Tests for the audio checker: each fault it must catch, on small fixtures.

Run: python3 tools/audio/test_check_audio.py
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pyenv_fix import ensure_numpy  # noqa: E402

ensure_numpy()

import numpy as np  # noqa: E402

import catalog  # noqa: E402
import check_audio  # noqa: E402

RATE = catalog.SAMPLE_RATE


def pcm(x):
    return np.round(np.clip(x, -1, 1) * 32767).astype(np.int16)


def looping_sine(seconds, freq=441.0, amp=0.5):
    """Stereo sine whose length is a whole number of periods."""
    n = int(seconds * RATE)
    n -= n % int(RATE / freq)
    wave_ = amp * np.sin(2 * np.pi * freq * np.arange(n) / RATE)
    return pcm(np.stack([wave_, wave_], axis=1))


def write_wav(path, samples, rate=RATE):
    samples = samples if samples.ndim == 2 else samples[:, None]
    with wave.open(path, "wb") as f:
        f.setnchannels(samples.shape[1])
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(samples.astype("<i2").tobytes())


def blip(seconds=0.2, amp=0.5):
    n = int(seconds * RATE)
    env = np.sin(np.pi * np.arange(n) / n)
    return pcm(amp * env * np.sin(2 * np.pi * 880 * np.arange(n) / RATE))


class LoopJoinTest(unittest.TestCase):
    def test_seamless_loop_passes(self):
        self.assertEqual(check_audio.loop_problems(looping_sine(91.0), 0), [])

    def test_seamless_loop_after_intro_passes(self):
        body = looping_sine(91.0)
        intro = body[-4410:]         # ends where the body's end ends
        track = np.concatenate([intro, body])
        self.assertEqual(check_audio.loop_problems(track, len(intro)), [])

    def test_faults(self):
        good = looping_sine(91.0)
        cases = [
            # (what, track, loop start, expected words in the message)
            ("cut mid-cycle", good[:-37], 0, "click at the loop join"),
            ("loop start inside a phase jump", good, 37,
             "click at the loop join"),
            ("not longer than loop start", good[:1000], 1000,
             "not longer than its loop start"),
            ("loop start past the end", good[:1000], 5000,
             "not longer than its loop start"),
            ("body too short", looping_sine(30.0), 0, "loop body only"),
        ]
        for what, track, start, words in cases:
            with self.subTest(what):
                problems = check_audio.loop_problems(track, start)
                self.assertTrue(any(words in p for p in problems), problems)

    def test_click_hidden_in_quiet_music_is_found(self):
        track = looping_sine(91.0, amp=0.05)
        track[-1] = pcm(np.array([0.3]))[0]     # one stray sample at the end
        problems = check_audio.loop_problems(track, 0)
        self.assertTrue(any("click" in p for p in problems), problems)


class LevelTest(unittest.TestCase):
    def test_levels(self):
        loud = blip(amp=0.5)
        clipped = loud.copy()
        clipped[100:110] = 32767
        cases = [
            ("normal", loud, []),
            ("silent", np.zeros(4410, np.int16), ["silent"]),
            ("near silent", blip(amp=0.002), ["silent"]),
            ("clipping", clipped, ["clips"]),
            ("negative clipping", -clipped, ["clips"]),
        ]
        for what, samples, expected in cases:
            with self.subTest(what):
                problems = check_audio.level_problems(samples[:, None])
                self.assertEqual(len(problems), len(expected), problems)
                for words, problem in zip(expected, problems):
                    self.assertIn(words, problem)

    def test_abrupt_edges(self):
        smooth = blip()
        starts_hard = smooth.copy()
        starts_hard[0] = 12000
        ends_hard = smooth.copy()
        ends_hard[-1] = -12000
        self.assertEqual(check_audio.edge_problems(smooth[:, None]), [])
        self.assertIn("starts abruptly",
                      check_audio.edge_problems(starts_hard[:, None])[0])
        self.assertIn("ends abruptly",
                      check_audio.edge_problems(ends_hard[:, None])[0])


class DataDirTest(unittest.TestCase):
    """check_all over a whole folder: files missing, wrong format."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.dir, "wav"))
        os.makedirs(os.path.join(self.dir, "ogg"))
        for name in catalog.EFFECTS:
            write_wav(os.path.join(self.dir, "wav", name), blip())

    def tearDown(self):
        shutil.rmtree(self.dir)

    def report_for(self, name):
        return [line for line in check_audio.check_all(self.dir)
                if line.startswith(name)]

    def test_good_effects_pass_and_missing_tracks_are_named(self):
        report = check_audio.check_all(self.dir)
        self.assertEqual([r for r in report if r.startswith("wav/")], [])
        missing = [r for r in report if r.endswith("missing")]
        self.assertEqual(len(missing), len(catalog.TRACKS))

    def test_missing_effect(self):
        os.remove(os.path.join(self.dir, "wav", "tama.wav"))
        self.assertEqual(self.report_for("wav/tama.wav"),
                         ["wav/tama.wav: missing"])

    def test_wrong_rate(self):
        write_wav(os.path.join(self.dir, "wav", "fin.wav"), blip(), 22050)
        self.assertIn("rate 22050 Hz",
                      " ".join(self.report_for("wav/fin.wav")))

    def test_mono_track_and_loop_start(self):
        """Track 3 as a short mono Ogg: wrong channels, too short."""
        number, title, loop_start, _ = catalog.TRACKS[3]
        wav_path = os.path.join(self.dir, "t.wav")
        write_wav(wav_path, blip(seconds=2.0))
        subprocess.run(["oggenc", "-Q", "-o",
                        os.path.join(self.dir, "ogg", title + ".ogg"),
                        wav_path], check=True)
        report = " ".join(self.report_for("ogg/" + title))
        self.assertIn("1 channels, expected 2", report)
        self.assertIn("not longer than its loop start %d" % loop_start,
                      report)


if __name__ == "__main__":
    unittest.main()
