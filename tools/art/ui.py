"""Side panel, HUD font, gauges, barrier pictures and stage titles."""
import math

import numpy as np

import palette as P
import required
from canvas import ellipse, polygon, radial, rounded_rect, set_colour, new_surface, rgba_of, save, save_keyed, \
    linear, text, flatten_keyed, avoid_colours

HUD_FACE = "DejaVu Sans"


# --- img/font.bmp: glyphs at fixed rectangles ---

def glyph(ctx, string, x, y, w, h, size, colour=P.UI_TEXT, anchor="left", face=HUD_FACE, fit=True, descent=4):
    """A label in the box (x, y, w, h), its baseline `descent` pixels above the box's bottom."""
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ax = {"left": x + 1, "centre": x + w / 2, "right": x + w - 1}[anchor]
    text(ctx, string, ax, y + h - descent, size, colour, face=face, anchor=anchor, outline=P.UI_DARK,
         outline_width=2.5, fit_width=(w - 3) if fit else None)
    ctx.restore()


def build_font():
    surf, ctx = new_surface(416, 345)
    gold = linear(0, 0, 0, 23, [(0, (255, 250, 220), 1), (1, P.UI_GOLD, 1)])
    for d, ch in enumerate("0123456789:%/*=."):
        ctx.save()
        ctx.rectangle(18 * d, 0, 16, 23)
        ctx.clip()
        text(ctx, ch, 18 * d + 5, 19, 16, gold, anchor="centre", outline=P.UI_DARK, outline_width=2.5, fit_width=10)
        ctx.restore()
    glyph(ctx, "#", 288, 0, 20, 23, 16, anchor="centre")
    glyph(ctx, "×", 400, 0, 16, 20, 16, anchor="centre")
    labels = ((1, "Easy", (140, 230, 140)), (2, "Normal", (140, 200, 250)), (3, "Hard", (250, 190, 110)),
              (4, "Lunatic", (230, 120, 230)), (5, "Extra", (250, 110, 110)))
    for row, word, colour in labels:
        glyph(ctx, word, 0, 25 * row, 95, 20, 17, colour, face="DejaVu Serif")
    # The side panel shows only the top 20 pixels of every caption row, and
    # the tally the same rows 25 high: the words sit wholly in the top 20,
    # descenders included ("Player").
    captions = ("Hi-Score", "Score", "Time", "Player")
    for row, word in enumerate(captions, start=6):
        glyph(ctx, word, 0, 25 * row, 100, 20, 14, descent=5)
    glyph(ctx, "Point/Next", 0, 300, 100, 20, 14, descent=5)
    glyph(ctx, "Barrier", 0, 325, 100, 20, 14, descent=5)
    # these two share their line with the value digits from x 530, so they stay 43 px short;
    # they keep the other captions' size, "Chain" a little narrowed to fit
    glyph(ctx, "Chain", 0, 250, 43, 20, 14, descent=5)
    glyph(ctx, "Bank", 0, 275, 43, 20, 14, descent=5)
    glyph(ctx, "WARNING!", 100, 25, 70, 20, 13, (255, 90, 80))
    tally = ((50, "Clear Bonus"), (75, "Time Bonus"), (100, "Difficulty ×"), (125, "Total"))
    for y, word in tally:
        glyph(ctx, word, 100, y, 100, 25, 14)
    for s in range(7):
        glyph(ctx, str(s + 1), 118 + 18 * s, 150, 16, 25, 18, P.UI_GOLD, anchor="centre")
    glyph(ctx, "STAGE", 100, 175, 55, 25, 16, P.UI_GOLD)
    glyph(ctx, "CLEAR", 100, 200, 70, 25, 16, P.UI_GOLD)
    glyph(ctx, "Next stage: press Z", 100, 225, 180, 25, 14)
    glyph(ctx, "To the ending: press Z", 100, 250, 180, 25, 14)
    save_keyed(surf, "img/font.bmp", required.KEY_GREEN)


# --- img/state.bmp: barrier bar rows and the cleaning gauge ---

LEVEL_COLOURS = ((60, 56, 70), (90, 150, 250), (110, 220, 130), (250, 200, 80), (255, 236, 150))


def build_state():
    surf, ctx = new_surface(365, 364)
    for row in range(5):
        y = 32 * row
        rounded_rect(ctx, 225, y + 2, 138, 28, 6)
        set_colour(ctx, P.UI_DARK)
        ctx.fill()
        # label on the left (always shows the next level's picture)
        glyph(ctx, "B", 227, y + 4, 18, 24, 16, LEVEL_COLOURS[max(row, 1)], anchor="centre")
        ellipse(ctx, 258, y + 16, 9, 9)
        set_colour(ctx, LEVEL_COLOURS[max(row, 1)])
        ctx.fill()
        # progress track, x 47..112 of the bar
        ctx.rectangle(224 + 47, y + 8, 66, 16)
        if row == 0:
            set_colour(ctx, (30, 28, 36))
        else:
            ctx.set_source(linear(0, y + 8, 0, y + 24, [(0, P.shade(LEVEL_COLOURS[row], 1.4), 1),
                                                          (1, LEVEL_COLOURS[row], 1)]))
        ctx.fill()
        # pips: how many barriers are ready (right part, x 113..139)
        for k in range(min(row, 3)):
            ellipse(ctx, 224 + 119 + 8 * k, y + 16, 3.2, 3.2)
            set_colour(ctx, (255, 240, 160) if row == 4 else (240, 240, 250))
            ctx.fill()
    # cleaning gauge frame at (224, 161), 141 x 105: a tube on the left, the percent digits to its right
    rounded_rect(ctx, 226, 163, 137, 101, 8)
    set_colour(ctx, P.UI_DARK)
    ctx.fill_preserve()
    set_colour(ctx, P.UI_GOLD)
    ctx.set_line_width(2)
    ctx.stroke()
    rounded_rect(ctx, 232, 168, 28, 88, 5)
    set_colour(ctx, (20, 20, 26))
    ctx.fill()
    glyph(ctx, "Clean", 264, 168, 80, 22, 15, P.UI_GOLD)
    # filling at (224, 279)..(365, 364), bottom-up: only the tube, the digits stay uncovered
    ctx.rectangle(234, 279, 24, 85)
    ctx.set_source(linear(0, 279, 0, 364, [(0, (150, 250, 200), 1), (1, (40, 170, 120), 1)]))
    ctx.fill()
    for y in range(283, 364, 10):
        ctx.rectangle(234, y, 24, 1)
        set_colour(ctx, (230, 255, 240), 0.6)
        ctx.fill()
    save_keyed(surf, "img/state.bmp", required.KEY_RED)


def build_side_panel():
    surf, ctx = new_surface(160, 480)
    ctx.rectangle(0, 0, 160, 480)
    ctx.set_source(linear(0, 0, 160, 480, [(0, (92, 30, 40), 1), (1, (46, 20, 36), 1)]))
    ctx.fill()
    for k in range(0, 480, 24):  # asanoha-like diagonal lattice
        ctx.move_to(0, k)
        ctx.line_to(160, k + 80)
        ctx.move_to(160, k)
        ctx.line_to(0, k + 80)
    set_colour(ctx, (130, 50, 60), 0.5)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.rectangle(0, 0, 4, 480)
    set_colour(ctx, P.UI_GOLD)
    ctx.fill()
    save_keyed(surf, "img/rightback2.bmp", required.KEY_GREEN)

    surf, ctx = new_surface(20, 20)  # life icon: a small red-white amulet bow
    for sign in (-1, 1):
        polygon(ctx, [(10, 10), (10 + sign * 9, 3), (10 + sign * 9, 17)])
        set_colour(ctx, P.SHRINE_RED)
        ctx.fill_preserve()
        set_colour(ctx, (90, 10, 20))
        ctx.set_line_width(1)
        ctx.stroke()
    ellipse(ctx, 10, 10, 3, 3)
    set_colour(ctx, P.SHRINE_WHITE)
    ctx.fill()
    save_keyed(surf, "img/life.bmp", required.KEY_LIFE)


# --- barrier pictures (tinted ones are white/grey) ---

def build_barrier():
    surf, ctx = new_surface(120, 90)  # ground ring around the feet
    for r, w in ((54, 3), (44, 1.5)):
        ellipse(ctx, 60, 45, r, r * 0.38)
        set_colour(ctx, (250, 220, 120))
        ctx.set_line_width(w)
        ctx.stroke()
    for k in range(8):
        a = k * math.pi / 4
        ellipse(ctx, 60 + 49 * math.cos(a), 45 + 18.6 * math.sin(a), 3, 3)
        set_colour(ctx, (255, 120, 100))
        ctx.fill()
    save_keyed(surf, "img/tomeri/barrier_0.png", required.KEY_GOLD)
    for name, soft in (("barrier_1", 1.0), ("barrier_2", 0.8), ("barrier_3", 0.6)):
        surf, ctx = new_surface(130, 235)
        # a column of light: bright in the middle, fading to black (adds nothing) at the sides and top
        ctx.rectangle(0, 0, 130, 235)
        ctx.set_source(linear(0, 0, 130, 0, [(0, (0, 0, 0), 1), (0.5, (235, 235, 235), 1), (1, (0, 0, 0), 1)]))
        ctx.fill()
        ctx.rectangle(0, 0, 130, 235)
        ctx.set_source(linear(0, 0, 0, 235, [(0, (0, 0, 0), 1), (0.45, (0, 0, 0), 1.0 - soft), (1, (0, 0, 0), 0.0)]))
        ctx.fill()
        save_keyed(surf, "img/tomeri/%s.png" % name, required.KEY_GOLD)
    for name, front in (("barrier_amulet_back", False), ("barrier_amulet_front", True)):
        surf, ctx = new_surface(130, 235)
        for k in range(4):
            a = k * math.pi / 2 + (0.0 if front else math.pi / 4)
            x = 65 + 48 * math.cos(a)
            y = 150 + 30 * math.sin(a) - 50 * (k % 2)
            if (math.sin(a) > 0) != front:
                continue
            ctx.rectangle(x - 7, y - 14, 14, 28)
            set_colour(ctx, (250, 246, 236))
            ctx.fill_preserve()
            set_colour(ctx, P.SHRINE_RED)
            ctx.set_line_width(1.5)
            ctx.stroke()
            ctx.rectangle(x - 3, y - 9, 6, 18)
            ctx.fill()
        save_keyed(surf, "img/tomeri/%s.png" % name, required.KEY_GOLD)


# --- stage titles: 40 frames of the stage name fading and sliding in ---

STAGE_TITLES = (
    ("Stage 1", "Morning Dew on the Approach"),
    ("Stage 2", "The Frozen Water Basin"),
    ("Stage 3", "A Doll Festival at the Shrine"),
    ("Stage 4", "Wind of the Half-Phantom Blade"),
    ("Stage 5", "Magic Circles under the Moon"),
    ("Stage 6", "Stardust over the Hall of Worship"),
    ("Stage 7", "The Last Great Cleaning"),
)


def title_frame(index, frame):
    big, sub = STAGE_TITLES[index]
    t = frame / 39.0
    ease = 1 - (1 - min(1.0, t * 1.6)) ** 3
    surf, ctx = new_surface(400, 300)
    ctx.push_group()
    y_line = 150
    ctx.rectangle(200 - 180 * ease, y_line + 4, 360 * ease, 2)
    set_colour(ctx, P.UI_GOLD)
    ctx.fill()
    text(ctx, big, 200 + 60 * (1 - ease), y_line - 10, 46, linear(0, 100, 0, 150, [(0, (255, 252, 240), 1),
                                                                                  (1, (250, 200, 120), 1)]),
         face="DejaVu Serif", anchor="centre", outline=(60, 20, 30), outline_width=4)
    sub_t = max(0.0, min(1.0, (t - 0.3) / 0.5))
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(min(1.0, t * 2.2))
    if sub_t > 0:
        ctx.push_group()
        text(ctx, sub, 200 - 40 * (1 - sub_t), y_line + 36, 20, (240, 240, 250), face="DejaVu Serif",
             anchor="centre", outline=(30, 30, 60), outline_width=3, italic=True, fit_width=390)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(sub_t)
    rgba = rgba_of(surf)
    rgba[..., :3] = avoid_colours(rgba[..., :3].copy(), required.NO_BLUE_GREEN)
    return rgba


def build_stage_titles():
    for s in range(required.STAGE_TITLE_COUNT):
        for f in range(required.STAGE_TITLE_FRAMES):
            save(title_frame(s, f), "img/stage/Stage%d/Stage%d %03d.png" % (s + 1, s + 1, f + 1))


def build_hit_mark():
    """The optional mark on Tomeri's hit point: a white dot in a red ring, dark-edged to read
    over bright bullets and dark dirt alike."""
    surf, ctx = new_surface(11, 11)
    ellipse(ctx, 5.5, 5.5, 5.0, 5.0)
    set_colour(ctx, (40, 10, 20))
    ctx.fill()
    ellipse(ctx, 5.5, 5.5, 4.0, 4.0)
    set_colour(ctx, (255, 60, 80))
    ctx.fill()
    ellipse(ctx, 5.5, 5.5, 2.2, 2.2)
    set_colour(ctx, (255, 255, 250))
    ctx.fill()
    save_keyed(surf, "img/hitmark.png", required.KEY_YELLOW)


def build_all():
    build_hit_mark()
    build_font()
    build_state()
    build_side_panel()
    build_barrier()
    build_stage_titles()
