"""What the game asks of its pictures: paths, cell sizes, colour keys and animation names.

The generators draw to these numbers and check_art.py verifies the data folder against
them, so this module is the one place where the game's expectations are written down.
Paths are relative to the game folder (data/).
"""

# Colour keys (exact RGB that the game treats as see-through).
KEY_BLACK = (0, 0, 0)
KEY_WHITE = (255, 255, 255)
KEY_YELLOW = (255, 255, 0)
KEY_POINT = (255, 255, 20)
KEY_RED = (255, 0, 0)
KEY_GREEN = (0, 255, 0)
KEY_BLUE = (0, 0, 255)
KEY_SKY = (0, 127, 255)
KEY_KASRIN = (128, 190, 255)
KEY_PELUNE = (11, 255, 90)
KEY_KURVELA = (159, 198, 144)
KEY_GOLD = (236, 213, 0)
KEY_LIFE = (166, 202, 240)

# Every bullet sheet carries all nine colours, so any colour a pattern asks for exists.
BULLET_COLOURS = ("red", "blue", "green", "aqua", "yellow", "orange", "purple", "white", "gray")

TOMERI_NAMES = ("BackWait", "FrontWait", "SideWait", "BackWalk", "FrontWalk", "SideWalk",
                "FrontSweep", "BackSweep", "Damage", "BarrierFront", "BarrierBack", "Victory")

ZENKIRA_NAMES = tuple(d + s for d in ("Front", "Back", "Left") for s in ("Walk", "Wait")) + (
    "RightWait", "LeftQuickDraw",
    "LeftQuickDraw3", "FrontQuickDraw3", "BackQuickDraw3",
    "LeftQuickDrawLast", "FrontQuickDrawLast", "BackQuickDrawLast",
    "LeftSlash", "FrontSlash", "BackSlash",
    "LeftSlashLast", "FrontSlashLast", "BackSlashLast")

KASRIN_NAMES = ("FrontStop", "RightStop", "LeftStop", "BackStop",
                "FrontWalk", "BackWalk", "RightWalk", "LeftWalk") + tuple(
    "%sK%d" % (d, k) for d in ("Left", "Front", "Back") for k in range(1, 8))


def _sheet(base, cell, key, cols, names, additive=False, solid=False, holes_ok=()):
    """One sprite sheet: base path without extension, cell size, key, columns, names asked for.

    additive sheets are drawn with additive blending, so dark pixels vanish. On solid
    sheets (bullets, items, fuzzballs) every cell is one closed shape, so a key-coloured
    pixel enclosed by the art is a hole punched by mistake; holes_ok lists names whose
    art is a ring or a spark. Figures may show the ground between arm and body.
    """
    return {"base": base, "cell": cell, "key": key, "cols": cols, "names": tuple(names),
            "additive": additive, "solid": solid, "holes_ok": tuple(holes_ok)}


SHEETS = (
    _sheet("img/tomeri/tomeri_anime4", (80, 85), KEY_SKY, 6, TOMERI_NAMES),
    _sheet("img/kedama/毛玉", (32, 32), KEY_RED, 6, ("normal", "shot", "damage")),  # fuzz may enclose specks
    _sheet("img/tama/tama_12", (12, 12), KEY_YELLOW, 6, BULLET_COLOURS, solid=True),
    _sheet("img/tama/point", (20, 20), KEY_POINT, 6,
           ("baz", "suka", "1", "2", "3", "4", "5", "6", "1up"), holes_ok=("baz",), solid=True),
    _sheet("img/dtama/dtama", (12, 12), KEY_YELLOW, 6, ("Dtama_normal", "Dtama"), solid=True),
    _sheet("img/tama/魔方陣もどきのコピー", (822, 822), KEY_BLACK, 6, (), additive=True),
    _sheet("img/tama/bullet6", (20, 20), KEY_YELLOW, 6, BULLET_COLOURS, solid=True),
    _sheet("img/tama/circle", (32, 32), KEY_BLUE, 6, ("magic",) + BULLET_COLOURS, holes_ok=("magic",), solid=True),
    _sheet("img/tama/littlestar", (12, 12), KEY_YELLOW, 1, BULLET_COLOURS, additive=True),
    _sheet("img/tama/big", (48, 48), KEY_WHITE, 6, BULLET_COLOURS, solid=True),
    _sheet("img/tama/star", (32, 32), KEY_YELLOW, 4, BULLET_COLOURS, additive=True),
    _sheet("img/tama/middle", (24, 24), KEY_YELLOW, 6, BULLET_COLOURS, solid=True),
    _sheet("img/tama/kusabi", (32, 32), KEY_YELLOW, 2, BULLET_COLOURS, solid=True),
    _sheet("img/Pelune/Pelune", (50, 75), KEY_PELUNE, 6,
           ("FrontWalk3", "LeftWalk", "RightWalk", "BackWalk", "FrontWalk", "RightStop")),
    _sheet("img/ningyo/ningyo", (24, 24), KEY_YELLOW, 6, ("Right", "Left", "Black")),
    _sheet("img/Frizel/FrizelFront", (44, 55), KEY_GREEN, 6,
           ("FrontWalk3", "Front", "Right", "Left", "Fromt")),  # "Fromt" is the name the game asks for
    _sheet("img/Kasrin/kasrin", (42, 71), KEY_KASRIN, 6, KASRIN_NAMES),
    _sheet("img/Kasrin/kasrin-h", (70, 80), KEY_KASRIN, 6, ("FrontWalk", "Right", "Left", "Front", "Back")),
    _sheet("img/moribel/moribel", (50, 75), KEY_YELLOW, 6, ("Front", "Back", "Left", "Right", "test1", "test2")),
    _sheet("img/zenkira/zenkira23", (84, 96), KEY_SKY, 6, ZENKIRA_NAMES),
    _sheet("img/zenkira/yurei1", (40, 60), KEY_SKY, 6, ("Yurei",)),
    _sheet("img/Kurvela/kurvela", (80, 75), KEY_KURVELA, 6, ("FrontWalk", "Right", "Front", "Back")),
    _sheet("img/staff0", (640, 480), KEY_GREEN, 6, (), holes_ok=("*",)),
    _sheet("img/staff1", (640, 480), KEY_GREEN, 6, (), holes_ok=("*",)),
    _sheet("img/staff2", (640, 480), KEY_GREEN, 6, (), holes_ok=("*",)),
)

# Sheets whose every animation of several rows must move (no two-row animation may repeat
# one picture), and animations that must be poses of their own, not copies of another's rows.
MUST_MOVE = ("img/tomeri/tomeri_anime4",)
OWN_POSES = {"img/tomeri/tomeri_anime4": (("Victory", "FrontWait"), ("Damage", "FrontWait"))}

# Animations that another name extends by prefix: the shorter one must end on a held row
# placed before the longer names, or it runs on into them.
HELD_BEFORE_LONGER = {
    "img/tama/point": (("1", ("1up",)),),
    "img/zenkira/zenkira23": (("LeftQuickDraw", ("LeftQuickDraw3", "LeftQuickDrawLast")),
                              ("LeftSlash", ("LeftSlashLast",)),
                              ("FrontSlash", ("FrontSlashLast",)),
                              ("BackSlash", ("BackSlashLast",))),
}
# The landed dirt bullet also cycles the flight rows; it needs rows of its own after them,
# and the flight rows must keep moving.
LANDED_AFTER_FLIGHT = {"img/dtama/dtama": ("Dtama_normal", "Dtama")}

HOLD = 10000  # a duration of at least this never advances by itself

# The title draws its logo this many pixels left of the screen: those columns must stay empty.
TITLE_LOGO_OFFSCREEN = 20

# Single pictures: path -> (key or None for alpha pictures, size rule, forbidden colours).
# size rule: ("exact", w, h), ("min", w, h), ("max", w, h) or ("range", wmin, wmax, hmin, hmax).
NO_BLUE_GREEN = (KEY_BLUE, KEY_GREEN)
SINGLE_IMAGES = {
    "img/flash8.bmp": (KEY_BLACK, ("min", 680, 680), ()),
    "img/font.bmp": (KEY_GREEN, ("min", 416, 345), ()),
    "img/life.bmp": (KEY_LIFE, ("exact", 20, 20), ()),
    "img/etc.bmp": (KEY_YELLOW, ("exact", 240, 40), ()),
    "img/title_logo.png": (KEY_YELLOW, ("max", 660, 195), ()),  # clear of the menu panel at y 205
    "img/circle_logo.bmp": (KEY_YELLOW, ("exact", 240, 240), ()),
    "img/circle_kasrin.bmp": (KEY_YELLOW, ("range", 150, 170, 140, 160), ()),
    "img/yajirushi.bmp": (KEY_YELLOW, ("min", 16, 16), ()),
    "img/hit3.png": (KEY_YELLOW, ("range", 40, 120, 40, 120), ()),
    "img/hitmark.png": (KEY_YELLOW, ("range", 7, 15, 7, 15), ()),
    "img/stage/door.bmp": (KEY_YELLOW, ("min", 64, 80), ()),
    "img/stage/kurvelaback_2.bmp": (KEY_YELLOW, ("exact", 480, 480), ()),
    "img/stage/tsutsuji.bmp": (KEY_WHITE, ("exact", 80, 48), ()),
    "img/state.bmp": (KEY_RED, ("min", 365, 364), ()),
    "img/title.png": (KEY_GOLD, ("exact", 640, 480), (KEY_GOLD,) + NO_BLUE_GREEN),
    "img/tomeri/barrier_0.png": (KEY_GOLD, ("range", 110, 130, 40, 100), ()),
    "img/tomeri/barrier_1.png": (KEY_GOLD, ("exact", 130, 235), ()),
    "img/tomeri/barrier_2.png": (KEY_GOLD, ("exact", 130, 235), ()),
    "img/tomeri/barrier_3.png": (KEY_GOLD, ("exact", 130, 235), ()),
    "img/tomeri/barrier_amulet_back.png": (KEY_GOLD, ("exact", 130, 235), ()),
    "img/tomeri/barrier_amulet_front.png": (KEY_GOLD, ("exact", 130, 235), ()),
    # Glow pictures with a white key (the laser fades out through its alpha, the soft
    # circle adds its black as nothing): pure white would punch holes, so none may hold it.
    "img/laser.png": (KEY_WHITE, ("range", 16, 256, 8, 256), (KEY_WHITE,)),
    "img/circle_alpha.png": (KEY_WHITE, ("range", 32, 256, 32, 256), (KEY_WHITE,)),
    "img/tama/魔方陣もどきのコピー.png": (KEY_BLACK, ("exact", 822, 822), (KEY_WHITE,)),
    "img/ningyo/照準.png": (KEY_WHITE, ("exact", 30, 30), ()),
    "img/rightback2.bmp": (KEY_GREEN, ("exact", 160, 480), ()),
    "icon16.png": (None, ("exact", 16, 16), ()),
    "icon48.png": (None, ("exact", 48, 48), ()),
    "icon256.png": (None, ("exact", 256, 256), ()),
}
for _i in range(1, 19):
    SINGLE_IMAGES["img/Effects/kyupin %03d.png" % _i] = (KEY_BLACK, ("range", 64, 800, 64, 800), ())

CAST = ("tomeri", "kasrin", "frizel", "pelune", "zenkira", "moribel", "kurvela")
MOODS = ("normal", "happy", "angry", "surprised")
for _who in CAST:
    SINGLE_IMAGES["img/face/%s_s.png" % _who] = (KEY_GREEN, ("range", 60, 160, 120, 480), ())
    for _mood in MOODS:
        SINGLE_IMAGES["img/face/%s_%s.png" % (_who, _mood)] = (None, ("range", 200, 240, 300, 420), NO_BLUE_GREEN)
for _name in ("ED01", "ED_BAD02", "ED_GOOD01"):
    SINGLE_IMAGES["img/face/%s.png" % _name] = (None, ("exact", 640, 480), NO_BLUE_GREEN)

STAGE_TITLE_FRAMES = 40
STAGE_TITLE_COUNT = 7
for _s in range(1, STAGE_TITLE_COUNT + 1):
    for _f in range(1, STAGE_TITLE_FRAMES + 1):
        SINGLE_IMAGES["img/stage/Stage%d/Stage%d %03d.png" % (_s, _s, _f)] = (None, ("max", 440, 415), NO_BLUE_GREEN)

# Stage backgrounds (black key: pure black shows what lies beneath). Only the shrine with the
# sliding door may hold black, in its doorway and its open window where the sight doll idles.
BACKGROUNDS = ("stage1.png", "stage2.png", "stage3_0.png", "stage4.png", "stage5.png",
               "stage6_kurvela.png", "stage7.png", "stage8.png", "sp_shrine.png", "sp_roll.png", "sp_ranjou.png")
# (x0, y0, x1, y1), end exclusive. The doorway is the sliding door's; the sight doll wanders
# the whole window, seen through the panes between the lattice bars, under a rolled-up blind.
SHRINE_DOORWAY = (80, 96, 144, 176)
SHRINE_WINDOW = (158, 96, 243, 141)
SHRINE_BLIND_ROWS = 6
SHRINE_BARS = (171, 185, 199, 213, 227)  # left columns of the lattice bars, each 2 pixels wide


def _window_panes():
    x0, y0, x1, y1 = SHRINE_WINDOW
    edges = [x0] + [x for bar in SHRINE_BARS for x in (bar, bar + 2)] + [x1]
    return tuple((edges[k], y0 + SHRINE_BLIND_ROWS, edges[k + 1], y1) for k in range(0, len(edges), 2))


SHRINE_BLACK_AREAS = (SHRINE_DOORWAY,) + _window_panes()
for _bg in BACKGROUNDS:
    SINGLE_IMAGES["img/stage/" + _bg] = (KEY_BLACK, ("exact", 480, 480), (KEY_BLACK,))

# Staff-roll picture bands: (picture, source y, step, width, height, words); the words
# of a band with step == width form one continuous line of text.
STAFF_BANDS = (
    (0, 0, 90, 72, 60, 5), (0, 80, 61, 48, 40, 4), (0, 120, 32, 32, 30, 2), (0, 150, 32, 32, 30, 10),
    (0, 180, 32, 32, 30, 6), (0, 210, 32, 32, 30, 2), (0, 240, 32, 32, 30, 12), (0, 270, 32, 32, 30, 9),
    (0, 300, 32, 32, 30, 4), (0, 330, 32, 32, 30, 5), (0, 360, 32, 32, 30, 4),
    (1, 0, 32, 32, 30, 13), (1, 30, 32, 32, 30, 2),
    (2, 0, 32, 32, 30, 5), (2, 30, 32, 32, 30, 3), (2, 60, 32, 32, 30, 9), (2, 90, 32, 32, 30, 5),
    (2, 120, 32, 32, 30, 2), (2, 150, 32, 32, 30, 5), (2, 180, 32, 32, 30, 4), (2, 210, 32, 32, 30, 4),
    (2, 240, 32, 32, 30, 4), (2, 270, 32, 32, 30, 10), (2, 300, 32, 32, 30, 9), (2, 330, 32, 32, 30, 6),
)

# How the game draws each bullet kind: (sheet, names or None for every row, blend, strength).
# Kinds fading in pass through weaker blends; they are checked as they end up.
# The "magic" rows of the circle sheet are harmless hollow rings and are left out.
BULLET_DRAWS = (
    ("img/tama/tama_12", None, "none", 255),
    ("img/tama/bullet6", None, "none", 255),
    ("img/tama/circle", BULLET_COLOURS, "none", 255),
    ("img/tama/littlestar", None, "none", 255),   # the witch's burst keeps the sheet's blend
    ("img/tama/littlestar", None, "add", 255),
    ("img/tama/big", None, "none", 255),
    ("img/tama/big", ("red",), "add", 128),       # Kurvela's red spread
    ("img/tama/big", None, "add", 255),           # Moribel's blooms once grown
    ("img/tama/star", None, "add", 255),
    ("img/tama/middle", None, "none", 255),
    ("img/tama/kusabi", None, "none", 255),
    ("img/dtama/dtama", None, "none", 255),
)
# The three passes of a beam: (size factor, blend, strength, tinted by the beam colour).
BEAM_PASSES = ((1.2, "alpha", 96, True), (0.8, "alpha", 196, False), (0.8, "add", 96, False))
BEAM_TINTS = ((255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 128), (0, 0, 0))
# Scenery drawn over a stage's own background keeps that stage's floor.
SCENERY_OVER = {"kurvelaback_2.bmp": "stage6_kurvela.png"}
