"""The instruments the scores can name.

Each instrument turns (midi pitch, held seconds) into a mono note at unit
velocity; the sequencer scales by velocity and voice volume. Notes are
cached because melodies repeat the same pitch and length many times.
"""
import numpy as np

import synth as s

_cache = {}


def render_note(instrument, midi, held):
    key = (instrument, midi, round(held, 4))
    if key not in _cache:
        if instrument not in INSTRUMENTS:
            raise ValueError("unknown instrument %r" % instrument)
        note = INSTRUMENTS[instrument](midi, held)
        _cache[key] = s.fade_edges(note, 0.001, 0.02)
    return _cache[key]


def bell(midi, held):
    """FM bell: inharmonic partial, long ring, brighter at the strike."""
    f = s.hz(midi)
    n = int((held + 1.6) * s.SR)
    tone = s.fm(f, 3.5, 2.2, n, 0.35) * s.decay_env(n, 0.9)
    tone += 0.25 * s.sine(f * 2.0, n) * s.decay_env(n, 0.35)
    return 0.6 * tone


def celesta(midi, held):
    """Small glassy bell for quick figures."""
    f = s.hz(midi)
    n = int((held + 0.8) * s.SR)
    tone = s.fm(f, 4.0, 1.2, n, 0.12) * s.decay_env(n, 0.45, 0.001)
    return 0.55 * tone


def koto(midi, held):
    """Plucked string with a bright attack, a little like a zither."""
    f = s.hz(midi)
    n = int((max(held, 0.3) + 1.2) * s.SR)
    string = s.pluck(f, n, s.rng_for("koto", midi), damping=0.997,
                     brightness=0.85)
    return 0.8 * string * s.decay_env(n, 1.2, 0.0005)


def harp(midi, held):
    """Rounder, softer pluck."""
    f = s.hz(midi)
    n = int((max(held, 0.3) + 1.0) * s.SR)
    string = s.pluck(f, n, s.rng_for("harp", midi), damping=0.995,
                     brightness=0.3)
    return 0.9 * string


def flute(midi, held):
    """Breathy wooden flute: mellow tone, breath noise, delayed vibrato."""
    f = s.hz(midi)
    env = s.adsr(held, 0.06, 0.2, 0.8, 0.18)
    n = len(env)
    tone = s.osc("soft", f, n, vibrato_hz=5.2, vibrato_depth=0.18,
                 vibrato_delay=0.3, brightness=0.25)
    breath = s.bandpass(s.noise(n, s.rng_for("flute", midi)), f * 0.8, f * 3)
    chiff = s.decay_env(n, 0.03)
    return 0.55 * env * (tone + 0.12 * breath) + 0.1 * chiff * breath


def lead(midi, held):
    """Bright synth lead for the tense tracks."""
    f = s.hz(midi)
    env = s.adsr(held, 0.01, 0.25, 0.7, 0.12)
    n = len(env)
    a = s.osc("saw", f, n, 5.5, 0.15, 0.35, brightness=0.35)
    b = s.osc("square", f * 1.004, n, 5.5, 0.15, 0.35, brightness=0.3,
              phase0=0.3)
    return 0.32 * env * (a + 0.7 * b)


def square_lead(midi, held):
    """Hollow chip-like square, used for quick counter-lines."""
    f = s.hz(midi)
    env = s.adsr(held, 0.005, 0.1, 0.6, 0.06)
    return 0.3 * env * s.osc("square", f, len(env), brightness=0.25)


def strings(midi, held):
    """Slow bowed ensemble: three detuned saws, soft attack."""
    f = s.hz(midi)
    env = s.adsr(held, 0.25, 0.3, 0.85, 0.5)
    n = len(env)
    tone = sum(s.osc("saw", f * d, n, 4.8, 0.08, 0.4, brightness=0.18,
                     phase0=p)
               for d, p in ((0.997, 0.0), (1.0, 0.37), (1.003, 0.71)))
    return 0.22 * env * tone


def pad(midi, held):
    """Warm sustained pad (triangle plus soft saw)."""
    f = s.hz(midi)
    env = s.adsr(held, 0.4, 0.5, 0.9, 0.8)
    n = len(env)
    tone = s.osc("triangle", f, n) + 0.3 * s.osc("saw", f * 1.002, n,
                                                   brightness=0.12, phase0=0.5)
    return 0.3 * env * tone


def organ(midi, held):
    """Shrine-organ like drawbar sound (for the final tracks)."""
    f = s.hz(midi)
    env = s.adsr(held, 0.02, 0.1, 0.9, 0.15)
    n = len(env)
    tone = (s.sine(f, n) + 0.5 * s.sine(2 * f, n) + 0.3 * s.sine(3 * f, n)
            + 0.15 * s.sine(4 * f, n))
    return 0.3 * env * tone


def bass(midi, held):
    """Round electric-ish bass: triangle body plus a plucked edge."""
    f = s.hz(midi)
    env = s.adsr(held, 0.005, 0.3, 0.7, 0.08)
    n = len(env)
    body = s.osc("triangle", f, n) + 0.35 * s.osc("saw", f, n,
                                                    brightness=0.08)
    return 0.55 * env * body


def synth_bass(midi, held):
    """Driving saw bass for fast stages."""
    f = s.hz(midi)
    env = s.adsr(held, 0.003, 0.15, 0.6, 0.05)
    n = len(env)
    return 0.4 * env * (s.osc("saw", f, n, brightness=0.12)
                        + 0.6 * s.sine(f, n))


def marimba(midi, held):
    """Wooden bar: fundamental plus a quickly fading fourth partial."""
    f = s.hz(midi)
    n = int((held * 0.5 + 0.6) * s.SR)
    tone = s.sine(f, n) * s.decay_env(n, 0.35, 0.001)
    tone += 0.35 * s.sine(f * 4.0, n) * s.decay_env(n, 0.05, 0.001)
    return 0.6 * tone


def brass(midi, held):
    """Soft brass swell for fanfares."""
    f = s.hz(midi)
    env = s.adsr(held, 0.05, 0.2, 0.8, 0.15)
    n = len(env)
    bright = np.clip(env * 1.2, 0.0, 1.0)
    tone = s.osc("saw", f, n, 5.0, 0.1, 0.3, brightness=0.2)
    return 0.35 * env * tone * (0.6 + 0.4 * bright)


INSTRUMENTS = {
    "bell": bell, "celesta": celesta, "koto": koto, "harp": harp,
    "flute": flute, "lead": lead, "square": square_lead,
    "strings": strings, "pad": pad, "organ": organ, "bass": bass,
    "synthbass": synth_bass, "marimba": marimba, "brass": brass,
}
