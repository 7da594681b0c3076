"""Tomeri, the fuzzballs, the dolls and the phantom: the small folk of the shrine."""
import math

import cairo

import palette as P
from canvas import ellipse, polygon, set_colour, radial
from figure import HEAD_Y, draw_figure
from sheets import Sheet


def _fill_line(ctx, colour, line=P.INK, width=0.02):
    set_colour(ctx, colour)
    ctx.fill_preserve()
    set_colour(ctx, line)
    ctx.set_line_width(width)
    ctx.stroke()


# --- Tomeri ---

def tomeri_bow(fig, layer):
    ctx, view = fig.ctx, fig.view
    want = "front" if view in ("back", "side") else "back"
    if layer != want:
        return
    cx, cy, s = {"front": (0.0, HEAD_Y - 0.2, 1.0), "back": (0.0, HEAD_Y - 0.12, 1.15),
                 "side": (-0.13, HEAD_Y - 0.15, 0.9)}[view]
    s *= 1 + 0.1 * fig.breath  # the ribbon's loops lift as she breathes
    for sign in (-1, 1):
        ctx.move_to(cx, cy)
        ctx.curve_to(cx + sign * 0.12 * s, cy - 0.16 * s, cx + sign * 0.26 * s, cy - 0.06 * s, cx + sign * 0.2 * s, cy + 0.06 * s)
        ctx.close_path()
        _fill_line(ctx, P.SHRINE_RED, width=fig.lw)
        ctx.move_to(cx + sign * 0.03, cy + 0.0)
        ctx.curve_to(cx + sign * 0.08 * s, cy - 0.09 * s, cx + sign * 0.15 * s, cy - 0.04 * s, cx + sign * 0.14 * s, cy + 0.02 * s)
        set_colour(ctx, P.SHRINE_WHITE)
        ctx.set_line_width(fig.lw)
        ctx.stroke()
    ellipse(ctx, cx, cy, 0.04 * s, 0.035 * s)
    _fill_line(ctx, P.shade(P.SHRINE_RED, 0.8), width=fig.lw)


def broom(ctx, x0, y0, x1, y1, lw, straw_len=0.22):
    """A broom from the grip (x0, y0) to the straw end (x1, y1)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    set_colour(ctx, P.INK)
    ctx.set_line_width(0.045 + 2 * lw)
    ctx.stroke()
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    set_colour(ctx, P.BROOM_HANDLE)
    ctx.set_line_width(0.045)
    ctx.stroke()
    ctx.save()
    ctx.translate(x1, y1)
    ctx.rotate(ang - math.pi / 2)
    polygon(ctx, [(-0.04, -0.02), (0.04, -0.02), (0.1, straw_len), (-0.1, straw_len)])
    _fill_line(ctx, P.BROOM_STRAW, width=lw)
    set_colour(ctx, P.shade(P.BROOM_STRAW, 0.75))
    ctx.set_line_width(lw)
    for f in (-0.5, 0.0, 0.5):
        ctx.move_to(f * 0.04, 0.0)
        ctx.line_to(f * 0.1, straw_len - 0.01)
        ctx.stroke()
    ctx.rectangle(-0.045, 0.01, 0.09, 0.03)
    set_colour(ctx, P.SHRINE_RED)
    ctx.fill()
    ctx.restore()


def broom_px(ctx, x0, y0, x1, y1, size):
    """A broom in pixel coordinates; size is the pixel length of one figure unit."""
    ctx.save()
    ctx.scale(size, size)
    broom(ctx, x0 / size, y0 / size, x1 / size, y1 / size, 1.0 / size, 0.22)
    ctx.restore()


def tomeri_broom(fig, layer):
    ctx, view, pose = fig.ctx, fig.view, fig.pose
    sweep = getattr(fig, "sweep_phase", 0.0)
    if pose == "sweep":
        swing = math.sin(2 * math.pi * sweep)
        if view == "front" and layer == "body":
            broom(ctx, 0.08, -0.36, -0.08 + 0.22 * swing, -0.2, fig.lw)
        elif view == "back" and layer == "back":
            broom(ctx, 0.06, -0.4, 0.0 + 0.24 * swing, -0.2, fig.lw)
        elif view == "side" and layer == "body":
            broom(ctx, 0.16, -0.38, 0.3 + 0.08 * swing, -0.18, fig.lw)
        return
    if pose == "damage":
        if layer == "back":  # knocked out of her hands, it lies at her feet
            broom(ctx, -0.36, -0.03, 0.1, -0.01, fig.lw, 0.2)
        return
    if pose in ("barrier", "pray"):
        return
    lean = 0.035 * fig.breath  # the broom rests against her and tips with her breath
    if pose == "victory":
        if layer == "front":
            if fig.cheer == 0:
                broom(ctx, -0.2, -0.4, 0.1, -0.42, fig.lw, 0.18)
            else:
                broom(ctx, -0.22, -0.76, -0.3, -1.05 + 0.03 * fig.cheer, fig.lw, 0.2)
        return
    if view == "front" and layer == "back":
        broom(ctx, 0.2 + lean, -0.86, 0.22, -0.3, fig.lw, 0.26)
    elif view == "back" and layer == "front":
        broom(ctx, -0.2 - lean, -0.86, -0.22, -0.3, fig.lw, 0.26)
    elif view == "side" and layer == "back":
        broom(ctx, 0.05 + lean, -0.8, -0.2, -0.22, fig.lw, 0.24)


TOMERI = {"hair": P.TOMERI_HAIR, "top": P.SHRINE_WHITE, "skirt": P.SHRINE_RED, "sleeve": P.SHRINE_WHITE,
          "big_sleeves": True, "legs": P.SHRINE_WHITE, "shoes": (150, 40, 40), "hair_style": "long",
          "collar": P.SHRINE_RED, "eyes": (170, 60, 50), "back_bow": P.SHRINE_RED,
          "extras": (tomeri_bow, tomeri_broom)}


def tomeri_frame(ctx, view, t=None, pose="stand", sweep=0.0, glow=0.0, breath=0.0, reel=0, cheer=2):
    ctx.translate(40, 84)
    if glow > 0:
        ellipse(ctx, 0, -34, 30 + 6 * glow, 40 + 6 * glow)
        ctx.set_source(radial(0, -34, 44, [(0, (255, 250, 230), 0.0), (0.75, (250, 240, 200), 0.35 * glow),
                                             (1, (250, 240, 200), 0.0)]))
        ctx.fill()
    from figure import Figure
    ctx.save()
    ctx.scale(67, 67)
    fig = Figure(ctx, TOMERI, view, t, pose, px=67)
    fig.sweep_phase = sweep
    fig.breath, fig.reel, fig.cheer = breath, reel, cheer
    if pose == "victory" and cheer > 0:
        fig.mood = "happy"
    fig.draw()
    ctx.restore()


def build_tomeri():
    sheet = Sheet("img/tomeri/tomeri_anime4")
    for name, view in (("BackWait", "back"), ("FrontWait", "front"), ("SideWait", "side")):
        # standing still she breathes: the second frame sinks the shoulders, lifts the ribbon, tips the broom
        sheet.add_run(name, (40, 20), lambda c, i, n, v=view: tomeri_frame(c, v, None, "stand", breath=float(i)))
    for name, view in (("BackWalk", "back"), ("FrontWalk", "front"), ("SideWalk", "side")):
        sheet.add_run(name, (7, 7, 7, 7), lambda c, i, n, v=view: tomeri_frame(c, v, i / n, "stand"))
    for name, view in (("FrontSweep", "front"), ("BackSweep", "back")):
        sheet.add_run(name, (5, 5, 5, 5), lambda c, i, n, v=view: tomeri_frame(c, v, None, "sweep", sweep=i / n))
    sheet.add_run("Damage", (4, 4), lambda c, i, n: tomeri_frame(c, "front", None, "damage", reel=i))
    for name, view in (("BarrierFront", "front"), ("BarrierBack", "back")):
        sheet.add_run(name, (9, 9, 9, 9, 10000),
                      lambda c, i, n, v=view: tomeri_frame(c, v, None, "barrier", glow=i / (n - 1)))
    sheet.add_run("Victory", (10, 10, 10000), lambda c, i, n: tomeri_frame(c, "front", None, "victory", cheer=i))
    sheet.write()


# --- fuzzballs ---

def fuzzball(ctx, size, tint, squash=0.0, mood="normal", seed=0):
    """A fluffy round ball with eyes, centred at the origin, radius size."""
    ctx.save()
    ctx.scale(1 + squash, 1 - squash)
    n = 28
    ctx.move_to(size, 0)
    for k in range(1, 2 * n + 1):
        a = math.pi * k / n
        r = size * (1.0 if k % 2 else 0.8 + 0.06 * math.sin(k * 2.3 + seed))
        ctx.line_to(r * math.cos(a), r * math.sin(a))
    ctx.close_path()
    ctx.set_source(radial(-size * 0.3, -size * 0.35, size * 1.3,
                          [(0, P.shade(tint, 1.7), 1), (0.6, tint, 1), (1, P.shade(tint, 0.7), 1)]))
    ctx.fill_preserve()
    set_colour(ctx, P.shade(tint, 0.45))
    ctx.set_line_width(1.0)
    ctx.stroke()
    for sign in (-1, 1):
        ex = sign * size * 0.3
        if mood == "damage":
            set_colour(ctx, P.INK)
            ctx.set_line_width(1.2)
            ctx.move_to(ex - 2.5, -3.5)
            ctx.line_to(ex + 2.5, 0.5)
            ctx.move_to(ex + 2.5, -3.5)
            ctx.line_to(ex - 2.5, 0.5)
            ctx.stroke()
            continue
        ellipse(ctx, ex, -size * 0.08, size * 0.17, size * 0.24)
        set_colour(ctx, P.EYE_WHITE)
        ctx.fill_preserve()
        set_colour(ctx, P.INK)
        ctx.set_line_width(0.8)
        ctx.stroke()
        ellipse(ctx, ex + sign * 0.6, -size * 0.02, size * 0.09, size * 0.13)
        set_colour(ctx, P.INK)
        ctx.fill()
    if mood == "shot":
        ellipse(ctx, 0, size * 0.35, size * 0.16, size * 0.13)
        set_colour(ctx, (150, 40, 60))
        ctx.fill()
    ctx.restore()


def build_kedama():
    sheet = Sheet("img/kedama/毛玉")
    tint = (236, 214, 188)
    def frame(ctx, squash, mood, bob=0.0, colour=tint):
        ctx.translate(16, 17 + bob)
        fuzzball(ctx, 13.5, colour, squash, mood)
    sheet.add_run("normal", (8, 8, 8, 8), lambda c, i, n: frame(c, 0.06 * math.sin(2 * math.pi * i / n), "normal",
                                                                  -1.5 * abs(math.sin(math.pi * i / n))))
    sheet.add_run("shot", (5, 5), lambda c, i, n: frame(c, -0.08 if i == 0 else 0.04, "shot"))
    sheet.add_run("damage", (3, 3), lambda c, i, n: frame(c, 0.1, "damage", 0, (240, 180, 170) if i else tint))
    sheet.write()


# --- dolls of Pelune's troupe ---

def doll(ctx, facing, dark=False):
    """A small flying doll, 24 px cell, facing 1 = right, -1 = left."""
    ctx.translate(12, 13)
    ctx.scale(facing, 1)
    body = (60, 60, 70) if dark else (240, 244, 250)
    dress = (40, 40, 50) if dark else P.PELUNE_BLUE
    hair = (50, 50, 50) if dark else P.PELUNE_HAIR
    polygon(ctx, [(-4, -1), (4, -1), (7, 9), (-7, 9)])
    _fill_line(ctx, dress, width=1.0)
    polygon(ctx, [(-2, 0), (2, 0), (3, 7), (-3, 7)])
    _fill_line(ctx, body, width=0.8)
    ellipse(ctx, 0, -5, 6, 5.5)
    _fill_line(ctx, hair, width=1.0)
    ellipse(ctx, 1.5, -4, 4.2, 4)
    set_colour(ctx, (70, 70, 80) if dark else P.SKIN)
    ctx.fill()
    ellipse(ctx, 3.2, -4.2, 0.9, 1.3)
    set_colour(ctx, (200, 40, 40) if dark else P.INK)
    ctx.fill()
    ellipse(ctx, -3, -9, 3, 1.8)
    _fill_line(ctx, (200, 40, 60) if not dark else (60, 30, 30), width=0.8)
    ctx.move_to(-6, 2)
    ctx.line_to(-10, 0 if not dark else 4)
    set_colour(ctx, P.SKIN if not dark else (70, 70, 80))
    ctx.set_line_width(1.6)
    ctx.stroke()


def build_dolls():
    sheet = Sheet("img/ningyo/ningyo")
    sheet.add_run("Right", (6, 6), lambda c, i, n: (c.translate(0, -1 if i else 0), doll(c, 1)))
    sheet.add_run("Left", (6, 6), lambda c, i, n: (c.translate(0, -1 if i else 0), doll(c, -1)))
    sheet.add_run("Black", (10000,), lambda c, i, n: doll(c, 1, dark=True))
    sheet.write()


# --- Zenkira's phantom companion ---

def phantom(ctx, phase):
    ctx.translate(20, 30)
    wob = math.sin(2 * math.pi * phase)
    ctx.move_to(0, -14)
    ctx.curve_to(13, -14, 14, 4, 6, 10)
    ctx.curve_to(2, 16, -4 + 4 * wob, 22, -10 + 5 * wob, 27)
    ctx.curve_to(-9, 18, -14, 8, -13, 0)
    ctx.curve_to(-13, -9, -7, -14, 0, -14)
    ctx.close_path()
    ctx.set_source(radial(-2, -4, 22, [(0, (252, 252, 248), 1), (0.7, (226, 236, 240), 1), (1, (176, 196, 210), 1)]))
    ctx.fill_preserve()
    set_colour(ctx, (130, 150, 170))
    ctx.set_line_width(1.0)
    ctx.stroke()
    for ex in (-4, 4):
        ellipse(ctx, ex, -3, 1.4, 2.2)
        set_colour(ctx, (70, 90, 120))
        ctx.fill()


def build_phantom():
    sheet = Sheet("img/zenkira/yurei1")
    sheet.add_run("Yurei", (6, 6, 6, 6), lambda c, i, n: (c.translate(0, -1.5 * math.sin(2 * math.pi * i / n)),
                                                          phantom(c, i / n)))
    sheet.write()


def build_all():
    build_tomeri()
    build_kedama()
    build_dolls()
    build_phantom()
