#!/usr/bin/env python3
"""Compiles the level sources into the game's stage files.

    python3 tools/stages/build_stages.py [DATA_DIR]     (default: data)

Every boss stays in its level source; only the boss types listed in
tools/stages/enabled_bosses.txt (one type a line) are written into the
stage files, so a stage never places a boss whose code is not there yet.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from level_source import LevelError, load_level          # noqa: E402
from stage_bytes import StageBytesError, encode_stage   # noqa: E402
from stage_table import STAGES, read_enabled_bosses      # noqa: E402


def compile_stage(entry, enabled_bosses):
    return encode_stage(load_level(entry.source), enabled_bosses)


def build_stages(data_dir):
    enabled = read_enabled_bosses()
    for entry in STAGES:
        target = os.path.join(data_dir, entry.dat)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        data = compile_stage(entry, enabled)
        with open(target, 'wb') as handle:
            handle.write(data)
    return len(STAGES)


def main(argv):
    data_dir = argv[1] if len(argv) > 1 else 'data'
    try:
        count = build_stages(data_dir)
    except (LevelError, StageBytesError, ValueError, OSError) as error:
        print(f'build_stages: {error}', file=sys.stderr)
        return 1
    print(f'build_stages: wrote {count} stage files under {data_dir}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
