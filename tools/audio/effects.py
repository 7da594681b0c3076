"""The game's sound effects, each built from the synthesiser's parts.

EFFECTS maps file name -> (builder, peak in dBFS). Effects heard many
times a second (shots, graze, pick-ups, tally ticks) are mastered quieter.
"""
import numpy as np

import synth as s


def n_of(sec):
    return int(sec * s.SR)


def swept_noise(n, f_start, f_end, width, rng, frame=1024):
    """Noise through a band that glides from f_start to f_end (STFT)."""
    hop = frame // 2
    src = s.noise(n + frame, rng)
    out = np.zeros(n + frame)
    window = np.hanning(frame)
    freqs = np.fft.rfftfreq(frame, 1.0 / s.SR)
    for start in range(0, n, hop):
        pos = start / max(1, n - 1)
        centre = f_start * (f_end / f_start) ** pos
        gain = np.exp(-0.5 * ((freqs - centre) / (width * centre)) ** 2)
        spectrum = np.fft.rfft(src[start:start + frame] * window) * gain
        out[start:start + frame] += np.fft.irfft(spectrum, frame) * window
    return out[:n] / 0.75


def echoes(x, delay_s, feedback, taps):
    d = n_of(delay_s)
    out = np.concatenate([x, np.zeros(d * taps)])
    for k in range(1, taps + 1):
        out[d * k:d * k + len(x)] += x * feedback ** k
    return out


def tone(freq, sec, decay, shape="sine", attack=0.002):
    n = n_of(sec)
    wave = s.sine(freq, n) if shape == "sine" else s.osc(shape, freq, n)
    return wave * s.decay_env(n, decay, attack)


def sequence(parts, gap_s):
    """Lays the parts out gap_s apart, letting each ring under the next."""
    d = n_of(gap_s)
    out = np.zeros(d * (len(parts) - 1) + max(len(p) for p in parts))
    for i, part in enumerate(parts):
        out[i * d:i * d + len(part)] += part
    return out


def mix(*parts):
    """Sums parts of different lengths, padding the shorter ones."""
    out = np.zeros(max(len(p) for p in parts))
    for part in parts:
        out[:len(part)] += part
    return out


def bell_note(freq, sec, decay, ratio=3.5, index=1.8):
    n = n_of(sec)
    return s.fm(freq, ratio, index, n, decay * 0.4) * s.decay_env(n, decay,
                                                                  0.001)


# ------------------------------------------------------------------ menus

def cursor8():
    return mix(tone(1318.5, 0.07, 0.018, "square") * 0.6,
               tone(2637.0, 0.05, 0.01))


def decide1():
    return sequence([bell_note(1046.5, 0.25, 0.08, 2.0, 1.0),
                     bell_note(1568.0, 0.35, 0.12, 2.0, 1.0)], 0.06)


def cancel2():
    return sequence([tone(784.0, 0.15, 0.04, "triangle"),
                     tone(523.3, 0.22, 0.06, "triangle")], 0.07)


def cursor2():
    return tone(1760.0, 0.05, 0.012, "triangle")


def decide4():
    chord = [bell_note(f, 1.0, 0.35, 2.0, 1.4) for f in (1046.5, 1318.5,
                                                          1568.0)]
    return sequence([chord[0] + chord[1] + chord[2],
                     bell_note(2093.0, 0.9, 0.3, 2.0, 1.0)], 0.05)


def decide10():
    n = n_of(1.2)
    ding = s.fm(1760.0, 1.4, 2.5, n, 0.15) * s.decay_env(n, 0.4, 0.001)
    ding += 0.5 * s.sine(3520.0, n) * s.decay_env(n, 0.2, 0.001)
    return ding


# ------------------------------------------------------------------ play

def switch02():
    n = n_of(0.035)
    tick = s.highpass(s.noise(n, s.rng_for("graze")), 5000)
    return (tick * 0.5 + s.sine(4200.0, n)) * s.decay_env(n, 0.006, 0.0003)


def click02():
    n = n_of(0.09)
    blip = s.sweep(1400.0, 2400.0, n, curve=-2.0)
    return blip * s.decay_env(n, 0.03, 0.001)


def power14():
    notes = [523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0, 2093.0]
    parts = [0.6 * tone(f, 0.5, 0.15, "square") + 0.6 * bell_note(f, 0.5, 0.2)
             for f in notes]
    return sequence(parts, 0.06)


def tama():
    n = n_of(0.07)
    pew = s.sweep(1100.0, 380.0, n, curve=3.0)
    puff = s.lowpass(s.noise(n, s.rng_for("tama")), 3000)
    return (0.8 * pew + 0.3 * puff) * s.decay_env(n, 0.02, 0.001)


def fin():
    n = n_of(0.5)
    t = s.seconds(n)
    glide = 600.0 + 1400.0 * (1 - np.exp(-t / 0.06))
    ring = np.sin(2 * np.pi * np.cumsum(glide) / s.SR
                  + 1.5 * np.sin(2 * np.pi * 2.01 * np.cumsum(glide) / s.SR))
    return ring * s.decay_env(n, 0.12, 0.002)


def freeze02():
    rng = s.rng_for("freeze")
    n = n_of(1.4)
    out = np.zeros(n)
    for k in range(14):             # a shower of glassy partials
        start = n_of(rng.uniform(0.0, 0.5))
        f = rng.uniform(2000.0, 6000.0)
        ping = bell_note(f, (n - start) / s.SR, 0.3, 1.41, 0.8)
        out[start:start + len(ping)] += ping * rng.uniform(0.3, 0.7)
    hiss = swept_noise(n, 8000.0, 2500.0, 0.15, rng) * s.decay_env(n, 0.35)
    shimmer = 1.0 + 0.3 * np.sin(2 * np.pi * 11.0 * s.seconds(n))
    return (out * 0.4 + 0.5 * hiss) * shimmer


def swing37_b():
    n = n_of(0.35)
    swish = swept_noise(n, 500.0, 4000.0, 0.3, s.rng_for("swing"))
    env = np.sin(np.pi * np.linspace(0.0, 1.0, n)) ** 2
    return swish * env


def chari14_a():
    n = n_of(0.6)
    metal = sum(s.sine(f, n) * s.decay_env(n, d, 0.0005) * a
                for f, d, a in ((2350.0, 0.25, 0.6), (3721.0, 0.18, 0.4),
                                (5290.0, 0.1, 0.3), (1573.0, 0.3, 0.3)))
    scrape = swept_noise(n, 3000.0, 7000.0, 0.2, s.rng_for("chari")) \
        * s.decay_env(n, 0.06)
    return metal + 0.6 * scrape


def bom28_a():
    n = n_of(1.1)
    rng = s.rng_for("bomb")
    rumble = s.lowpass(s.noise(n, rng), 900.0) * s.decay_env(n, 0.28, 0.002)
    crack = s.bandpass(s.noise(n, rng), 1200.0, 5000.0) \
        * s.decay_env(n, 0.03, 0.0005)
    thump = s.sweep(120.0, 35.0, n, curve=5.0) * s.decay_env(n, 0.2, 0.001)
    return 1.5 * rumble + 0.15 * crack + 0.9 * thump


def kurai():
    n = n_of(0.6)
    t = s.seconds(n)
    glide = 90.0 + 500.0 * np.exp(-t / 0.12)
    buzz = np.sign(np.sin(2 * np.pi * np.cumsum(glide) / s.SR)) * 0.5
    buzz = s.lowpass(buzz, 3000.0)
    crunch = s.lowpass(s.noise(n, s.rng_for("kurai")), 2500.0)
    return (buzz + 0.5 * crunch) * s.decay_env(n, 0.18, 0.001)


def laser01():
    n = n_of(2.0)
    t = s.seconds(n)
    glide = 60.0 + 1800.0 * np.exp(-t / 0.35)
    phase = 2 * np.pi * np.cumsum(glide) / s.SR
    beam = np.sin(phase + 2.5 * np.exp(-t / 0.6) * np.sin(phase * 1.5))
    rng = s.rng_for("laser")
    roar = s.lowpass(s.noise(n, rng), 1200.0) * s.decay_env(n, 0.5, 0.002)
    out = (beam + 0.6 * roar) * s.decay_env(n, 0.6, 0.002)
    return echoes(out, 0.18, 0.35, 3)


def clear():
    arp = [1046.5, 1318.5, 1568.0, 2093.0]
    chime = sequence([bell_note(f, 1.6, 0.5, 2.0, 1.5) for f in arp], 0.09)
    chord = sum(tone(f, 1.8, 0.6, "triangle") for f in (523.3, 659.3, 784.0))
    out = np.zeros(max(len(chime), len(chord) + n_of(0.36)))
    out[:len(chime)] += chime
    out[n_of(0.36):n_of(0.36) + len(chord)] += 0.35 * chord
    return out


def gamestart():
    notes = [784.0, 1046.5, 1318.5, 1568.0]
    return sequence([bell_note(f, 0.8, 0.25, 2.0, 1.2) for f in notes], 0.08)


def shakiecho():
    n = n_of(0.6)
    swish = swept_noise(n, 250.0, 3500.0, 0.25, s.rng_for("barrier"))
    env = np.sin(np.pi * np.linspace(0.0, 1.0, n)) ** 1.5
    tone_up = s.sweep(300.0, 1800.0, n, curve=-3.0) * env * 0.3
    return echoes(swish * env + tone_up, 0.14, 0.5, 6)


def mecha11_a():
    n = n_of(0.45)
    rng = s.rng_for("mecha")
    clank = sum(s.sine(f, n) * s.decay_env(n, 0.05, 0.0005)
                for f in (820.0, 1377.0, 2210.0))
    thump = s.sweep(200.0, 70.0, n) * s.decay_env(n, 0.08, 0.001)
    tick = s.highpass(s.noise(n, rng), 3000.0) * s.decay_env(n, 0.01, 0.0005)
    first = 0.5 * clank + thump + 0.5 * tick
    return sequence([first * 0.7, first], 0.11)


def eco00_r():
    n = n_of(0.5)
    rise = s.sweep(400.0, 1600.0, n, curve=-2.5)
    swish = swept_noise(n, 800.0, 5000.0, 0.3, s.rng_for("eco"))
    env = np.sin(np.pi * np.linspace(0.0, 1.0, n)) ** 2
    return echoes((0.5 * rise + swish) * env, 0.12, 0.45, 5)


EFFECTS = {
    "eco00_r.wav": (eco00_r, -4.0),
    "cursor8.wav": (cursor8, -6.0),
    "decide1.wav": (decide1, -4.0),
    "cancel2.wav": (cancel2, -5.0),
    "switch02.wav": (switch02, -12.0),
    "click02.wav": (click02, -10.0),
    "power14.wav": (power14, -4.0),
    "tama.wav": (tama, -13.0),
    "fin.wav": (fin, -7.0),
    "freeze02.wav": (freeze02, -4.0),
    "swing37_b.wav": (swing37_b, -5.0),
    "chari14_a.wav": (chari14_a, -5.0),
    "bom28_a.wav": (bom28_a, -3.0),
    "kurai.wav": (kurai, -4.0),
    "clear.wav": (clear, -3.0),
    "laser01.wav": (laser01, -3.0),
    "gamestart.wav": (gamestart, -4.0),
    "cursor2.wav": (cursor2, -9.0),
    "decide4.wav": (decide4, -4.0),
    "shakiecho.wav": (shakiecho, -4.0),
    "mecha11_a.wav": (mecha11_a, -5.0),
    "decide10.wav": (decide10, -4.0),
}


def build(name):
    """Finished effect: faded at both ends and normalised to its peak."""
    maker, peak_db = EFFECTS[name]
    x = s.fade_edges(maker(), 0.002, 0.015)
    return x * (10 ** (peak_db / 20.0) / np.max(np.abs(x)))
