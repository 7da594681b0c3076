"""Bullets, items, dirt, lasers and sparkles.

Normal bullets have a saturated coloured rim with a dark edge around a nearly white core:
the rim says which colour, the core reads on every ground (check_art.py measures it).
The star sheets are drawn for additive blending: bright on black, their dark rim cut away;
their bodies are white-hot so that they still show when drawn without it.
"""
import math

import numpy as np

import palette as P
import required
from canvas import ellipse, polygon, radial, set_colour, new_surface, save_keyed, rgba_of, save, text
from sheets import Sheet


def orb(ctx, cx, cy, r, colour, glint=0.0, core_share=0.5):
    """A round bullet; core_share is the part of its radius that is white-hot."""
    rim, core = P.BULLET[colour]
    inner = core_share + 0.04 * glint
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(radial(cx, cy, r, [(0, (255, 255, 255), 1), (inner, core, 1),
                                      (inner + (1 - inner) * 0.3, P.mix(core, rim, 0.6), 1),
                                      (inner + (1 - inner) * 0.6, rim, 1), (1, P.shade(rim, 0.5), 1)]))
    ctx.fill()


def rice(ctx, cx, cy, length, width, colour):
    """An elongated bullet pointing to +x."""
    rim, core = P.BULLET[colour]
    ellipse(ctx, cx, cy, length, width)
    set_colour(ctx, P.shade(rim, 0.6))
    ctx.fill()
    ellipse(ctx, cx, cy, length - 1, width - 1)
    set_colour(ctx, rim)
    ctx.fill()
    ellipse(ctx, cx + length * 0.08, cy, length * 0.62, width * 0.6)
    set_colour(ctx, core)
    ctx.fill()


def wedge(ctx, cx, cy, size, colour):
    """A dart pointing to +x: broad in the middle, so its light core has room."""
    rim, core = P.BULLET[colour]
    kite = [(1.0, 0.0), (-0.15, -0.48), (-0.65, 0.0), (-0.15, 0.48)]
    mid = 0.175  # middle of its extent along x
    polygon(ctx, [(cx + size * x, cy + size * y) for x, y in kite])
    set_colour(ctx, rim)
    ctx.fill_preserve()
    set_colour(ctx, P.shade(rim, 0.5))
    ctx.set_line_width(1.2)
    ctx.stroke()
    polygon(ctx, [(cx + size * (mid + (x - mid) * 0.74), cy + size * y * 0.74) for x, y in kite])
    set_colour(ctx, core)
    ctx.fill()


def star_shape(ctx, cx, cy, r_out, r_in, angle):
    pts = []
    for k in range(10):
        r = r_out if k % 2 == 0 else r_in
        a = angle - math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)


def glow_star(ctx, cx, cy, r, colour, angle, hot=0.3):
    """A star for additive drawing: soft coloured halo, bright body, white-hot centre."""
    rim, core = P.BULLET[colour]
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(radial(cx, cy, r, [(0, rim, 1), (0.55, P.shade(rim, 0.7), 0.7), (1, (0, 0, 0), 0)]))
    ctx.fill()
    star_shape(ctx, cx, cy, r * 0.9, r * 0.45, angle)
    set_colour(ctx, P.mix(rim, core, 0.45))
    ctx.fill()
    star_shape(ctx, cx, cy, r * 0.62, r * 0.36, angle)
    set_colour(ctx, core)
    ctx.fill()
    ellipse(ctx, cx, cy, r * hot, r * hot)
    set_colour(ctx, (255, 255, 255))
    ctx.fill()


def bullet_sheet(base, durations, draw):
    sheet = Sheet(base)
    for colour in required.BULLET_COLOURS:
        sheet.add_run(colour, durations, lambda c, i, n, col=colour: draw(c, col, i, n))
    sheet.write()


def build_bullets():
    bullet_sheet("img/tama/tama_12", (5, 5), lambda c, col, i, n: orb(c, 6, 6, 5.6, col, i))
    bullet_sheet("img/tama/middle", (5, 5), lambda c, col, i, n: orb(c, 12, 12, 10.5, col, i))
    bullet_sheet("img/tama/big", (6, 6), lambda c, col, i, n: orb(c, 24, 24, 21 + i, col, i))
    bullet_sheet("img/tama/bullet6", (5, 5), lambda c, col, i, n: rice(c, 10, 10, 8.5 - 0.5 * i, 4.5, col))
    bullet_sheet("img/tama/kusabi", (5, 5), lambda c, col, i, n: wedge(c, 16, 16, 13 - i, col))
    bullet_sheet("img/tama/star", (3, 3, 3, 3), lambda c, col, i, n: glow_star(c, 16, 16, 15, col, i * math.pi / 10))
    bullet_sheet("img/tama/littlestar", (4, 4), lambda c, col, i, n: glow_star(c, 6, 6, 6, col, i * math.pi / 5, hot=0.5))
    build_circle()
    build_points()
    build_dirt()


def magic_ring(ctx, cx, cy, r, colour, turn):
    rim, core = P.BULLET[colour]
    for rr, w in ((r - 1.5, 2.0), (r * 0.62, 1.2)):
        ctx.arc(cx, cy, rr, 0, 2 * math.pi)
        set_colour(ctx, rim)
        ctx.set_line_width(w + 1)
        ctx.stroke()
        ctx.arc(cx, cy, rr, 0, 2 * math.pi)
        set_colour(ctx, core)
        ctx.set_line_width(w * 0.5)
        ctx.stroke()
    star_shape(ctx, cx, cy, r * 0.62, r * 0.25, turn)
    set_colour(ctx, rim)
    ctx.set_line_width(1.2)
    ctx.stroke()


def build_circle():
    sheet = Sheet("img/tama/circle")
    sheet.add_run("magic", (6, 6), lambda c, i, n: magic_ring(c, 16, 16, 15, "yellow", i * math.pi / 5))
    for colour in required.BULLET_COLOURS:  # kind-8 bullets and Moribel's familiars
        sheet.add_run(colour, (6, 6), lambda c, i, n, col=colour: (orb(c, 16, 16, 10 + i, col, i, 0.66),
                                                                    wings(c, col, i)))
    sheet.write()


def wings(ctx, colour, flap):
    rim, _core = P.BULLET[colour]
    for sign in (-1, 1):
        ellipse(ctx, 16 + sign * 12, 14 - 2 * flap, 4, 2.5 + flap)
        set_colour(ctx, P.shade(rim, 1.4))
        ctx.fill()


def charm(ctx, colour, turn):
    """A shrine charm (an omamori pouch on its cord); turn 0..1 swings it and moves its glint."""
    rim, core = P.BULLET[colour]
    ctx.translate(10, 11)
    ctx.rotate(0.16 * math.sin(2 * math.pi * turn))
    ctx.move_to(-5, 7)  # the pouch, its top folded to a point
    ctx.line_to(-5, -3)
    ctx.curve_to(-5, -6, -2, -7, 0, -8)
    ctx.curve_to(2, -7, 5, -6, 5, -3)
    ctx.line_to(5, 7)
    ctx.close_path()
    set_colour(ctx, rim)
    ctx.fill_preserve()
    set_colour(ctx, P.shade(rim, 0.35))
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.rectangle(-4.4, -3.4, 8.8, 2.2)  # the brocade band
    set_colour(ctx, P.UI_GOLD)
    ctx.fill()
    polygon(ctx, [(0, 0), (2.4, 2.6), (0, 5.2), (-2.4, 2.6)])  # the crest
    set_colour(ctx, core)
    ctx.fill()
    ctx.move_to(-1.5, -9.5)  # the cord's loop
    ctx.curve_to(-2.5, -7, 2.5, -7, 1.5, -9.5)
    set_colour(ctx, P.UI_GOLD)
    ctx.set_line_width(1.2)
    ctx.stroke()
    gx = -3 + 6 * turn
    ctx.move_to(gx - 0.6, -1)
    ctx.line_to(gx + 0.6, 5)
    set_colour(ctx, (255, 255, 255), 0.7)
    ctx.set_line_width(1.0)
    ctx.stroke()


def fallen_leaf(ctx, turn):
    """What an empty sweep leaves: a dry leaf, worth a speck of gauge."""
    ctx.translate(10, 10)
    ctx.rotate(0.5 + 0.5 * turn)
    ctx.move_to(-7, 0)
    ctx.curve_to(-3, -6, 4, -5, 7, 0)
    ctx.curve_to(4, 5, -3, 6, -7, 0)
    ctx.close_path()
    set_colour(ctx, (176, 150, 104))
    ctx.fill_preserve()
    set_colour(ctx, (82, 62, 40))
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.move_to(-8, 0)
    ctx.line_to(6, 0)
    ctx.stroke()


def spark(ctx, phase):
    r = 4 + 5 * phase
    for k in range(4):
        a = k * math.pi / 2 + phase
        ctx.move_to(10, 10)
        ctx.line_to(10 + r * math.cos(a), 10 + r * math.sin(a))
    set_colour(ctx, (250, 250, 200))
    ctx.set_line_width(2.0 - phase)
    ctx.stroke()
    ellipse(ctx, 10, 10, 2.5, 2.5)
    set_colour(ctx, (255, 240, 160))
    ctx.fill()


def build_points():
    sheet = Sheet("img/tama/point")
    sheet.add_run("baz", (9, 9, 9, 9), lambda c, i, n: spark(c, i / n))
    sheet.add_run("suka", (8, 8), lambda c, i, n: fallen_leaf(c, i))
    # Charms, their colour rising with the chain level from blue to red.
    # the level-1 item is one held row: "1" would otherwise run on into "1up"
    sheet.add("1", 10000, lambda c: charm(c, "blue", 0.25))
    sheet.add_run("1up", (8, 8), lambda c, i, n: one_up(c, i))
    for level, colour in zip(range(2, 7), ("aqua", "green", "yellow", "orange", "red")):
        sheet.add_run(str(level), (8, 8), lambda c, i, n, col=colour: charm(c, col, 0.25 + 0.5 * i))
    sheet.write()


def one_up(ctx, i):
    """An extra life: the side panel's life bow, larger, with a glint that comes and goes."""
    for sign in (-1, 1):
        polygon(ctx, [(10, 10), (10 + sign * 9, 2.5), (10 + sign * 9, 17.5)])
        set_colour(ctx, P.SHRINE_RED)
        ctx.fill_preserve()
        set_colour(ctx, (90, 10, 20))
        ctx.set_line_width(1.0)
        ctx.stroke()
    ellipse(ctx, 10, 10, 3.2, 3.2)
    set_colour(ctx, P.SHRINE_WHITE)
    ctx.fill_preserve()
    set_colour(ctx, (90, 10, 20))
    ctx.stroke()
    if i:
        ellipse(ctx, 5, 6, 1.4, 1.4)
        set_colour(ctx, (255, 255, 255))
        ctx.fill()


def dirt_clod(ctx, squash, spin):
    """A dust bunny: a pale tuft of fluff in a dark brown outline, specks of grit inside.

    Pale, not brown: it flies over dirt as often as over clean ground and must read on both.
    """
    ctx.translate(6, 6)
    ctx.rotate(spin)
    ctx.scale(1 + squash, 1 - squash)
    pts = []
    for k in range(14):  # a ragged edge of tufts
        r = 5.4 if k % 2 == 0 else 4.3
        a = k * math.pi / 7
        pts.append((r * math.cos(a), r * math.sin(a)))
    polygon(ctx, pts)
    set_colour(ctx, (72, 50, 32))
    ctx.fill()
    ellipse(ctx, 0, 0, 4.2, 4.2)
    ctx.set_source(radial(-0.5, -0.5, 4.8, [(0, (255, 254, 248), 1), (0.7, (250, 244, 228), 1), (1, (214, 198, 168), 1)]))
    ctx.fill()
    for x, y in ((2.6, 1.4), (-1.8, 2.6)):
        ellipse(ctx, x, y, 0.6, 0.6)
        set_colour(ctx, (120, 92, 60))
        ctx.fill()


def build_dirt():
    sheet = Sheet("img/dtama/dtama")
    sheet.add_run("Dtama_normal", (3, 3, 3, 3), lambda c, i, n: dirt_clod(c, 0.0, i * math.pi / 2))
    # landed rows after the flight rows ("Dtama" also matches the flight rows)
    sheet.add_run("Dtama_land", (6, 6), lambda c, i, n: dirt_clod(c, 0.25 + 0.1 * i, 0.3))
    sheet.write()


# --- single pictures ---

def magic_circle_big(ctx, size, colour=(200, 150, 255)):
    c = size / 2
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    set_colour(ctx, colour)
    for r, w in ((c - 6, 6), (c - 24, 3), (c * 0.62, 4), (c * 0.58, 2), (c * 0.25, 3)):
        ctx.arc(c, c, r, 0, 2 * math.pi)
        ctx.set_line_width(w)
        ctx.stroke()
    star_shape(ctx, c, c, c * 0.6, c * 0.23, 0)
    ctx.set_line_width(5)
    ctx.stroke()
    for k in range(24):  # runes around the rim
        a = k * math.pi / 12
        ctx.save()
        ctx.translate(c + (c - 15) * math.cos(a), c + (c - 15) * math.sin(a))
        ctx.rotate(a + math.pi / 2)
        ctx.rectangle(-5, -3, 10, 6) if k % 3 == 0 else ctx.arc(0, 0, 4, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_line_width(2)
        ctx.stroke()
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        ellipse(ctx, c + c * 0.62 * math.cos(a), c + c * 0.62 * math.sin(a), 22, 22)
        ctx.set_line_width(3)
        ctx.stroke()


def laser_texture(w, h):
    """The beam texture: a band along x that fades out across it and at its two ends.

    Beams stretch it over hundreds of pixels without filtering, so it has many
    rows and columns to keep the fade free of visible steps.

    Beams are drawn three times with it, twice with alpha blending (the wider pass
    tinted by the beam's colour) and once additively, so the fade lives in the alpha
    channel: the edges vanish into the ground instead of darkening it. The band is
    near-white grey so that the tint shows, and never pure white (the picture's key).
    """
    across = np.abs((np.arange(h) + 0.5) / h * 2 - 1)          # 0 on the axis, 1 at the edges
    t = np.clip((across - 0.3) / 0.7, 0, 1)
    alpha_across = 1 - t * t * (3 - 2 * t)                      # flat core, smooth falloff
    grey = 214 + 36 * (1 - across) ** 2                         # 250 on the axis
    along = np.minimum(np.arange(w) + 0.5, w - 0.5 - np.arange(w)) / (0.05 * w)
    alpha_along = np.clip(along, 0, 1)                          # the ends soften over a twentieth
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[..., :3] = np.round(grey)[:, None, None].astype(np.uint8)
    out[..., 3] = np.round(255 * alpha_across[:, None] * alpha_along[None, :]).astype(np.uint8)
    return out


def build_singles():
    surf, ctx = new_surface(822, 822)
    magic_circle_big(ctx, 822)
    arr = rgba_of(surf)[..., :3].copy()
    arr[(arr == 255).all(axis=-1)] = (254, 254, 254)
    save(arr, "img/tama/魔方陣もどきのコピー.png")
    sheet = Sheet("img/tama/魔方陣もどきのコピー")
    sheet.rows = [("magic", 10000, None)]
    import os, canvas
    with open(os.path.join(canvas.DATA_DIR, sheet.base + ".csv"), "wb") as out:
        out.write(sheet.csv_bytes())

    save(laser_texture(256, 256), "img/laser.png")

    surf, ctx = new_surface(128, 128)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    ellipse(ctx, 64, 64, 64, 64)
    ctx.set_source(radial(64, 64, 64, [(0, (250, 250, 250), 1), (0.5, (150, 150, 150), 1), (1, (0, 0, 0), 1)]))
    ctx.fill()
    save(rgba_of(surf)[..., :3], "img/circle_alpha.png")

    surf, ctx = new_surface(30, 30)  # doll landing sight
    for r in (12, 6):
        ctx.arc(15, 15, r, 0, 2 * math.pi)
        set_colour(ctx, (230, 40, 60))
        ctx.set_line_width(2)
        ctx.stroke()
    for a in range(4):
        ctx.move_to(15 + 8 * math.cos(a * math.pi / 2), 15 + 8 * math.sin(a * math.pi / 2))
        ctx.line_to(15 + 15 * math.cos(a * math.pi / 2), 15 + 15 * math.sin(a * math.pi / 2))
    ctx.stroke()
    save_keyed(surf, "img/ningyo/照準.png", required.KEY_WHITE)

    surf, ctx = new_surface(96, 96)  # sweep swirl
    for k in range(3):
        ctx.arc(48, 48, 34 + 4 * k, k * 2.1, k * 2.1 + 2.2)
        set_colour(ctx, (250, 246, 210), 0.9)
        ctx.set_line_width(4 - k)
        ctx.stroke()
    for k in range(6):
        a = k * 1.05
        ellipse(ctx, 48 + 40 * math.cos(a), 48 + 40 * math.sin(a), 2, 2)
        set_colour(ctx, (240, 220, 160))
        ctx.fill()
    save_keyed(surf, "img/hit3.png", required.KEY_YELLOW)

    for k in range(1, 19):  # boss entrance sparkle
        surf, ctx = new_surface(256, 256)
        t = (k - 1) / 17.0
        ctx.set_source_rgb(0, 0, 0)
        ctx.paint()
        for s in range(12):
            a = s * math.pi / 6 + t * 1.5
            r = 20 + 100 * t * (0.6 + 0.4 * ((s * 5) % 3) / 2)
            x, y = 128 + r * math.cos(a), 128 + r * math.sin(a)
            size = 14 * (1 - t) + 3
            star_shape(ctx, x, y, size, size * 0.3, a)
            set_colour(ctx, (255 - 60 * t, 230 - 40 * t, 140 + 60 * t))
            ctx.fill()
        ellipse(ctx, 128, 128, 60 * (1 - t) + 4, 60 * (1 - t) + 4)
        ctx.set_source(radial(128, 128, 60 * (1 - t) + 4, [(0, (250, 240, 200), 1), (1, (0, 0, 0), 1)]))
        ctx.fill()
        save(rgba_of(surf)[..., :3], "img/Effects/kyupin %03d.png" % k)

    surf, ctx = new_surface(720, 720)  # slow-motion flash
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    for k in range(36):
        a = k * math.pi / 18
        polygon(ctx, [(360, 360), (360 + 520 * math.cos(a - 0.03), 360 + 520 * math.sin(a - 0.03)),
                      (360 + 520 * math.cos(a + 0.03), 360 + 520 * math.sin(a + 0.03))])
        ctx.set_source(radial(360, 360, 520, [(0, (200, 230, 255), 0.9), (1, (20, 40, 60), 0.2)]))
        ctx.fill()
    arr = rgba_of(surf)[..., :3].copy()
    arr[(arr == 0).all(axis=-1)] = (0, 0, 0)
    save(arr, "img/flash8.bmp")


def build_all():
    build_bullets()
    build_singles()
