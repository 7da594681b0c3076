"""A small numpy synthesiser: oscillators, envelopes, FM bells, plucked
strings, noise drums, reverb and mixing helpers.

Every voice function returns a mono float64 array at SR, roughly in -1..1.
Randomness always comes from a generator seeded by the caller, so the same
call gives the same samples.
"""
import numpy as np

SR = 44100
TABLE_SIZE = 4096


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def seconds(n):
    return np.arange(n) / SR


def rng_for(*keys):
    """Deterministic generator from any hashable description (no hash())."""
    text = "|".join(str(k) for k in keys)
    seed = 0
    for ch in text.encode("utf-8"):
        seed = (seed * 131 + ch) % (2 ** 61 - 1)
    return np.random.default_rng(seed)


# ---------------------------------------------------------------- envelopes

def adsr(gate_s, attack, decay, sustain, release):
    """Attack/decay/sustain while the gate is held, then release."""
    gate_n = max(1, int(gate_s * SR))
    a_n = max(1, int(attack * SR))
    d_n = max(1, int(decay * SR))
    r_n = max(1, int(release * SR))
    env = np.full(gate_n, sustain, dtype=float)
    ramp = np.linspace(0.0, 1.0, a_n, endpoint=False)
    fall = 1.0 - (1.0 - sustain) * (1.0 - np.exp(-5.0 * np.arange(d_n) / d_n))
    head = np.concatenate([ramp, fall])[:gate_n]
    env[:len(head)] = head
    level = env[-1]
    tail = level * np.exp(-6.0 * np.arange(r_n) / r_n)
    return np.concatenate([env, tail])


def decay_env(n, time_const, attack=0.002):
    """Percussive envelope: short linear attack, exponential decay."""
    t = seconds(n)
    env = np.exp(-t / time_const)
    a_n = min(n, max(1, int(attack * SR)))
    env[:a_n] *= np.linspace(0.0, 1.0, a_n)
    return env


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short linear fades so a sound never starts or stops with a click."""
    x = x.copy()
    i_n = min(len(x), max(1, int(fade_in * SR)))
    o_n = min(len(x), max(1, int(fade_out * SR)))
    x[:i_n] *= np.linspace(0.0, 1.0, i_n)
    x[-o_n:] *= np.linspace(1.0, 0.0, o_n)
    return x


# -------------------------------------------------------------- oscillators

_tables = {}


def _table(shape, harmonics):
    key = (shape, harmonics)
    if key not in _tables:
        phase = np.arange(TABLE_SIZE) / TABLE_SIZE * 2 * np.pi
        wave = np.zeros(TABLE_SIZE)
        for k in range(1, harmonics + 1):
            if shape == "saw":
                amp = 1.0 / k
            elif shape == "square":
                amp = 1.0 / k if k % 2 else 0.0
            elif shape == "triangle":
                amp = (1.0 / k ** 2) * (-1) ** ((k - 1) // 2) if k % 2 else 0.0
            elif shape == "soft":      # reedy but mellow: falls off fast
                amp = 1.0 / k ** 1.8
            else:
                amp = 1.0 if k == 1 else 0.0
            wave += amp * np.sin(k * phase)
        _tables[key] = wave / np.max(np.abs(wave))
    return _tables[key]


def osc(shape, freq, n, vibrato_hz=0.0, vibrato_depth=0.0, vibrato_delay=0.25,
        brightness=1.0, phase0=0.0):
    """Band-limited wavetable oscillator with optional delayed vibrato.

    brightness scales how many harmonics are kept below 16 kHz.
    """
    max_h = max(1, int(16000.0 / freq))
    harmonics = max(1, min(max_h, int(max_h * brightness), 60))
    table = _table(shape, harmonics)
    inst = np.full(n, float(freq))
    if vibrato_depth > 0:
        t = seconds(n)
        depth = vibrato_depth * np.clip((t - vibrato_delay) / 0.3, 0.0, 1.0)
        inst *= 2.0 ** (depth * np.sin(2 * np.pi * vibrato_hz * t) / 12.0)
    phase = phase0 + np.cumsum(inst) / SR
    pos = (phase % 1.0) * TABLE_SIZE
    i0 = pos.astype(np.int64) % TABLE_SIZE
    frac = pos - np.floor(pos)
    i1 = (i0 + 1) % TABLE_SIZE
    return table[i0] * (1 - frac) + table[i1] * frac


def sine(freq, n, phase0=0.0):
    return np.sin(2 * np.pi * freq * seconds(n) + phase0)


def sweep(f_start, f_end, n, curve=4.0):
    """Sine whose pitch glides exponentially from f_start to f_end."""
    t = np.arange(n) / max(1, n - 1)
    # normalised so the glide lands exactly on f_end; curve < 0 glides
    # slowly first and fast at the end
    shape = (np.exp(-curve * t) - np.exp(-curve)) / (1.0 - np.exp(-curve))
    inst = f_end + (f_start - f_end) * shape
    return np.sin(2 * np.pi * np.cumsum(inst) / SR)


def fm(carrier_hz, ratio, index, n, index_decay):
    """Two-operator FM; the modulation index decays for a bell-like tone."""
    t = seconds(n)
    idx = index * np.exp(-t / index_decay)
    mod = np.sin(2 * np.pi * carrier_hz * ratio * t)
    return np.sin(2 * np.pi * carrier_hz * t + idx * mod)


def noise(n, rng):
    return rng.uniform(-1.0, 1.0, n)


# ---------------------------------------------------------------- filters

def lowpass(x, cutoff):
    """Zero-phase brick-ish lowpass done in the frequency domain."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1.0 / SR)
    spectrum *= 1.0 / (1.0 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spectrum, len(x))


def highpass(x, cutoff):
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1.0 / SR)
    ratio = (freqs / cutoff) ** 4
    spectrum *= ratio / (1.0 + ratio)
    return np.fft.irfft(spectrum, len(x))


def bandpass(x, low, high):
    return highpass(lowpass(x, high), low)


# -------------------------------------------------------- plucked strings

def pluck(freq, n, rng, damping=0.996, brightness=0.7):
    """Karplus-Strong string, computed one delay-line period at a time."""
    period = max(2, int(round(SR / freq - 0.5)))
    excite = rng.uniform(-1.0, 1.0, period)
    # a softer pluck: blend the burst with a smoothed copy of itself
    smooth = np.convolve(excite, np.ones(3) / 3.0, mode="same")
    excite = brightness * excite + (1 - brightness) * smooth
    out = np.zeros(n + period + 1)
    out[1:period + 1] = excite
    start = period + 1
    while start < len(out):
        end = min(start + period, len(out))
        prev = out[start - period:end - period]
        prev2 = out[start - period - 1:end - period - 1]
        out[start:end] = damping * 0.5 * (prev + prev2)
        start = end
    return out[1:n + 1]


# ------------------------------------------------------------------ mixing

def pan_stereo(mono, pan):
    """Constant-power pan, pan in -1 (left) .. +1 (right)."""
    angle = (pan + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)], axis=1)


def add_at(dest, src, start, circular=False):
    """Mix src into dest at start; wraps around the end when circular."""
    n = len(dest)
    if circular:
        pos = start % n
        while len(src):
            take = min(len(src), n - pos)
            dest[pos:pos + take] += src[:take]
            src = src[take:]
            pos = 0
        return
    if start >= n:
        return
    take = min(len(src), n - start)
    dest[start:start + take] += src[:take]


def reverb_ir(seconds_long, seed, damp=4000.0, predelay=0.012):
    """Stereo impulse response: decaying filtered noise with a soft onset."""
    n = int(seconds_long * SR)
    rng = rng_for("reverb", seed)
    t = seconds(n)
    env = np.exp(-6.9 * t / seconds_long)
    env *= np.clip((t - predelay) / 0.03, 0.0, 1.0)
    left = lowpass(noise(n, rng) * env, damp)
    right = lowpass(noise(n, rng) * env, damp)
    ir = np.stack([left, right], axis=1)
    return ir / np.sqrt(np.sum(ir ** 2) / 2.0)


def echo_ir(delay_s, feedback, taps, width=0.6):
    """Ping-pong echo impulse response: taps alternate between sides."""
    d = int(delay_s * SR)
    ir = np.zeros((d * taps + 1, 2))
    for k in range(1, taps + 1):
        gain = feedback ** (k - 1)
        side = (k % 2)
        ir[d * k, side] += gain * (0.5 + width / 2)
        ir[d * k, 1 - side] += gain * (0.5 - width / 2)
    return ir


def convolve(stereo, ir, circular):
    """Convolve each channel with the IR.

    circular=True wraps the tail round to the start, so a loop body keeps
    its reverb continuous across the loop point.
    """
    n = len(stereo)
    if circular:
        size = n
        ir_use = ir
        if len(ir) > n:   # fold an IR longer than the body onto itself
            ir_use = np.zeros((n, 2))
            for s in range(0, len(ir), n):
                part = ir[s:s + n]
                ir_use[:len(part)] += part
    else:
        size = n + len(ir) - 1
        ir_use = ir
    fft_n = size if circular else 1 << int(np.ceil(np.log2(size)))
    out = np.zeros((n, 2))
    for ch in range(2):
        a = np.fft.rfft(stereo[:, ch], fft_n)
        b = np.fft.rfft(ir_use[:, ch], fft_n)
        out[:, ch] = np.fft.irfft(a * b, fft_n)[:n]
    return out
