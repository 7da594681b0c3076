#!/usr/bin/env python3
"""Proves the stage files are playable and match their sources.

    python3 tools/stages/check_stages.py DATA_DIR

Exits 1 and lists every problem found, 0 when all stages pass.
"""

import os
import sys
from itertools import combinations

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from broom_reach import (feet_blocked, feet_in_bounds,            # noqa: E402
                         unsweepable_floor)
from level_source import (GRID, CELL_WALL, CELL_HIDDEN, TEXT_ENCODING,  # noqa: E402
                          LevelError, load_level)
from stage_bytes import (BACKGROUND_LIMIT, TITLE_LIMIT, StageBytesError,  # noqa: E402
                         decode_stage, encode_stage)
from stage_table import (BOSS_NAMES, BUSH_STAGE, KEDAMA, KURVELA_MARK,  # noqa: E402
                         MAX_RECORDS, SHRINE_DOOR_MARK, STAGES, bush_cells,
                         read_enabled_bosses)

DIFFICULTY_NAMES = ('Easy', 'Normal', 'Hard', 'Lunatic', 'Extra')
EXTRA = 4

# Objects that walk with wall collision from the moment they are placed.
WALKS_INTO_WALLS = (0, 1, 3, 4, 5)
FRIZEL = 2
# Frizel wanders up to 179 px sideways and 29 px up or down of her home,
# without walls or clamping: her home keeps that box on the field.
FRIZEL_HOME_X = (180, 300)
FRIZEL_HOME_Y = (16 + 29 + 75, 480 - 29)


def _leading_number(text):
    """The number at the start of a text, as the C library's atoi reads it, and where its digits end (0: none)."""
    start = len(text) - len(text.lstrip(' \t\n\v\f\r'))
    i = start + (1 if text[start:start + 1] in ('-', '+') else 0)
    digits_start = i
    while i < len(text) and text[i] in '0123456789':
        i += 1
    if i == digits_start:
        return 0, 0
    value = int(text[digits_start:i])
    return (-value if text[start] == '-' else value), i


def leading_integer(text):
    """The number at the start of a text, as the C library's atoi reads it."""
    return _leading_number(text)[0]


def fuzzball_placed_at(text, difficulty):
    """As the game reads a fuzzball's text: "2" Hard and up, "0-0" Easy alone, "1-2" Normal and Hard."""
    lowest, end = _leading_number(text)
    if difficulty < lowest:
        return False
    after_dash = text[end + 1:end + 2]
    names_highest = end > 0 and text[end:end + 1] == '-' and after_dash != '' and after_dash in '0123456789'
    return not names_highest or difficulty <= leading_integer(text[end + 1:])


def text_of(placed):
    """A record's text as characters, whether it came from a source or a file."""
    return placed.text.decode(TEXT_ENCODING) if isinstance(placed.text, bytes) else placed.text


def placed_at(objects, difficulty):
    """The records the game places at one difficulty (bosses at every one)."""
    return [placed for placed in objects
            if placed.kind != KEDAMA or fuzzball_placed_at(text_of(placed), difficulty)]


def check_records(entry, objects, expected_bosses, where):
    """Record count, boss order and placement texts; objects may come from a source or a file."""
    problems = []
    kinds = [placed.kind for placed in objects]
    for difficulty, name in enumerate(DIFFICULTY_NAMES):
        intruder = difficulty == EXTRA and entry.gets_intruder(kinds)
        limit = MAX_RECORDS - (1 if intruder else 0)
        placed = len(placed_at(objects, difficulty))
        if placed > limit:
            reason = ' (the Extra intruder needs the last enemy slot)' if intruder else ''
            problems.append(f'{where}: {placed} objects placed on {name}, at most {limit}{reason}')
    if not entry.may_have_enemies and objects:
        problems.append(f'{where}: this stage must hold no enemies, found {len(objects)} records')
    bosses = [k for k in kinds if k != KEDAMA]
    if tuple(bosses) != tuple(expected_bosses):
        names = lambda ks: ', '.join(BOSS_NAMES[k] for k in ks) or 'none'  # noqa: E731
        problems.append(f'{where}: bosses are [{names(bosses)}], expected [{names(expected_bosses)}]')
    if bosses and kinds[-1] == KEDAMA:
        problems.append(f'{where}: the boss must be the last record (the game takes the last '
                        f'non-fuzzball record as the stage boss)')
    texts = [text_of(placed) for placed in objects if placed.kind != KEDAMA]
    for wanted, text in zip(entry.boss_texts, texts):
        if wanted == 'lone':
            if leading_integer(text) in (-1, 1, 2):
                problems.append(f'{where}: boss text {text!r} must not start with -1, 1 or 2 here')
        elif text != wanted:
            problems.append(f'{where}: boss text is {text!r}, expected {wanted!r}')
    return problems


def check_placements(cells, objects, where):
    problems = []
    for placed in objects:
        name = BOSS_NAMES.get(placed.kind, 'fuzzball')
        spot = f'{where}: {name} at ({placed.x}, {placed.y})'
        if not (0 <= placed.x <= 480 and 16 <= placed.y <= 480):
            problems.append(f'{spot} is outside the field')
        elif placed.kind in WALKS_INTO_WALLS and feet_blocked(cells, placed.x, placed.y):
            problems.append(f'{spot} stands in a wall and cannot walk')
        if placed.kind == FRIZEL:
            if not (FRIZEL_HOME_X[0] <= placed.x <= FRIZEL_HOME_X[1]
                    and FRIZEL_HOME_Y[0] <= placed.y <= FRIZEL_HOME_Y[1]):
                problems.append(f'{spot}: her home must lie in x {FRIZEL_HOME_X}, '
                                f'y {FRIZEL_HOME_Y} so her wandering stays on the field')
    return problems


def check_map(entry, cells, start_x, start_y, where):
    problems = []
    bad_codes = sorted({code for code in cells if code > 3})
    if bad_codes:
        problems.append(f'{where}: unknown cell codes {bad_codes}')
    if any(code != CELL_WALL for code in cells[:GRID]):
        problems.append(f'{where}: the first row must be wall')
    if all(code == CELL_WALL for code in cells):
        problems.append(f'{where}: the map has no floor')
    spots = [(i % GRID, i // GRID) for i, code in enumerate(cells) if code == CELL_HIDDEN]
    if len(spots) != 1:
        problems.append(f'{where}: {len(spots)} hidden spots, a stage hides exactly one')
    if not feet_in_bounds(start_x, start_y):
        problems.append(f'{where}: player start ({start_x}, {start_y}) is outside 20..460 x 16..480')
    elif feet_blocked(cells, start_x, start_y):
        problems.append(f'{where}: player start ({start_x}, {start_y}) stands in a wall')
    else:
        problems += _unreachable(cells, start_x, start_y, where, '')
    if entry.path == BUSH_STAGE:
        problems += _check_bushes(cells, start_x, start_y, spots, where)
    return problems


def _unreachable(cells, start_x, start_y, where, state):
    lost = unsweepable_floor(cells, start_x, start_y)
    if not lost:
        return []
    shown = ' '.join(f'({c},{r})' for c, r in lost[:12])
    more = f' and {len(lost) - 12} more' if len(lost) > 12 else ''
    return [f'{where}: {len(lost)} floor cells{state} the broom cannot reach from the start '
            f'(column,row): {shown}{more}']


def _check_bushes(cells, start_x, start_y, spots, where):
    """The bushes stand on wall; cut, their ground turns into dirt that must be sweepable."""
    problems = []
    bushes = bush_cells()
    for index, bush in enumerate(bushes):
        open_cells = [(c, r) for c, r in bush if cells[r * GRID + c] != CELL_WALL]
        if open_cells:
            problems.append(f'{where}: bush {index} ground {open_cells} must be wall')
        if set(spots) & set(bush):
            problems.append(f'{where}: a hidden spot under bush {index} would be lost when it is cut')
    for count in (1, 2, 3):
        for cut in combinations(range(3), count):
            opened = list(cells)
            for index in cut:
                for c, r in bushes[index]:
                    opened[r * GRID + c] = 0
            state = f' (bushes {", ".join(map(str, cut))} cut)'
            problems += _unreachable(opened, start_x, start_y, where, state)
    return problems


def check_background(entry, name_bytes, data_dir, where):
    problems = []
    if len(name_bytes) > BACKGROUND_LIMIT:
        problems.append(f'{where}: background name is {len(name_bytes)} bytes, limit {BACKGROUND_LIMIT}')
    name = name_bytes.decode(TEXT_ENCODING, errors='replace')
    if name != entry.background:
        problems.append(f'{where}: background is {name!r}, the art is named {entry.background!r}')
    door = SHRINE_DOOR_MARK in name
    if door != (entry.path == 'stage/02'):
        problems.append(f'{where}: only the puppeteer shrine stage may (and must) name '
                        f'"{SHRINE_DOOR_MARK}" in its background')
    if (KURVELA_MARK in name) != (entry.path == 'stage/05'):
        problems.append(f'{where}: only the star-gazer stage may (and must) name '
                        f'"{KURVELA_MARK}" in its background')
    picture = os.path.join(data_dir, 'img', 'stage', name)
    if not os.path.isfile(picture):
        problems.append(f'{where}: background picture {picture} is missing')
    return problems


def check_stage(entry, data_dir, enabled):
    where = entry.dat
    path = os.path.join(data_dir, entry.dat)
    try:
        with open(path, 'rb') as handle:
            data = handle.read()
        stage = decode_stage(data, where)
    except (OSError, StageBytesError) as error:
        return [f'{where}: cannot read: {error}']
    problems = []
    if stage.trailing:
        problems.append(f'{where}: record list ends early at a type byte above 7')
    if len(stage.title) > TITLE_LIMIT:
        problems.append(f'{where}: title is {len(stage.title)} bytes, limit {TITLE_LIMIT}')
    problems += check_background(entry, stage.background, data_dir, where)
    problems += check_map(entry, stage.cells, stage.start_x, stage.start_y, where)
    problems += check_records(entry, stage.objects,
                              [k for k in entry.bosses if k in enabled], where)
    problems += check_placements(stage.cells, stage.objects, where)
    problems += check_source(entry, data, enabled)
    return problems


def check_source(entry, data, enabled):
    """The source keeps every boss; the file must be exactly what the compiler makes of it."""
    where = os.path.relpath(entry.source)
    try:
        level = load_level(entry.source)
        compiled = encode_stage(level, enabled)
    except (OSError, LevelError, StageBytesError) as error:
        return [f'{where}: {error}']
    problems = check_records(entry, level.objects, entry.bosses, where)
    problems += check_placements(level.cells, level.objects, where)
    if compiled != data:
        problems.append(f'{entry.dat}: differs from what build_stages.py makes of {where}; '
                        f'run python3 tools/stages/build_all.py')
    return problems


def main(argv):
    if len(argv) != 2:
        print('usage: check_stages.py DATA_DIR', file=sys.stderr)
        return 2
    try:
        enabled = read_enabled_bosses()
    except (OSError, ValueError) as error:
        print(f'check_stages: {error}', file=sys.stderr)
        return 1
    problems = []
    for entry in STAGES:
        problems += check_stage(entry, argv[1], enabled)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'check_stages: {len(problems)} problems', file=sys.stderr)
        return 1
    print(f'check_stages: {len(STAGES)} stages can be cleared and match their sources')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
