"""Noise and sweep drums. In scores a drum voice uses these names as
pitches: k (kick), s (snare), h (closed hat), o (open hat), t (taiko),
m (mid tom), c (clap), x (shaker), y (cymbal), w (wood block).
"""
import synth as s

_cache = {}


def render_drum(name):
    if name not in DRUMS:
        raise ValueError("unknown drum %r" % name)
    if name not in _cache:
        _cache[name] = s.fade_edges(DRUMS[name](), 0.0005, 0.01)
    return _cache[name]


def kick():
    n = int(0.35 * s.SR)
    body = s.sweep(150.0, 45.0, n, curve=9.0) * s.decay_env(n, 0.12, 0.001)
    click = s.highpass(s.noise(n, s.rng_for("kick")), 2000) \
        * s.decay_env(n, 0.004, 0.0005)
    return 0.9 * body + 0.25 * click


def snare():
    n = int(0.25 * s.SR)
    tone = s.sweep(240.0, 180.0, n) * s.decay_env(n, 0.05, 0.001)
    rattle = s.bandpass(s.noise(n, s.rng_for("snare")), 1500, 9000) \
        * s.decay_env(n, 0.07, 0.001)
    return 0.45 * tone + 0.6 * rattle


def hat():
    n = int(0.06 * s.SR)
    hiss = s.highpass(s.noise(n, s.rng_for("hat")), 7000)
    return 0.35 * hiss * s.decay_env(n, 0.015, 0.0005)


def open_hat():
    n = int(0.35 * s.SR)
    hiss = s.highpass(s.noise(n, s.rng_for("openhat")), 6000)
    return 0.3 * hiss * s.decay_env(n, 0.12, 0.001)


def taiko():
    n = int(0.7 * s.SR)
    body = s.sweep(110.0, 62.0, n, curve=6.0) * s.decay_env(n, 0.25, 0.002)
    skin = s.bandpass(s.noise(n, s.rng_for("taiko")), 80, 900) \
        * s.decay_env(n, 0.04, 0.001)
    return 0.9 * body + 0.5 * skin


def tom():
    n = int(0.4 * s.SR)
    body = s.sweep(200.0, 130.0, n, curve=5.0) * s.decay_env(n, 0.14, 0.001)
    return 0.7 * body


def clap():
    n = int(0.25 * s.SR)
    hiss = s.bandpass(s.noise(n, s.rng_for("clap")), 900, 5000)
    env = s.decay_env(n, 0.06, 0.001)
    for offset in (0.0, 0.011, 0.022):      # three quick hand slaps
        start = int(offset * s.SR)
        env[start:start + 200] += 0.6
    return 0.45 * hiss * env


def shaker():
    n = int(0.09 * s.SR)
    hiss = s.highpass(s.noise(n, s.rng_for("shaker")), 5000)
    return 0.25 * hiss * s.decay_env(n, 0.03, 0.012)


def cymbal():
    n = int(1.8 * s.SR)
    hiss = s.highpass(s.noise(n, s.rng_for("cymbal")), 4000)
    return 0.3 * hiss * s.decay_env(n, 0.6, 0.002)


def wood():
    n = int(0.12 * s.SR)
    return 0.5 * s.sine(1050.0, n) * s.decay_env(n, 0.02, 0.0005)


DRUMS = {
    "k": kick, "s": snare, "h": hat, "o": open_hat, "t": taiko, "m": tom,
    "c": clap, "x": shaker, "y": cymbal, "w": wood,
}
