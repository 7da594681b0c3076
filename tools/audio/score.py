"""Reader for the text score format.

A score file holds, one per line (# after a space starts a comment):

  title  <track title>
  tempo  <beats per minute>
  meter  <beats per bar>
  intro_samples <n>        optional: the intro lasts exactly n samples; the
                           tempo is fitted so the intro bars fill them
  reverb <seconds> <seed>  room size of the shared reverb
  echo   <beats> <feedback> <taps>
  swing  <0..0.5>          off-beat eighths come this many eighths late
  voice  <name> <instrument|drums> vol=.. pan=.. rev=.. echo=.. oct=.. legato=..
  pattern <name>           followed by indented note lines
  section <name>           followed by indented "voice: items" lines
  intro  <section> ...     sections played once
  body   <section> ...     sections that loop forever

Note tokens: pitch + duration, e.g. A4q, C#5e., Bb3h, rq (rest).
Durations: w=4 h=2 q=1 e=1/2 s=1/4 t=1/3 beats; letters add up (hq = 3),
a dot makes the last letter 1.5 times longer. [C4 E4 G4]h is a chord.
(Am7)w is a chord symbol; a voice turns it into notes by its style=
(block, arp, bass, bassoct, basspulse, broken; see render.py). Qualities:
major, m, 7, m7, maj7, sus4, sus2, dim, aug, add9, m9, 6; (D/F#) sets the
bass note. Drum voices use drum letters as pitches: kq sq he [k h]e. v60 sets the
velocity (percent) of the notes that follow. | is a bar line and is
checked: each bar must hold exactly one meter of beats.
Section items: a pattern name, optionally transposed (m1+5, m1-12), xN
repeats the previous item, ~N is N bars of silence.
"""
import re

DUR_BEATS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25,
             "t": 1.0 / 3.0}
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
TOKEN_RE = re.compile(r"\[[^\]]*\]\S*|\S+")
NOTE_RE = re.compile(r"^(\[[^\]]*\]|\([^)]*\)|[A-G][#b]?-?\d|r|[a-z])"
                     r"((?:[whqest]\.?)+)$")
CHORD_RE = re.compile(r"^([A-G][#b]?)(m9|m7|maj7|m|7|sus4|sus2|dim|aug|add9|6)?"
                      r"(?:/([A-G][#b]?))?$")
QUALITY = {None: (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10),
           "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7),
           "sus2": (0, 2, 7), "dim": (0, 3, 6), "aug": (0, 4, 8),
           "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14), "6": (0, 4, 7, 9)}


class ScoreError(Exception):
    pass


class Voice:
    def __init__(self, name, instrument, options):
        self.name = name
        self.instrument = instrument
        self.vol = float(options.get("vol", 0.5))
        self.pan = float(options.get("pan", 0.0))
        self.rev = float(options.get("rev", 0.25))
        self.echo = float(options.get("echo", 0.0))
        self.octave = int(options.get("oct", 0))
        self.legato = float(options.get("legato", 0.92))
        self.style = options.get("style", "block")
        self.step = DUR_BEATS[options.get("step", "e")]

    @property
    def is_drums(self):
        return self.instrument == "drums"


class Score:
    def __init__(self):
        self.title = None
        self.tempo = 120.0
        self.meter = 4
        self.intro_samples = None
        self.reverb = (1.8, 1)
        self.echo = (0.75, 0.3, 3)
        self.swing = 0.0
        self.voices = {}
        self.voice_order = []
        self.patterns = {}      # name -> list of (beat, beats, pitches, vel)
        self.pattern_beats = {}
        self.sections = {}      # name -> {voice: item list}
        self.intro = []
        self.body = []


def parse_duration(text, where):
    beats = 0.0
    for letter, dot in re.findall(r"([whqest])(\.?)", text):
        beats += DUR_BEATS[letter] * (1.5 if dot else 1.0)
    if beats <= 0:
        raise ScoreError("%s: bad duration %r" % (where, text))
    return beats


def parse_pitch(text, where):
    """MIDI number for a note name like C#5, or the drum letter itself."""
    if len(text) == 1 and text.islower():
        return text
    m = re.match(r"^([A-G])([#b]?)(-?\d)$", text)
    if not m:
        raise ScoreError("%s: bad pitch %r" % (where, text))
    letter, accidental, octave = m.groups()
    semis = NOTE_INDEX[letter] + {"#": 1, "b": -1, "": 0}[accidental]
    return 12 * (int(octave) + 1) + semis


class Chord:
    """A chord symbol: root pitch class, intervals and bass pitch class."""

    def __init__(self, root, intervals, bass):
        self.root = root
        self.intervals = intervals
        self.bass = bass


def pitch_class(name):
    return (NOTE_INDEX[name[0]] + {"#": 1, "b": -1, "": 0}[name[1:]]) % 12


def parse_chord(text, where):
    m = CHORD_RE.match(text)
    if not m:
        raise ScoreError("%s: bad chord %r" % (where, text))
    root, quality, bass = m.groups()
    root_pc = pitch_class(root)
    return Chord(root_pc, QUALITY[quality],
                 pitch_class(bass) if bass else root_pc)


def parse_pattern_line(tokens, state, meter, where):
    """Append note events to state; checks bar lengths at each '|'."""
    for token in tokens:
        if token == "|":
            if state["bar_beats"] == 0.0:     # a leading bar line
                continue
            if abs(state["bar_beats"] - meter) > 1e-6:
                raise ScoreError("%s: bar %d holds %.3f beats, not %d"
                                 % (where, state["bar"], state["bar_beats"],
                                    meter))
            state["bar"] += 1
            state["bar_beats"] = 0.0
            continue
        if re.match(r"^v\d+$", token):
            state["vel"] = int(token[1:]) / 100.0
            continue
        m = NOTE_RE.match(token)
        if not m:
            raise ScoreError("%s: cannot read %r" % (where, token))
        head, dur = m.groups()
        beats = parse_duration(dur, where)
        if head.startswith("("):
            chord = parse_chord(head[1:-1], where)
            state["events"].append((state["beat"], beats, chord,
                                    state["vel"]))
        elif head != "r":
            names = head[1:-1].split() if head.startswith("[") else [head]
            pitches = [parse_pitch(p, where) for p in names]
            state["events"].append((state["beat"], beats, pitches,
                                    state["vel"]))
        state["beat"] += beats
        state["bar_beats"] += beats


def parse_options(words, where):
    options = {}
    for word in words:
        if "=" not in word:
            raise ScoreError("%s: expected key=value, got %r" % (where, word))
        key, value = word.split("=", 1)
        options[key] = value
    return options


def parse_section_line(text, score, where):
    if ":" not in text:
        raise ScoreError("%s: expected 'voice: items'" % where)
    voice, items = text.split(":", 1)
    voice = voice.strip()
    if voice not in score.voices:
        raise ScoreError("%s: unknown voice %r" % (where, voice))
    result = []
    for item in items.split():
        if re.match(r"^x\d+$", item):
            if not result:
                raise ScoreError("%s: repeat with nothing before it" % where)
            result.extend([result[-1]] * (int(item[1:]) - 1))
        elif re.match(r"^~\d+$", item):
            result.append(("~", int(item[1:])))
        else:
            m = re.match(r"^([A-Za-z_]\w*)([+-]\d+)?$", item)
            if not m or m.group(1) not in score.patterns:
                raise ScoreError("%s: unknown pattern %r" % (where, item))
            result.append((m.group(1), int(m.group(2) or 0)))
    return voice, result


def read_score(path):
    score = Score()
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    block = None        # ("pattern", name, state) or ("section", name)
    for number, raw in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        text = re.sub(r"(^|\s)#.*$", "", raw).rstrip()
        if not text.strip():
            continue
        if raw[0] in " \t":
            if block is None:
                raise ScoreError("%s: indented line outside a block" % where)
            if block[0] == "pattern":
                parse_pattern_line(TOKEN_RE.findall(text), block[2],
                                   score.meter, where)
            else:
                voice, items = parse_section_line(text.strip(), score, where)
                score.sections[block[1]][voice] = items
            continue
        finish_block(score, block, where)
        block = None
        words = text.split()
        key, args = words[0], words[1:]
        if key == "title":
            score.title = " ".join(args)
        elif key == "tempo":
            score.tempo = float(args[0])
        elif key == "meter":
            score.meter = int(args[0])
        elif key == "intro_samples":
            score.intro_samples = int(args[0])
        elif key == "reverb":
            score.reverb = (float(args[0]), int(args[1]))
        elif key == "echo":
            score.echo = (float(args[0]), float(args[1]), int(args[2]))
        elif key == "swing":
            score.swing = float(args[0])
        elif key == "voice":
            score.voices[args[0]] = Voice(args[0], args[1],
                                          parse_options(args[2:], where))
            score.voice_order.append(args[0])
        elif key == "pattern":
            block = ("pattern", args[0], {"events": [], "beat": 0.0,
                                          "bar": 1, "bar_beats": 0.0,
                                          "vel": 0.8})
        elif key == "section":
            block = ("section", args[0])
            score.sections[args[0]] = {}
        elif key in ("intro", "body"):
            for name in args:
                if name not in score.sections:
                    raise ScoreError("%s: unknown section %r" % (where, name))
            setattr(score, key, args)
        else:
            raise ScoreError("%s: unknown keyword %r" % (where, key))
    finish_block(score, block, path)
    if not score.title or not score.body:
        raise ScoreError("%s: a score needs a title and a body" % path)
    if score.intro_samples and not score.intro:
        raise ScoreError("%s: intro_samples without an intro" % path)
    return score


def finish_block(score, block, where):
    if block is None or block[0] != "pattern":
        return
    state = block[2]
    if state["bar_beats"] > 1e-6 and abs(state["bar_beats"] - score.meter) > 1e-6:
        raise ScoreError("%s: pattern %s ends inside a bar (%.3f beats)"
                         % (where, block[1], state["bar_beats"]))
    score.patterns[block[1]] = state["events"]
    score.pattern_beats[block[1]] = state["beat"]
