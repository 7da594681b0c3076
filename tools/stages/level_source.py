"""Reads the readable level sources under tools/stages/levels/.

A level source is a small text file:

    # comment lines start with '#' only before the map
    title: the approach            (kept in the stage file, ignored by the game)
    background: stage1.png         (picture under data/img/stage/)
    start: 240 440                 (player feet, pixels, multiples of 10)
    object: 0 120 200              (type x y [text]; pixels, multiples of 10)
    object: 0 160 300 2            (a fuzzball placed from difficulty 2, Hard, upward)
    object: 0 200 300 0-0          (a fuzzball placed on Easy alone)
    object: 3 240 120 2
    map:
    ##############################  (30 rows of 30 characters)

A fuzzball's text names the difficulties (0 Easy, 1 Normal, 2 Hard, 3 Lunatic,
4 Extra) it appears at: "2" Hard and up, "0-0" Easy alone, "1-2" Normal and
Hard; without one it appears at every difficulty. So each difficulty holds its
own fuzzballs and the difficulty report's curve rises
(tools/autopilot/difficulty_report.py).

Map characters: '#' wall, '.' dirty floor, ',' or ' ' clean floor,
'*' dirty floor hiding a bonus.
"""

from dataclasses import dataclass, field

GRID = 30
CELL_DIRTY, CELL_WALL, CELL_CLEAN, CELL_HIDDEN = 0, 1, 2, 3
CELL_OF_CHAR = {'.': CELL_DIRTY, '#': CELL_WALL, ',': CELL_CLEAN,
                ' ': CELL_CLEAN, '*': CELL_HIDDEN}
CHAR_OF_CELL = {CELL_DIRTY: '.', CELL_WALL: '#', CELL_CLEAN: ',',
                CELL_HIDDEN: '*'}
TEXT_ENCODING = 'cp932'


class LevelError(Exception):
    """A level source the compiler refuses, with file and line."""


@dataclass
class PlacedObject:
    kind: int          # 0 fuzzball, 1..7 bosses
    x: int             # pixels
    y: int             # pixels (feet)
    text: str = ''     # handed to the object's placement


@dataclass
class Level:
    title: str
    background: str
    start_x: int
    start_y: int
    objects: list = field(default_factory=list)
    cells: list = field(default_factory=list)   # 900 codes, row-major


def parse_level(text, origin):
    """Turns the source text into a Level or raises LevelError."""
    headers = {}
    objects = []
    rows = []
    in_map = False
    for number, raw in enumerate(text.split('\n'), start=1):
        where = f'{origin}:{number}'
        line = raw.rstrip('\r')
        if in_map:
            if line.strip() == '' and len(rows) == GRID:
                continue
            rows.append((where, line))
            continue
        stripped = line.strip()
        if stripped == '' or stripped.startswith('#'):
            continue
        key, colon, value = stripped.partition(':')
        if not colon:
            raise LevelError(f'{where}: expected "key: value", got {stripped!r}')
        key = key.strip()
        value = value.strip()
        if key == 'map':
            in_map = True
        elif key == 'object':
            objects.append(_parse_object(value, where))
        elif key in ('title', 'background', 'start'):
            if key in headers:
                raise LevelError(f'{where}: "{key}" given twice')
            headers[key] = (where, value)
        else:
            raise LevelError(f'{where}: unknown key "{key}"')
    for key in ('title', 'background', 'start'):
        if key not in headers:
            raise LevelError(f'{origin}: missing "{key}:" line')
    start_x, start_y = _parse_position(headers['start'][1], headers['start'][0])
    return Level(title=headers['title'][1], background=headers['background'][1],
                 start_x=start_x, start_y=start_y, objects=objects,
                 cells=_parse_map(rows, origin))


def _parse_object(value, where):
    parts = value.split(None, 3)
    if len(parts) < 3:
        raise LevelError(f'{where}: object needs "type x y [text]"')
    try:
        kind = int(parts[0])
    except ValueError:
        raise LevelError(f'{where}: object type {parts[0]!r} is not a number')
    if not 0 <= kind <= 7:
        raise LevelError(f'{where}: object type {kind} is not 0..7')
    x, y = _parse_position(' '.join(parts[1:3]), where)
    text = parts[3] if len(parts) == 4 else ''
    return PlacedObject(kind, x, y, text)


def _parse_position(value, where):
    parts = value.split()
    if len(parts) != 2:
        raise LevelError(f'{where}: expected two numbers "x y", got {value!r}')
    try:
        x, y = int(parts[0]), int(parts[1])
    except ValueError:
        raise LevelError(f'{where}: position {value!r} is not two numbers')
    for name, v in (('x', x), ('y', y)):
        # The stage file keeps positions divided by ten in one unsigned byte.
        if v % 10 or not 0 <= v <= 2550:
            raise LevelError(f'{where}: {name} = {v} must be a multiple of 10 in 0..2550')
    return x, y


def _parse_map(rows, origin):
    if len(rows) != GRID:
        raise LevelError(f'{origin}: map has {len(rows)} rows, needs {GRID}')
    cells = []
    for where, row in rows:
        if len(row) != GRID:
            raise LevelError(f'{where}: map row has {len(row)} characters, needs {GRID}')
        for column, char in enumerate(row):
            if char not in CELL_OF_CHAR:
                raise LevelError(f'{where}: column {column}: unknown map character {char!r}')
            cells.append(CELL_OF_CHAR[char])
    if any(code != CELL_WALL for code in cells[:GRID]):
        raise LevelError(f'{origin}: the top map row must be all wall')
    return cells


def load_level(path):
    with open(path, encoding='utf-8') as handle:
        return parse_level(handle.read(), str(path))


def render_map(cells):
    """The map as source rows (for messages and tests)."""
    return [''.join(CHAR_OF_CELL[cells[r * GRID + c]] for c in range(GRID))
            for r in range(GRID)]
