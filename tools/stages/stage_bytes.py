"""The stage file byte layout, written and read.

    version      1 byte, always 2
    title        1 length byte + n bytes (n <= 63), ignored by the game
    background   1 length byte + n bytes (n <= 51), picture under img/stage/
    spare        1 byte, ignored by the game (we write 0)
    cells        900 bytes, row-major 30 x 30: 0 dirty, 1 wall, 2 clean,
                 3 dirty with a hidden spot (row 0 is forced to wall)
    start x / 10 1 byte
    start y / 10 1 byte (the feet)
    records      until the end: type (0..7), x / 10, y / 10,
                 1 length byte + n bytes of text (n <= 255)

The reader below follows the game's loader: a type above 7 or the end of
the file ends the record list; it never trusts a length past the end.
"""

from dataclasses import dataclass, field

from level_source import GRID, TEXT_ENCODING, PlacedObject

VERSION = 2
TITLE_LIMIT = 63
BACKGROUND_LIMIT = 51
RECORD_TEXT_LIMIT = 255


class StageBytesError(Exception):
    """A stage that cannot be written, or a file that cannot be read."""


def _text_field(text, limit, what):
    data = text.encode(TEXT_ENCODING)
    if len(data) > limit:
        raise StageBytesError(f'{what} {text!r} is {len(data)} bytes, limit {limit}')
    return bytes([len(data)]) + data


def encode_stage(level, enabled_bosses):
    """Bytes of the stage file; boss records whose type is not enabled are left out."""
    out = bytearray([VERSION])
    out += _text_field(level.title, TITLE_LIMIT, 'title')
    out += _text_field(level.background, BACKGROUND_LIMIT, 'background name')
    out.append(0)
    out += bytes(level.cells)
    out += bytes([level.start_x // 10, level.start_y // 10])
    for placed in level.objects:
        if placed.kind != 0 and placed.kind not in enabled_bosses:
            continue
        out += bytes([placed.kind, placed.x // 10, placed.y // 10])
        out += _text_field(placed.text, RECORD_TEXT_LIMIT, 'object text')
    return bytes(out)


@dataclass
class StageFile:
    version: int
    title: bytes
    background: bytes
    cells: list
    start_x: int
    start_y: int
    objects: list = field(default_factory=list)   # PlacedObject, text as bytes
    trailing: bytes = b''                          # bytes after the list ended


class _Reader:
    def __init__(self, data, origin):
        self.data, self.pos, self.origin = data, 0, origin

    def byte(self, what):
        if self.pos >= len(self.data):
            raise StageBytesError(f'{self.origin}: file ends inside {what} (offset {self.pos})')
        value = self.data[self.pos]
        self.pos += 1
        return value

    def text(self, what):
        length = self.byte(what + ' length')
        if self.pos + length > len(self.data):
            raise StageBytesError(f'{self.origin}: {what} of {length} bytes runs past the end')
        value = self.data[self.pos:self.pos + length]
        self.pos += length
        return value

    def at_end(self):
        return self.pos >= len(self.data)


def decode_stage(data, origin='stage'):
    reader = _Reader(data, origin)
    version = reader.byte('version')
    if version != VERSION:
        raise StageBytesError(f'{origin}: version is {version}, the game reads only {VERSION}')
    title = reader.text('title')
    background = reader.text('background name')
    reader.byte('spare byte')
    cells = [reader.byte('map cells') for _ in range(GRID * GRID)]
    start_x = reader.byte('start x') * 10
    start_y = reader.byte('start y') * 10
    stage = StageFile(version, title, background, cells, start_x, start_y)
    while not reader.at_end():
        kind = reader.byte('record type')
        if kind > 7:
            stage.trailing = data[reader.pos - 1:]
            break
        x = reader.byte('record x') * 10
        y = reader.byte('record y') * 10
        text = reader.text('record text')
        stage.objects.append(PlacedObject(kind, x, y, text))
    return stage
