#!/usr/bin/env python3
"""Checks the game's sound effects and music.

Usage: python3 tools/audio/check_audio.py DATA_DIR

Decodes every effect (DATA_DIR/wav) and track (DATA_DIR/ogg) and exits
non-zero, listing every problem, if a file is missing, has the wrong rate or
channel count, is silent, clips, clicks at the start or end (effects), is
not longer than its loop start, has a loop body under the minimum, or jumps
at the loop join (last sample -> loop start sample).
"""
import os
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pyenv_fix import ensure_numpy  # noqa: E402

ensure_numpy()

import numpy as np  # noqa: E402

import catalog  # noqa: E402

FULL_SCALE = 32767
SILENT_PEAK = 0.01          # below -40 dBFS peak: nothing audible
EDGE_LIMIT = 0.02           # effect first/last sample, fraction of full scale
JOIN_WINDOW = 256           # samples on each side used as "normal" steps
JOIN_PERCENTILE = 98        # "normal" = this percentile of the step sizes,
JOIN_FACTOR = 3.0           # so one stray transient does not hide a click;
JOIN_FLOOR = 0.002          # a join step above factor x normal + floor clicks


def read_wav(path):
    """(sample rate, int16 array shaped frames x channels) or raises."""
    with wave.open(path, "rb") as f:
        if f.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        rate, channels = f.getframerate(), f.getnchannels()
        data = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2")
    return rate, data.reshape(-1, channels)


def decode_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "decoded.wav")
        result = subprocess.run(["oggdec", "-Q", "-o", out, path],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise ValueError("oggdec failed: " + result.stderr.strip())
        return read_wav(out)


def level_problems(samples):
    problems = []
    peak = np.max(np.abs(samples.astype(np.int32))) / FULL_SCALE
    if peak < SILENT_PEAK:
        problems.append("silent (peak %.4f of full scale)" % peak)
    clipped = int(np.sum((samples >= FULL_SCALE) | (samples <= -FULL_SCALE)))
    if clipped:
        problems.append("clips: %d samples at full scale" % clipped)
    return problems


def edge_problems(samples):
    x = samples.astype(np.float64) / FULL_SCALE
    problems = []
    if np.max(np.abs(x[0])) > EDGE_LIMIT:
        problems.append("starts abruptly (first sample %.3f)"
                        % np.max(np.abs(x[0])))
    if np.max(np.abs(x[-1])) > EDGE_LIMIT:
        problems.append("ends abruptly (last sample %.3f)"
                        % np.max(np.abs(x[-1])))
    return problems


def join_step(samples, loop_start):
    """(step across the join, largest normal step nearby), worst channel."""
    x = samples.astype(np.float64) / FULL_SCALE
    before = x[-JOIN_WINDOW:]
    after = x[loop_start:loop_start + JOIN_WINDOW]
    step = np.abs(x[loop_start] - x[-1])
    steps = np.abs(np.concatenate([np.diff(before, axis=0),
                                   np.diff(after, axis=0)]))
    normal = np.percentile(steps, JOIN_PERCENTILE, axis=0)
    worst = int(np.argmax(step - JOIN_FACTOR * normal))
    return step[worst], normal[worst]


def loop_problems(samples, loop_start):
    frames = len(samples)
    if frames <= loop_start:
        return ["only %d samples, not longer than its loop start %d"
                % (frames, loop_start)]
    problems = []
    body_s = (frames - loop_start) / catalog.SAMPLE_RATE
    if body_s < catalog.MIN_LOOP_BODY_S:
        problems.append("loop body only %.1f s (at least %.0f s wanted)"
                        % (body_s, catalog.MIN_LOOP_BODY_S))
    step, normal = join_step(samples, loop_start)
    if step > JOIN_FACTOR * normal + JOIN_FLOOR:
        problems.append("click at the loop join: step %.4f from the last "
                        "sample to sample %d, normal steps there up to %.4f"
                        % (step, loop_start, normal))
    return problems


def check_file(path, decode, channel_counts):
    """Common checks; returns (problems, samples or None)."""
    if not os.path.isfile(path):
        return ["missing"], None
    try:
        rate, samples = decode(path)
    except (ValueError, wave.Error, EOFError) as err:
        return ["unreadable: %s" % err], None
    problems = []
    if rate != catalog.SAMPLE_RATE:
        problems.append("rate %d Hz, expected %d" % (rate,
                                                     catalog.SAMPLE_RATE))
    if samples.shape[1] not in channel_counts:
        problems.append("%d channels, expected %s" % (
            samples.shape[1], " or ".join(map(str, channel_counts))))
    if len(samples) == 0:
        return problems + ["no samples"], None
    return problems + level_problems(samples), samples


def check_all(data_dir):
    """List of 'file: problem' lines; empty when everything is fine."""
    report = []
    for name in catalog.EFFECTS:
        path = os.path.join(data_dir, "wav", name)
        problems, samples = check_file(path, read_wav, (1, 2))
        if samples is not None:
            problems += edge_problems(samples)
        report += ["wav/%s: %s" % (name, p) for p in problems]
    for number, title, loop_start, _ in catalog.TRACKS:
        path = os.path.join(data_dir, "ogg", title + ".ogg")
        problems, samples = check_file(path, decode_ogg, (2,))
        if samples is not None:
            problems += loop_problems(samples, loop_start)
        report += ["ogg/%s.ogg (track %d): %s" % (title, number, p)
                   for p in problems]
    return report


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_audio.py DATA_DIR")
    report = check_all(sys.argv[1])
    for line in report:
        print(line, file=sys.stderr)
    if report:
        sys.exit("%d audio problem(s) found" % len(report))
    print("audio ok: %d effects, %d tracks" % (len(catalog.EFFECTS),
                                               len(catalog.TRACKS)))


if __name__ == "__main__":
    main()
