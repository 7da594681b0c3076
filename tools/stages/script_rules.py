"""How the game reads the dialog scripts (stage/text.txt, stage/ending.txt).

Everything here works on the Shift-JIS bytes, the way the game does: every
test is a byte search anywhere in the line.

A section starts at the first line holding the key ("stage3") that holds
"end" exactly for the dialog after a clear.  After it, line by line, the first
rule that fits:
  1. normal play only: "exmode" starts a skipped block
  2. "endif" ends a skipped block
  3. inside a skipped block the line is dropped
  4. "break" ends the section
  5. normal play only: "ex" ends the section
  6. "//" marks a comment
  7. anything else is stored as a script line (at most 95).
Empty lines are skipped everywhere.
"""

from dataclasses import dataclass, field

MAX_STORED_LINES = 95        # the 96th stored line is a fatal error in the game
MAX_LINE_BYTES = 511
ROW_BREAK = b'\\\\'
MAX_ROWS = 3
FACE_COMMANDS = b'ISB'       # load a face picture
SIDE_COMMANDS = b'CD'        # make a side speak / fade it out
IGNORED_COMMANDS = b'FM'


def split_lines(data):
    """(line number, bytes) for every line, line ends removed."""
    lines = []
    for number, raw in enumerate(data.split(b'\n'), start=1):
        lines.append((number, raw.rstrip(b'\r')))
    if lines and lines[-1][1] == b'':
        lines.pop()
    return lines


def find_section(lines, key, after):
    """Index into lines of the section's header, or None."""
    for index, (_, line) in enumerate(lines):
        if key in line and (b'end' in line) == after:
            return index
    return None


@dataclass
class Section:
    header_line: int
    stored: list = field(default_factory=list)   # (line number, bytes)
    ended_by: str = 'end of file'                # 'break', 'ex' or 'end of file'
    ended_at: int = 0


def read_section(lines, header_index, extra):
    """The script lines the game stores for one section in normal or Extra play."""
    section = Section(header_line=lines[header_index][0])
    skipping = False
    for number, line in lines[header_index + 1:]:
        if line == b'':
            continue
        if not extra and b'exmode' in line:
            skipping = True
        elif b'endif' in line:
            skipping = False
        elif skipping:
            continue
        elif b'break' in line:
            section.ended_by, section.ended_at = 'break', number
            return section
        elif not extra and b'ex' in line:
            section.ended_by, section.ended_at = 'ex', number
            return section
        elif b'//' in line:
            continue
        else:
            section.stored.append((number, line))
    return section


@dataclass
class ScriptLine:
    kind: str            # 'face', 'side', 'ignored' or 'message'
    command: str = ''    # first letter for commands
    right: bool = False  # second byte 'E' selects the right-hand face
    argument: bytes = b''


def classify(line):
    """What the dialog player makes of a stored line."""
    first = line[:1]
    right = line[1:2] == b'E'
    tab = line.find(b'\t')
    argument = line[tab + 1:] if tab >= 0 else line
    if first and first in FACE_COMMANDS:
        return ScriptLine('face', first.decode(), right, argument)
    if first and first in SIDE_COMMANDS:
        return ScriptLine('side', first.decode(), right, argument)
    if first and first in IGNORED_COMMANDS:
        return ScriptLine('ignored', first.decode(), right, argument)
    return ScriptLine('message', argument=argument)


def game_rows(message):
    """Rows as the game cuts them: at the first two byte pairs 0x5C 0x5C."""
    return message.split(ROW_BREAK, MAX_ROWS - 1)
