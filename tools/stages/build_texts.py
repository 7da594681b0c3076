#!/usr/bin/env python3
"""Converts the UTF-8 script sources to the Shift-JIS files the game reads.

    python3 tools/stages/build_texts.py [DATA_DIR]     (default: data)

tools/stages/text/{text,ending,comment}.txt -> DATA_DIR/stage/ (same names),
and their English twins tools/stages/text/en/ -> DATA_DIR/stage/en/.
Lines end with a bare LF.  A character Shift-JIS cannot hold stops the build
with its file, line and column.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.join(HERE, 'text')
SCRIPT_NAMES = ('text.txt', 'ending.txt', 'comment.txt')
LANGUAGE_DIRS = ('', 'en')      # '' is the Japanese original
ENCODING = 'cp932'


class TextError(Exception):
    """A source line that cannot become Shift-JIS."""


def to_shift_jis(text, origin):
    out = []
    for number, line in enumerate(text.split('\n'), start=1):
        line = line.rstrip('\r')
        try:
            out.append(line.encode(ENCODING))
        except UnicodeEncodeError as error:
            bad = line[error.start]
            raise TextError(f'{origin}:{number}:{error.start + 1}: {bad!r} '
                            f'(U+{ord(bad):04X}) has no Shift-JIS code')
    return b'\n'.join(out)


def build_texts(data_dir):
    for language in LANGUAGE_DIRS:
        target_dir = os.path.join(data_dir, 'stage', language)
        os.makedirs(target_dir, exist_ok=True)
        for name in SCRIPT_NAMES:
            source = os.path.join(SOURCE_DIR, language, name)
            with open(source, encoding='utf-8') as handle:
                data = to_shift_jis(handle.read(), os.path.relpath(source))
            with open(os.path.join(target_dir, name), 'wb') as handle:
                handle.write(data)
    return len(SCRIPT_NAMES) * len(LANGUAGE_DIRS)


def main(argv):
    data_dir = argv[1] if len(argv) > 1 else 'data'
    try:
        count = build_texts(data_dir)
    except (TextError, OSError, UnicodeDecodeError) as error:
        print(f'build_texts: {error}', file=sys.stderr)
        return 1
    print(f'build_texts: wrote {count} Shift-JIS scripts under {data_dir}/stage')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
