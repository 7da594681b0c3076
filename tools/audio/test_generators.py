#!/usr/bin/env python3
"""Tests for the score reader and the sequencer: score errors are caught
with a clear place, chords expand by style, loops render without a click and
intros come out at exactly the asked length.

Run: python3 tools/audio/test_generators.py
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pyenv_fix import ensure_numpy  # noqa: E402

ensure_numpy()

import numpy as np  # noqa: E402

import check_audio  # noqa: E402
import drums  # noqa: E402
import instruments  # noqa: E402
import render  # noqa: E402
import score  # noqa: E402

HEADER = """title test
tempo 120
meter 4
reverb 0.5 1
voice mel flute vol=0.6 echo=0.2
voice low bass vol=0.5 style=bass
voice kit drums vol=0.5
voice org organ vol=0.5 legato=1.3
"""

GOOD_BODY = """pattern m
  | C5q E5q G5h | [C5 E5 G5]w |
pattern h
  | (C)w | (Am7)w |
pattern d
  | kq hq sq he he | kq hq sq hq |
pattern held
  | rh [A4 C5]h | [G4 D5]w |
section a
  mel: m
  low: h
  kit: d
  org: held
body a
"""


def read(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False,
                                     encoding="utf-8") as f:
        f.write(text)
        path = f.name
    try:
        return score.read_score(path)
    finally:
        os.remove(path)


class ScoreReadTest(unittest.TestCase):
    def test_good_score(self):
        parsed = read(HEADER + GOOD_BODY)
        self.assertEqual(parsed.pattern_beats["m"], 8.0)
        beat, beats, pitches, vel = parsed.patterns["m"][3]
        self.assertEqual((beat, beats, pitches), (4.0, 4.0, [72, 76, 79]))
        self.assertEqual(parsed.body, ["a"])

    def test_errors_name_the_fault(self):
        cases = [
            ("bar too long", "pattern m\n  | C5q E5q G5h C5q |\n",
             "bar 1 holds 5.000 beats"),
            ("pattern ends mid bar", "pattern m\n  | C5q E5q G5h | C5q\n",
             "ends inside a bar"),
            ("bad token", "pattern m\n  | C5q E5x G5h |\n", "cannot read"),
            ("bad chord", "pattern m\n  | (Cmaj13)w |\n", "bad chord"),
            ("unknown pattern", GOOD_BODY.replace("mel: m", "mel: zz"),
             "unknown pattern 'zz'"),
            ("unknown voice", GOOD_BODY.replace("mel: m", "sax: m"),
             "unknown voice 'sax'"),
            ("unknown section", GOOD_BODY.replace("body a", "body a b"),
             "unknown section 'b'"),
            ("no body", GOOD_BODY.replace("body a\n", ""), "needs a title"),
            ("intro length without intro", "intro_samples 1000\n" + GOOD_BODY,
             "intro_samples without an intro"),
        ]
        for what, body, words in cases:
            with self.subTest(what):
                with self.assertRaises(score.ScoreError) as caught:
                    read(HEADER + body)
                self.assertIn(words, str(caught.exception))

    def test_sharp_is_not_a_comment(self):
        parsed = read(HEADER + GOOD_BODY.replace("C5q E5q", "C#5q E5q")
                      + "# a real comment\n")
        self.assertEqual(parsed.patterns["m"][0][2], [73])


class ChordStyleTest(unittest.TestCase):
    def notes(self, style, chord="Am7", beats=2.0, step="e"):
        voice = score.Voice("v", "harp", {"style": style, "step": step})
        return render.chord_notes(voice, 0.0, beats,
                                  score.parse_chord(chord, "test"), 1.0, 0)

    def test_styles(self):
        self.assertEqual(self.notes("bass"), [(0.0, 2.0, [45], 1.0)])
        self.assertEqual(self.notes("bass", "C/E")[0][2], [40])
        block = self.notes("block")[0][2]
        self.assertEqual(sorted(p % 12 for p in block), [0, 4, 7, 9])
        self.assertTrue(all(55 <= p < 67 for p in block))
        arp = self.notes("arp", beats=2.0, step="e")
        self.assertEqual(len(arp), 4)
        self.assertEqual([n[0] for n in arp], [0.0, 0.5, 1.0, 1.5])
        octaves = self.notes("bassoct", beats=1.0)
        self.assertEqual([n[2][0] for n in octaves], [45, 57])

    def test_transposed_chord(self):
        voice = score.Voice("v", "bass", {"style": "bass"})
        notes = render.chord_notes(voice, 0.0, 4.0,
                                   score.parse_chord("C", "t"), 1.0, 2)
        self.assertEqual(notes[0][2], [38])     # C up a tone is D


# Without drums: a drum hit on the downbeat would (rightly) mask a click.
TONAL_BODY = GOOD_BODY.replace("  kit: d\n", "")


class RenderTest(unittest.TestCase):
    """The organ's last chord is held past the end of the body and of the
    intro (legato 1.3), so a tail that is cut shows up as a click."""
    def setUp(self):
        instruments._cache.clear()
        drums._cache.clear()

    def test_loop_without_intro_wraps_smoothly(self):
        parsed = read(HEADER + TONAL_BODY)
        track, loop_start = render.render_track(parsed)
        self.assertEqual(loop_start, 0)
        self.assertEqual(len(track), int(round(8 * 44100 * 0.5)))
        self.assert_smooth_join(track, 0)

    def test_intro_has_exact_length_and_joins_smoothly(self):
        """The intro ends on another held chord than the body does."""
        text = HEADER.replace("tempo 120", "tempo 118") \
            + "intro_samples 180000\n" + TONAL_BODY.replace(
                "body a", "pattern held2\n  | rh [E4 B4]h | [F4 A4]w |\n"
                "section i\n  mel: m\n  org: held2\nintro i\nbody a")
        track, loop_start = render.render_track(read(text))
        self.assertEqual(loop_start, 180000)
        self.assertGreater(len(track), loop_start)
        self.assert_smooth_join(track, loop_start)
        # rotate so the intro's last sample wraps onto the body's first
        entering = np.concatenate([track[loop_start:], track[:loop_start]])
        self.assert_smooth_join(entering, 0)

    def test_intro_that_cannot_fit_the_tempo_is_refused(self):
        text = HEADER + "intro_samples 44100\n" + TONAL_BODY.replace(
            "body a", "section i\n  mel: m\nintro i\nbody a")
        with self.assertRaises(ValueError):
            render.render_track(read(text))

    def test_peak_and_determinism(self):
        parsed = read(HEADER + TONAL_BODY)
        first, _ = render.render_track(parsed)
        instruments._cache.clear()
        drums._cache.clear()
        second, _ = render.render_track(parsed)
        self.assertTrue(np.array_equal(first, second))
        self.assertAlmostEqual(np.max(np.abs(first)), render.PEAK)

    def assert_smooth_join(self, track, loop_start):
        """Short test tracks are flagged as short; only clicks matter."""
        pcm = np.round(track * 32767).astype(np.int16)
        clicks = [p for p in check_audio.loop_problems(pcm, loop_start)
                  if "click" in p]
        self.assertEqual(clicks, [])

if __name__ == "__main__":
    unittest.main()
