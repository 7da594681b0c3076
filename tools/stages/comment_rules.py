"""How the music room reads stage/comment.txt, and the checks on it.

Any line holding "//" is a header; its key is the number right after the
first "//" (leading spaces and a sign allowed).  Key 0 is the comment for a
track not heard yet, keys 1..11 belong to tracks 0..10, key -1 to "Exit".
Up to 8 lines after a header form its comment; the first header with a key
wins.  Empty lines are skipped.
"""

import os
import re

ENCODING = 'cp932'
MAX_LINE_BYTES = 255
MAX_SHOWN_BYTES = 127
MAX_COMMENT_LINES = 8
ROW_WIDTH = 36            # full-width characters that fit beside the list
REQUIRED_KEYS = tuple(range(0, 12)) + (-1,)
KEY = re.compile(rb'^ *([+-]?[0-9]+)')


def header_key(line):
    """The key the game reads from a header line, or None for a comment line."""
    cut = line.find(b'//')
    if cut < 0:
        return None
    match = KEY.match(line[cut + 2:])
    return int(match.group(1)) if match else 0


def read_comment_sections(lines):
    """{key: (header line number, [(line number, text bytes)])}, first header wins."""
    sections = {}
    current = None
    for number, line in lines:
        if line == b'':
            continue
        key = header_key(line)
        if key is not None:
            current = None
            if key not in sections:
                sections[key] = (number, [])
                current = sections[key][1]
            continue
        if current is not None:
            current.append((number, line))
    return sections


def _width(text):
    return sum(1.0 if len(ch.encode(ENCODING)) == 2 else 0.5 for ch in text)


def check_comments(path):
    where = os.path.relpath(path)
    try:
        with open(path, 'rb') as handle:
            data = handle.read()
    except OSError as error:
        return [f'{where}: cannot read (the music room stops the game without it): {error}']
    lines = [(n, raw.rstrip(b'\r')) for n, raw in enumerate(data.split(b'\n'), start=1)]
    problems = []
    seen_header = False
    keys_seen = []
    for number, line in lines:
        at = f'{where}:{number}'
        if len(line) > MAX_LINE_BYTES:
            problems.append(f'{at}: {len(line)} bytes, the game reads at most {MAX_LINE_BYTES}')
        try:
            text = line.decode(ENCODING)
        except UnicodeDecodeError:
            problems.append(f'{at}: not valid Shift-JIS')
            continue
        key = header_key(line)
        if key is not None:
            seen_header = True
            if not re.fullmatch(rb'// ?[+-]?[0-9]+', line):
                problems.append(f'{at}: header {text!r} should be "//" and a number only')
            if key in keys_seen:
                problems.append(f'{at}: a second header for key {key} is never read')
            keys_seen.append(key)
            continue
        if line and not seen_header:
            problems.append(f'{at}: text before the first header is never shown')
        if len(line) > MAX_SHOWN_BYTES:
            problems.append(f'{at}: {len(line)} bytes, the music room shows {MAX_SHOWN_BYTES}')
        if _width(text) > ROW_WIDTH:
            problems.append(f'{at}: {_width(text):g} characters wide, at most {ROW_WIDTH} fit')
    sections = read_comment_sections(lines)
    for key in REQUIRED_KEYS:
        if key not in sections:
            problems.append(f'{where}: no comment for key {key}')
            continue
        number, body = sections[key]
        if not body:
            problems.append(f'{where}:{number}: the comment for key {key} is empty')
        if len(body) > MAX_COMMENT_LINES:
            problems.append(f'{where}:{number}: the comment for key {key} has {len(body)} lines, '
                            f'only {MAX_COMMENT_LINES} are shown')
    for key in sections:
        if key not in REQUIRED_KEYS:
            problems.append(f'{where}:{sections[key][0]}: key {key} belongs to no track')
    return problems
