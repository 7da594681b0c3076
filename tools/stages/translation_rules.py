"""Checks of the English scenario against the Japanese one, and of row widths in pixels.

The dialog takes one key press per message and none for a face or side
command, and a boss may wait for a number of lines read; so an English
section must store exactly the lines of its Japanese twin (in normal and in
Extra play): the same commands, byte for byte, at the same places, and a
message wherever the Japanese has a message. Then a replay recorded in one
language plays back identically in the other.

Widths are measured with the game's own font (data/font/RinxFontM.TTF) at the
size each screen draws it, so a row that would run out of its box is caught
here rather than on screen.
"""

import os

from PIL import ImageFont

from script_rules import classify

FONT_FILE = os.path.join('font', 'RinxFontM.TTF')
DIALOG_FONT_PX = 18          # fontMedium, the dialog rows
COMMENT_FONT_PX = 16         # the default face, the music room's comments
DIALOG_ROW_PX = 440          # rows start at x 20; the box ends at x 465
ENDING_ROW_PX = 600          # the ending's wider box ends at x 625
COMMENT_ROW_PX = 580         # comments start at x 50 on a 640-pixel screen

_fonts = {}


def row_pixels(data_dir, text, size):
    """Width of a row in pixels in the game's font at `size` pixels."""
    key = (data_dir, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(data_dir, FONT_FILE), size)
    return _fonts[key].getlength(text)


def too_wide(data_dir, rows, size, limit, at):
    problems = []
    for row in rows:
        width = row_pixels(data_dir, row, size)
        if width > limit:
            problems.append(f'{at}: row {row!r} is {width:.0f} pixels wide, the box holds {limit}')
    return problems


def shape_problems(original, translated, label):
    """Where the translated section would step differently from the original."""
    if len(original.stored) != len(translated.stored):
        return [f'{label}: {len(translated.stored)} script lines, the Japanese section has '
                f'{len(original.stored)} (a replay would step through them differently)']
    problems = []
    for (_, source), (number, line) in zip(original.stored, translated.stored):
        source_kind, kind = classify(source).kind, classify(line).kind
        if source_kind != kind:
            problems.append(f'{label}: line {number} is a {kind}, the Japanese line is a {source_kind}')
        elif kind != 'message' and source != line:
            problems.append(f'{label}: line {number} {line!r} differs from the Japanese command {source!r}')
    return problems
