"""Writing 16-bit PCM WAV files and encoding them to Ogg Vorbis."""
import os
import subprocess
import tempfile
import wave

import numpy as np

import synth as s

OGG_QUALITY = "3"
OGG_SERIAL = "20240611"      # fixed stream serial: identical bytes per run


def to_pcm16(signal):
    """Float -1..1 (mono or n x 2) to interleaved little-endian int16."""
    clipped = np.clip(signal, -1.0, 1.0)
    return np.round(clipped * 32767.0).astype("<i2").tobytes()


def write_wav(path, signal):
    channels = 1 if signal.ndim == 1 else signal.shape[1]
    with wave.open(path, "wb") as f:
        f.setnchannels(channels)
        f.setsampwidth(2)
        f.setframerate(s.SR)
        f.writeframes(to_pcm16(signal))


def write_ogg(path, signal, title):
    """Encodes through a temporary WAV with oggenc."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "track.wav")
        write_wav(wav_path, signal)
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY,
                        "--serial", OGG_SERIAL, "-t", title,
                        "-a", "Kesmaru", "-o", path, wav_path], check=True)
