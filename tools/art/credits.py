"""The staff-roll credit pictures img/staff0, staff1, staff2 (640 x 480, green key).

The game cuts each credit row into word pieces by a fixed table (required.STAFF_BANDS):
every band of a picture is one line of the credits, and each piece of it flies as a
bullet. So every line is drawn inside its band and nowhere else, and every piece of a
band carries some ink: a piece with nothing on it would be an invisible bullet that
still hurts. Headings are gold with a rule running out to both ends of the band; names
sit on dark plates as long as their band, which keeps them readable on the darkened
ground and marks out the pieces that can hit.

The credits name only what is true. Everything of the game itself (code, pictures,
sound, scenario, stages) is the work of the Kesmaru developers and their generators
under tools/. The third-party work the game ships or links is credited to its real
authors as the Debian copyright files of those packages give them: the in-game font
VL Gothic (data/font/RinxFontM-LICENSE.txt), the DejaVu fonts whose letters the
generators draw into the pictures, SDL2 with SDL2_image and SDL2_ttf, and libogg,
libvorbis and libvorbisfile.
"""
import palette as P
import required
from canvas import linear, new_surface, polygon, rounded_rect, save_keyed, set_colour, text

# The credit line of each band, keyed by (picture, source y). Bands of picture 2 that
# the layout shows several times hold a credit that comes back for several roles.
LETTERS, HEADING, NAME, CLOSING_TITLE, CLOSING = "letters", "heading", "name", "closing title", "closing"
CREDITS = {
    (0, 0): (LETTERS, "STAFF"),
    (0, 80): (LETTERS, "ROLL"),
    (0, 120): (HEADING, "Program"),
    (2, 0): (NAME, "Kesmaru developers"),  # program, graphics, sound
    (0, 150): (HEADING, "Japanese Font"),
    (2, 30): (NAME, "VL Gothic"),
    (0, 180): (HEADING, "Graphics"),
    (2, 60): (NAME, "made with our own generators"),  # graphics, sound, stages
    (2, 90): (NAME, "letters: DejaVu"),
    (2, 120): (NAME, "& Vera"),
    (0, 210): (HEADING, "Sound"),
    (0, 240): (HEADING, "SDL2 \u00b7 SDL2_image \u00b7 SDL2_ttf"),
    (2, 150): (NAME, "Sam Lantinga et al."),
    (0, 270): (HEADING, "VL Gothic by"),
    (2, 180): (NAME, "Daisuke Suzuki"),
    (0, 300): (HEADING, "based on"),
    (2, 210): (NAME, "M+ FONTS"),
    (2, 240): (NAME, "Sazanami"),
    (0, 330): (HEADING, "Scenario"),
    (2, 270): (NAME, "Kesmaru developers"),  # scenario, stages
    (0, 360): (HEADING, "Stages"),
    (1, 0): (HEADING, "libogg \u00b7 libvorbis \u00b7 libvorbisfile"),
    (2, 300): (NAME, "Xiph.Org Foundation"),
    (1, 30): (CLOSING_TITLE, "Kesmaru"),  # stands at y 200 until the end
    (2, 330): (CLOSING, "Thank you for playing!"),  # stands at y 280 below it
}

GOLD_TOP = (255, 246, 214)
GOLD_RIM = (120, 70, 30)
NAME_TEXT = (240, 242, 252)
PLATE = (30, 32, 66)
PLATE_RIM = (150, 160, 222)
HEADING_FACE = "DejaVu Serif Condensed"
NAME_FACE = "DejaVu Sans Condensed"


def gold(top, bottom):
    return linear(0, top, 0, bottom, [(0, GOLD_TOP, 1), (1, P.UI_GOLD, 1)])


def band_extent(band):
    """(x0, y0, width, height) of the whole strip the layout cuts from a band."""
    _pic, y, step, w, h, words = band
    return 0, y, (words - 1) * step + w, h


def big_letters(ctx, band, word):
    """STAFF and ROLL: one letter in each piece, the pieces apart by their step."""
    _pic, y, step, w, h, words = band
    assert len(word) == words, word
    for k, letter in enumerate(word):
        ctx.save()
        ctx.rectangle(step * k, y, w, h)
        ctx.clip()
        text(ctx, letter, step * k + w / 2, y + h * 0.82, h * 0.78, gold(y + h * 0.2, y + h * 0.85),
             face="DejaVu Serif", anchor="centre", outline=GOLD_RIM, outline_width=3.5)
        ctx.restore()


def diamond(ctx, cx, cy, r):
    polygon(ctx, [(cx - r, cy), (cx, cy - r), (cx + r, cy), (cx, cy + r)])


def heading(ctx, band, line):
    """Gold title with a rule out to both ends, so even the outer pieces show."""
    x0, y, width, h = band_extent(band)
    size = 17 if width > 64 else 15
    ctx.save()
    ctx.rectangle(x0, y, width, h)
    ctx.clip()
    text_w = text(ctx, line, x0 + width / 2, y + h - 9, size, gold(y + 8, y + h - 8), face=HEADING_FACE,
                  anchor="centre", outline=GOLD_RIM, outline_width=3, fit_width=width - 6)
    gap = width / 2 - text_w / 2 - 6
    mid = y + h / 2 + 1
    if gap > 10:
        for side in (-1, 1):
            inner = x0 + width / 2 + side * (text_w / 2 + 6)
            outer = x0 + width / 2 + side * (width / 2 - 7)
            ctx.move_to(inner, mid)
            ctx.line_to(outer, mid)
            set_colour(ctx, GOLD_RIM)
            ctx.set_line_width(4)
            ctx.stroke()
            ctx.move_to(inner, mid)
            ctx.line_to(outer, mid)
            set_colour(ctx, P.UI_GOLD)
            ctx.set_line_width(1.6)
            ctx.stroke()
            diamond(ctx, outer, mid, 4.5)
            set_colour(ctx, GOLD_RIM)
            ctx.fill()
            diamond(ctx, outer, mid, 3)
            set_colour(ctx, GOLD_TOP)
            ctx.fill()
    ctx.restore()


def name(ctx, band, line):
    """A name on a dark plate as long as the band."""
    x0, y, width, h = band_extent(band)
    ctx.save()
    ctx.rectangle(x0, y, width, h)
    ctx.clip()
    rounded_rect(ctx, x0 + 1.5, y + 4.5, width - 3, h - 9, 7)
    set_colour(ctx, PLATE)
    ctx.fill_preserve()
    set_colour(ctx, PLATE_RIM)
    ctx.set_line_width(1.5)
    ctx.stroke()
    text(ctx, line, x0 + width / 2, y + h - 10, 16, NAME_TEXT, face=NAME_FACE, anchor="centre",
         outline=(14, 14, 34), outline_width=2.5, fit_width=width - 10)
    ctx.restore()


def closing_title(ctx, band, line):
    x0, y, width, h = band_extent(band)
    ctx.save()
    ctx.rectangle(x0, y, width, h)
    ctx.clip()
    text(ctx, line, x0 + width / 2, y + h - 8, 17, gold(y + 6, y + h - 6), face=HEADING_FACE, anchor="centre",
         outline=GOLD_RIM, outline_width=3, fit_width=width - 4)
    ctx.restore()


def closing(ctx, band, line):
    x0, y, width, h = band_extent(band)
    ctx.save()
    ctx.rectangle(x0, y, width, h)
    ctx.clip()
    text(ctx, line, x0 + width / 2, y + h - 9, 18, NAME_TEXT, face=HEADING_FACE, anchor="centre", italic=True,
         outline=(14, 14, 34), outline_width=3, fit_width=width - 6)
    ctx.restore()


DRAW = {LETTERS: big_letters, HEADING: heading, NAME: name, CLOSING_TITLE: closing_title, CLOSING: closing}


def build_staff():
    surfaces = [new_surface(640, 480) for _ in range(3)]
    for band in required.STAFF_BANDS:
        kind, line = CREDITS[band[:2]]
        DRAW[kind](surfaces[band[0]][1], band, line)
    for picture, (surf, _ctx) in enumerate(surfaces):
        save_keyed(surf, "img/staff%d.png" % picture, required.KEY_GREEN)
        # one still picture; the pieces are cut by source rectangles
        with open(__import__("canvas").DATA_DIR + "/img/staff%d.csv" % picture, "wb") as out:
            out.write(b"*,0\r\n")


def build_all():
    build_staff()

