"""Which stage files the game needs and what each one must hold.

Sources live in tools/stages/levels/<same relative path>.txt and compile to
data/<relative path>.dat.
"""

import os
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS_DIR = os.path.join(HERE, 'levels')
ENABLED_BOSSES_FILE = os.path.join(HERE, 'enabled_bosses.txt')

KEDAMA = 0
BOSS_NAMES = {1: 'Pelune', 2: 'Frizel', 3: 'Kasrin', 4: 'Moribel',
              5: 'Zenkira', 6: 'Kurvela', 7: 'last Kasrin'}
KASRIN_TYPES = (3, 7)          # a stage holding one of these gets no Extra intruder
MAX_RECORDS = 8                # enemy table slots
SHRINE_DOOR_MARK = 'tage3_0'   # the game keys the sliding door on this text
KURVELA_MARK = 'kurvela'       # and the second scenery on this one


@dataclass(frozen=True)
class StageSpec:
    path: str                  # relative to the data folder, without .dat
    background: str            # picture name fixed for the art
    bosses: tuple              # boss types the source must hold, in order
    staff_roll: bool = False
    special: bool = False      # ver1_10 stages: no dialogs, no intruder
    may_have_enemies: bool = True
    boss_texts: tuple = ()     # required placement texts (special stages)

    @property
    def dat(self):
        return self.path + '.dat'

    @property
    def source(self):
        return os.path.join(LEVELS_DIR, self.path + '.txt')

    def gets_intruder(self, kinds):
        """Extra adds the intruder unless a Kasrin record is there (never in special mode)."""
        return not self.special and not any(k in KASRIN_TYPES for k in kinds)


STAGES = (
    StageSpec('stage/00', 'stage1.png', (3,)),
    StageSpec('stage/01', 'stage2.png', (2,)),
    StageSpec('stage/02', 'stage3_0.png', (1,)),
    StageSpec('stage/03', 'stage4.png', (5,)),
    StageSpec('stage/04', 'stage5.png', (4,)),
    StageSpec('stage/05', 'stage6_kurvela.png', (6,)),
    StageSpec('stage/06', 'stage7.png', (7,)),
    StageSpec('stage/07', 'stage8.png', (), staff_roll=True),
    StageSpec('ver1_10/stage/00', 'sp_shrine.png', (), special=True, may_have_enemies=False),
    StageSpec('ver1_10/stage/01', 'sp_roll.png', (), staff_roll=True, special=True,
              may_have_enemies=False),
    StageSpec('ver1_10/stage/02', 'sp_ranjou.png', (7,), special=True, boss_texts=('lone',)),
    StageSpec('ver1_10/stage/03', 'sp_ranjou.png', (7,), special=True, boss_texts=('2',)),
    StageSpec('ver1_10/stage/04', 'sp_ranjou.png', (7, 7), special=True,
              boss_texts=('-1', '1')),
)

# Stage index 3 (Zenkira): the three bushes the code draws and cuts.
# Each bush's ground, (first column, last column, first row, last row).
BUSH_STAGE = 'stage/03'
BUSH_CELLS = ((15, 19, 3, 5), (16, 20, 12, 14), (17, 21, 21, 23))


def bush_cells():
    return [[(c, r) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]
            for c0, c1, r0, r1 in BUSH_CELLS]


def read_enabled_bosses(path=ENABLED_BOSSES_FILE):
    """Boss types listed one per line ('#' starts a comment)."""
    enabled = set()
    with open(path, encoding='utf-8') as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            try:
                kind = int(line)
            except ValueError:
                raise ValueError(f'{path}:{number}: {line!r} is not a boss type')
            if kind not in BOSS_NAMES:
                raise ValueError(f'{path}:{number}: {kind} is not a boss type (1..7)')
            enabled.add(kind)
    return enabled
