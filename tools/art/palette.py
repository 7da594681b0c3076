"""The colours of Kesmaru, shared by every generator so the families match."""


def shade(colour, factor):
    """Darker (factor < 1) or lighter (factor > 1, towards white) version of a colour."""
    if factor <= 1:
        return tuple(int(c * factor) for c in colour)
    t = factor - 1
    return tuple(int(c + (250 - c) * t) for c in colour)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


INK = (40, 28, 36)          # outlines of characters
SKIN = (255, 226, 206)
SKIN_SHADE = (236, 190, 170)
EYE_WHITE = (250, 250, 246)
CHEEK = (250, 170, 170)

# Tomeri: red and white shrine maiden
SHRINE_RED = (214, 40, 48)
SHRINE_WHITE = (248, 246, 240)
TOMERI_HAIR = (74, 46, 40)
BROOM_HANDLE = (186, 140, 84)
BROOM_STRAW = (226, 196, 110)

# bosses
KASRIN_BLACK = (46, 40, 58)
KASRIN_YELLOW = (250, 212, 74)
KASRIN_HAIR = (248, 222, 120)
FRIZEL_BLUE = (128, 196, 244)
FRIZEL_HAIR = (100, 170, 236)
ICE = (200, 240, 252)
PELUNE_BLUE = (64, 104, 200)
PELUNE_HAIR = (246, 226, 150)
ZENKIRA_GREEN = (70, 150, 96)
ZENKIRA_HAIR = (226, 228, 236)
MORIBEL_PURPLE = (120, 70, 170)
MORIBEL_HAIR = (170, 120, 210)
KURVELA_TEAL = (30, 92, 104)
KURVELA_HAIR = (60, 52, 96)
STAR_GOLD = (255, 230, 120)

# the shrine ground: kept at mid lightness, so that light bullet cores and additive stars
# (which can only brighten what lies under them) always stand out from it
GRAVEL = (160, 148, 122)
GRAVEL_DARK = (134, 122, 98)
STONE = (142, 140, 136)
STONE_DARK = (96, 94, 92)
MOSS = (104, 140, 78)
GRASS = (112, 160, 80)
GRASS_DARK = (78, 122, 60)
WOOD = (150, 92, 56)
WOOD_DARK = (100, 60, 40)
VERMILION = (222, 72, 40)
ROOF = (70, 74, 88)
WATER = (84, 150, 190)
EARTH = (140, 108, 74)

# bullet colours: (rim, core). The colour lives in the rim; every core is nearly white,
# the one thing that reads on grass, gravel, stone and dirt alike.
BULLET = {
    "red": ((236, 40, 50), (255, 236, 236)),
    "blue": ((40, 80, 246), (236, 242, 255)),
    "green": ((30, 200, 60), (236, 255, 236)),
    "aqua": ((24, 210, 230), (234, 255, 254)),
    "yellow": ((242, 214, 20), (255, 254, 232)),
    "orange": ((248, 140, 24), (255, 244, 228)),
    "purple": ((170, 60, 230), (250, 236, 255)),
    "white": ((196, 200, 214), (254, 254, 252)),
    "gray": ((92, 94, 104), (240, 240, 242)),
}

UI_TEXT = (250, 246, 236)
UI_GOLD = (246, 208, 90)
UI_DARK = (36, 30, 44)
