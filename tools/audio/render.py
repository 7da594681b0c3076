"""Turns a parsed score into a stereo track that loops without a click.

The track is the intro (played once) followed by the loop body. The body is
rendered circularly: note and reverb tails that run past its end are added
back onto its start, so its last sample flows into its first. The intro's
last few milliseconds cross-fade into the end of the body, so the step
from the intro into the body is the same smooth step as the loop wrap.
"""
import numpy as np

import drums
import instruments
import synth as s
from score import Chord

JOIN_FADE_S = 0.04
PEAK = 10 ** (-3.0 / 20)        # tracks peak at -3 dBFS


def samples_per_beat(score):
    """Fits the tempo to the intro length when that is fixed in samples."""
    if not score.intro_samples:
        return 60.0 * s.SR / score.tempo
    beats = section_list_beats(score, score.intro)
    spb = score.intro_samples / beats
    fitted = 60.0 * s.SR / spb
    if abs(fitted - score.tempo) / score.tempo > 0.03:
        raise ValueError("%s: intro of %g beats needs tempo %.2f, score says %g"
                         % (score.title, beats, fitted, score.tempo))
    return spb


def item_beats(score, item):
    name, arg = item
    if name == "~":
        return arg * score.meter
    return score.pattern_beats[name]


def section_beats(score, section):
    lengths = [sum(item_beats(score, it) for it in items)
               for items in score.sections[section].values()]
    beats = max(lengths) if lengths else 0.0
    bars = np.ceil(beats / score.meter - 1e-9)
    return bars * score.meter


def section_list_beats(score, sections):
    return sum(section_beats(score, name) for name in sections)


def in_window(pc, low):
    """The pitch of class pc in the octave window starting at low."""
    return low + (pc - low) % 12


def chord_notes(voice, beat, beats, chord, vel, shift):
    """Expands a chord symbol into notes by the voice's style."""
    root = (chord.root + shift) % 12
    bass = (chord.bass + shift) % 12
    tones = sorted(in_window(root + i, 55) if i < 12 else
                   in_window(root + i, 55) + 12 for i in chord.intervals)
    low = in_window(bass, 38)
    style = voice.style
    if style == "block":
        return [(beat, beats, tones, vel)]
    if style == "bass":
        return [(beat, beats, [low], vel)]
    if style in ("arp", "bassoct", "basspulse", "broken"):
        if style == "arp":
            up = tones + [in_window(root, 55) + 12]
            figure = up + up[-2:0:-1]
        elif style == "bassoct":
            figure = [low, low + 12]
        elif style == "basspulse":
            figure = [low]
        else:
            figure = [low, low + 7, low + 12, low + 7]
        notes = []
        steps = int(round(beats / voice.step))
        for k in range(steps):
            accent = 1.0 if k % 2 == 0 else 0.85
            notes.append((beat + k * voice.step, voice.step,
                          [figure[k % len(figure)]], vel * accent))
        return notes
    raise ValueError("voice %s: unknown style %r" % (voice.name, style))


def voice_events(score, voice_name, sections):
    """All (beat, beats, pitches, velocity) of one voice over the sections."""
    voice = score.voices[voice_name]
    events = []
    start = 0.0
    for section in sections:
        cursor = start
        for item in score.sections[section].get(voice_name, []):
            name, shift = item
            if name != "~":
                for beat, beats, pitches, vel in score.patterns[name]:
                    if isinstance(pitches, Chord):
                        events.extend(chord_notes(voice, cursor + beat, beats,
                                                  pitches, vel, shift))
                        continue
                    if not voice.is_drums:
                        pitches = [p + shift for p in pitches]
                    events.append((cursor + beat, beats, pitches, vel))
            cursor += item_beats(score, item)
        start += section_beats(score, section)
    return events


def metric_accent(beat, meter):
    """Downbeats a little stronger than other beats, off-beats softer,
    so repeated figures do not sound machine-flat."""
    if abs(beat % meter) < 1e-6:
        return 1.0
    if abs(beat - round(beat)) < 1e-6:
        return 0.92
    return 0.84


def swung(beat, swing):
    """Delays off-beat eighths by swing eighths for a lilting groove."""
    if abs(beat % 1.0 - 0.5) < 1e-6:
        return beat + swing * 0.5
    return beat


def render_voice(score, voice, events, length, spb, circular):
    out = np.zeros(length)
    for beat, beats, pitches, vel in events:
        start = int(round(swung(beat, score.swing) * spb))
        if not voice.is_drums:
            vel *= metric_accent(beat, score.meter)
        held = beats * spb / s.SR * voice.legato
        for pitch in pitches:
            if voice.is_drums:
                note = drums.render_drum(pitch)
            else:
                note = instruments.render_note(
                    voice.instrument, pitch + 12 * voice.octave, held)
            s.add_at(out, note * vel, start, circular)
    return out


def render_part(score, sections, spb, length, circular):
    """Mix every voice over the sections, with reverb and echo sends."""
    dry = np.zeros((length, 2))
    rev_send = np.zeros((length, 2))
    echo_send = np.zeros((length, 2))
    for name in score.voice_order:
        voice = score.voices[name]
        events = voice_events(score, name, sections)
        if not events:
            continue
        mono = render_voice(score, voice, events, length, spb, circular)
        stereo = s.pan_stereo(mono * voice.vol, voice.pan)
        dry += stereo
        rev_send += stereo * voice.rev
        echo_send += stereo * voice.echo
    size, seed = score.reverb
    wet = s.convolve(rev_send, s.reverb_ir(size, seed), circular) * 0.5
    if np.any(echo_send):
        beats, feedback, taps = score.echo
        ir = s.echo_ir(beats * spb / s.SR, feedback, taps)
        wet += s.convolve(echo_send, ir, circular)
    return dry + wet


def render_track(score):
    """Returns (stereo float array, loop start in samples)."""
    spb = samples_per_beat(score)
    body_len = int(round(section_list_beats(score, score.body) * spb))
    body = render_part(score, score.body, spb, body_len, circular=True)
    if not score.intro:
        track, loop_start = body, 0
    else:
        intro_len = score.intro_samples or int(round(
            section_list_beats(score, score.intro) * spb))
        intro = render_part(score, score.intro, spb, intro_len, circular=False)
        fade = int(JOIN_FADE_S * s.SR)
        w = np.linspace(0.0, 1.0, fade)[:, None]
        intro[-fade:] = intro[-fade:] * (1 - w) + body[-fade:] * w
        track, loop_start = np.concatenate([intro, body]), intro_len
    peak = np.max(np.abs(track))
    return track * (PEAK / peak), loop_start
