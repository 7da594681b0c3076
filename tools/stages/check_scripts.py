#!/usr/bin/env python3
"""Checks the dialog scripts and the music-room comments the way the game reads them.

    python3 tools/stages/check_scripts.py DATA_DIR

Reads DATA_DIR/stage/text.txt, ending.txt and comment.txt (Shift-JIS) and their
English twins in DATA_DIR/stage/en/, plays every section through the game's
reading rules in normal and in Extra play, measures every row in pixels with
the game's font, holds each English section to the lines of its Japanese one,
and exits 1 listing every problem.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from comment_rules import check_comments                      # noqa: E402
from script_rules import (MAX_LINE_BYTES, MAX_ROWS, MAX_STORED_LINES,  # noqa: E402
                          ROW_BREAK, classify, find_section, game_rows,
                          read_section, split_lines)
from translation_rules import (COMMENT_FONT_PX, COMMENT_ROW_PX, DIALOG_FONT_PX,  # noqa: E402
                               DIALOG_ROW_PX, ENDING_ROW_PX, shape_problems, too_wide)

ENCODING = 'cp932'
HEADER = re.compile(rb'^//stage[1-8](end)?$')
# Words the reader searches for anywhere in a line; inside a message or a
# face name they would end a section, open a block or hide the line.
TRAP_WORDS = (b'exmode', b'endif', b'break', b'ex', b'//', b'stage')
FACE_LINE = re.compile(rb'^[ISB]E?\t[^\t]+$')
SIDE_LINE = re.compile(rb'^[CD]E?$')
STAGE_COUNT = 7
TEXT_ROW_WIDTH = 24       # full-width characters in the stage dialog box
ENDING_ROW_WIDTH = 33     # in the wider ending box


def text_sections():
    keys = []
    for number in range(1, STAGE_COUNT + 1):
        keys.append((f'stage{number}'.encode(), False))
        keys.append((f'stage{number}'.encode(), True))
    return keys


ENDING_SECTIONS = ((b'stage6', False), (b'stage7', False))   # bad, good


def display_width(text):
    """Width in full-width characters: double-byte 1, single-byte one half."""
    return sum(1.0 if len(ch.encode(ENCODING)) == 2 else 0.5 for ch in text)


def check_file_lines(lines, where):
    problems = []
    for number, line in lines:
        at = f'{where}:{number}'
        if len(line) > MAX_LINE_BYTES:
            problems.append(f'{at}: {len(line)} bytes, the game reads at most {MAX_LINE_BYTES}')
        try:
            line.decode(ENCODING)
        except UnicodeDecodeError:
            problems.append(f'{at}: not valid Shift-JIS')
        if b'stage' in line and not HEADER.match(line):
            problems.append(f'{at}: only a section header may contain "stage" '
                            f'(the game would take this line for a header)')
    headers = [line for _, line in lines if HEADER.match(line)]
    for header in sorted(set(headers)):
        if headers.count(header) > 1:
            problems.append(f'{where}: header {header.decode()} appears more than once; '
                            f'the game only ever reads the first')
    return problems


def check_message(message, box, at):
    """box: (data folder, row width in full-width characters or None, row width in pixels)."""
    data_dir, row_width, row_px = box
    problems = []
    for word in TRAP_WORDS:
        if word in message:
            problems.append(f'{at}: message contains "{word.decode()}", which the reader '
                            f'searches for')
    if b'\t' in message:
        problems.append(f'{at}: message contains a TAB (the text before it would be dropped)')
    try:
        text = message.decode(ENCODING)
    except UnicodeDecodeError:
        return problems + [f'{at}: message is not valid Shift-JIS']
    intended = text.split('\\\\')
    if len(intended) > MAX_ROWS:
        problems.append(f'{at}: {len(intended)} rows, the box shows at most {MAX_ROWS}')
    cut = game_rows(message)
    if [row.encode(ENCODING) for row in intended[:MAX_ROWS]] != cut[:len(intended)] \
            or len(cut) != min(len(intended), MAX_ROWS):
        problems.append(f'{at}: the game cuts this message elsewhere: a character whose '
                        f'second byte is 0x5C stands before a row break')
    for row in intended:
        if '\\' in row:
            problems.append(f'{at}: stray backslash in row {row!r}')
        width = display_width(row)
        if row_width is not None and width > row_width:
            problems.append(f'{at}: row {row!r} is {width:g} characters wide, '
                            f'the box holds {row_width}')
    problems += too_wide(data_dir, intended, DIALOG_FONT_PX, row_px, at)
    if not text.replace('\\', '').strip():
        problems.append(f'{at}: empty message')
    return problems


def check_face_name(argument, data_dir, at):
    problems = []
    for word in TRAP_WORDS:
        if word in argument:
            problems.append(f'{at}: face name contains "{word.decode()}"')
    name = argument.decode(ENCODING, errors='replace')
    picture = os.path.join(data_dir, 'img', 'face', name)
    if not os.path.isfile(picture):
        problems.append(f'{at}: face picture {picture} is missing')
    return problems


def check_section_lines(section, box, where):
    """Plays the stored lines through the dialog: faces, sides and messages."""
    problems = []
    shown = {False: False, True: False}     # is a face up on the left / right side
    messages = 0
    for number, line in section.stored:
        at = f'{where}:{number}'
        step = classify(line)
        if step.kind == 'face':
            if not FACE_LINE.match(line):
                problems.append(f'{at}: a line starting with {step.command} is a face command; '
                                f'write "{step.command}[E]<TAB>picture.png" or reword the message')
                continue
            problems += check_face_name(step.argument, box[0], at)
            shown[step.right] = True
        elif step.kind == 'side':
            if not SIDE_LINE.match(line):
                problems.append(f'{at}: a line starting with {step.command} is a side command; '
                                f'a message must not start with it')
                continue
            if not shown[step.right]:
                problems.append(f'{at}: {step.command} on the {"right" if step.right else "left"} '
                                f'side, where no face is shown')
            if step.command == 'D':
                shown[step.right] = False
        elif step.kind == 'ignored':
            problems.append(f'{at}: the game ignores lines starting with {step.command}; '
                            f'a message must not start with I, S, B, C, D, F or M')
        else:
            messages += 1
            if not (shown[False] or shown[True]):
                problems.append(f'{at}: message before any face is shown')
            problems += check_message(step.argument, box, at)
    if messages == 0:
        problems.append(f'{where}:{section.header_line}: section shows no message')
    return problems


def check_script(path, sections, box):
    where = os.path.relpath(path)
    try:
        with open(path, 'rb') as handle:
            lines = split_lines(handle.read())
    except OSError as error:
        return [f'{where}: cannot read: {error}']
    problems = check_file_lines(lines, where)
    for key, after in sections:
        name = key.decode() + ('end' if after else '')
        index = find_section(lines, key, after)
        if index is None:
            problems.append(f'{where}: no section for {name}')
            continue
        for extra in (False, True):
            play = 'Extra' if extra else 'normal'
            section = read_section(lines, index, extra)
            label = f'{where} [{name}, {play} play]'
            if section.ended_by == 'end of file':
                problems.append(f'{label}: runs to the end of the file; end it with "break"')
            elif section.ended_by == 'ex' and not section.stored:
                problems.append(f'{label}: ends at line {section.ended_at} before any line')
            if len(section.stored) > MAX_STORED_LINES:
                problems.append(f'{label}: {len(section.stored)} script lines, '
                                f'the game stops at {MAX_STORED_LINES + 1}')
            for problem in check_section_lines(section, box, where):
                problems.append(f'{problem} [{name}, {play} play]')
            problems += _overrun(lines, index, section, label)
    return sorted(set(problems), key=problems.index)


def _overrun(lines, index, section, label):
    """A section that reads past another header has lost its break."""
    last = section.ended_at or lines[-1][0]
    for number, line in lines[index + 1:]:
        if number > last:
            break
        if HEADER.match(line):
            return [f'{label}: reads on into the header at line {number}; '
                    f'end the section with "break"']
    return []


def read_lines(path):
    try:
        with open(path, 'rb') as handle:
            return split_lines(handle.read())
    except OSError:
        return None


def check_twin(original_path, translated_path, sections):
    """The translated file's sections store the lines of the original's."""
    original, translated = read_lines(original_path), read_lines(translated_path)
    if original is None or translated is None:
        return []   # check_script has said so already
    problems = []
    where = os.path.relpath(translated_path)
    for key, after in sections:
        index, twin = find_section(original, key, after), find_section(translated, key, after)
        if index is None or twin is None:
            continue
        for extra in (False, True):
            label = f'{where} [{key.decode()}{"end" if after else ""}, {"Extra" if extra else "normal"} play]'
            problems += shape_problems(read_section(original, index, extra),
                                       read_section(translated, twin, extra), label)
    return problems


def check_comment_widths(path, data_dir):
    lines = read_lines(path) or []
    problems = []
    for number, line in lines:
        if b'//' in line:
            continue
        text = line.decode(ENCODING, errors='replace')
        problems += too_wide(data_dir, [text], COMMENT_FONT_PX, COMMENT_ROW_PX, f'{os.path.relpath(path)}:{number}')
    return problems


def check_language(data_dir, language):
    """Every script of one language ('' for the Japanese original, 'en')."""
    stage_dir = os.path.join(data_dir, 'stage', language)
    # The Japanese rows keep their count in full-width characters too.
    text_chars, ending_chars = (TEXT_ROW_WIDTH, ENDING_ROW_WIDTH) if not language else (None, None)
    problems = check_script(os.path.join(stage_dir, 'text.txt'), text_sections(),
                            (data_dir, text_chars, DIALOG_ROW_PX))
    problems += check_script(os.path.join(stage_dir, 'ending.txt'), ENDING_SECTIONS,
                             (data_dir, ending_chars, ENDING_ROW_PX))
    problems += check_comments(os.path.join(stage_dir, 'comment.txt'))
    problems += check_comment_widths(os.path.join(stage_dir, 'comment.txt'), data_dir)
    if language:
        original_dir = os.path.join(data_dir, 'stage')
        for name, sections in (('text.txt', text_sections()), ('ending.txt', ENDING_SECTIONS)):
            problems += check_twin(os.path.join(original_dir, name), os.path.join(stage_dir, name), sections)
    return problems


def main(argv):
    if len(argv) != 2:
        print('usage: check_scripts.py DATA_DIR', file=sys.stderr)
        return 2
    data_dir = argv[1]
    problems = check_language(data_dir, '') + check_language(data_dir, 'en')
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'check_scripts: {len(problems)} problems', file=sys.stderr)
        return 1
    print('check_scripts: text.txt, ending.txt and comment.txt, Japanese and English, '
          'read cleanly in normal and Extra play')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
