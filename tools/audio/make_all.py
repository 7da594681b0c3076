#!/usr/bin/env python3
"""Rebuilds every sound effect (data/wav) and music track (data/ogg).

Usage: python3 tools/audio/make_all.py [--only-effects] [--tracks 0,3,...]
Run from anywhere; paths are taken relative to the repository.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pyenv_fix import ensure_numpy  # noqa: E402

ensure_numpy()

import audio_io  # noqa: E402
import catalog  # noqa: E402
import effects  # noqa: E402
import render  # noqa: E402
import score  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))


def make_effects():
    out_dir = os.path.join(DATA, "wav")
    os.makedirs(out_dir, exist_ok=True)
    for name in catalog.EFFECTS:
        audio_io.write_wav(os.path.join(out_dir, name), effects.build(name))
        print("wav/%s" % name)


def make_track(number, title, loop_start, score_file):
    parsed = score.read_score(os.path.join(HERE, "scores", score_file))
    if parsed.title != title:
        sys.exit("%s: title %r, expected %r" % (score_file, parsed.title,
                                                title))
    track, rendered_loop = render.render_track(parsed)
    if rendered_loop != loop_start:
        sys.exit("%s: loop starts at %d, the game needs %d"
                 % (score_file, rendered_loop, loop_start))
    body_s = (len(track) - loop_start) / catalog.SAMPLE_RATE
    if body_s < catalog.MIN_LOOP_BODY_S:
        sys.exit("%s: loop body only %.1f s" % (score_file, body_s))
    out_dir = os.path.join(DATA, "ogg")
    os.makedirs(out_dir, exist_ok=True)
    audio_io.write_ogg(os.path.join(out_dir, title + ".ogg"), track, title)
    print("ogg/%s.ogg  %d samples (%.1f s), loop start %d, body %.1f s"
          % (title, len(track), len(track) / catalog.SAMPLE_RATE,
             loop_start, body_s))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only-effects", action="store_true")
    parser.add_argument("--tracks", help="comma-separated track numbers")
    args = parser.parse_args()
    if not args.tracks:
        make_effects()
    if args.only_effects:
        return
    wanted = None
    if args.tracks:
        wanted = {int(t) for t in args.tracks.split(",")}
    for number, title, loop_start, score_file in catalog.TRACKS:
        if wanted is None or number in wanted:
            make_track(number, title, loop_start, score_file)


if __name__ == "__main__":
    main()
