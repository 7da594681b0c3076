"""The shrine grounds: stage backgrounds, the sliding door, the azalea bush, shadows, markers.

Backgrounds are ground seen from above at a three-quarter angle. The grid of dirt is drawn
over them and walls are placed by the stage maps, so the open ground stays plain and the
buildings, trees and lanterns keep to the top rows and the borders.
"""
import math

import cairo
import numpy as np

import palette as P
import required
from canvas import ellipse, polygon, radial, rounded_rect, set_colour, new_surface, rgba_of, save, save_keyed, linear

SIZE = 480


def noise_ground(seed, base, dark, grain=0.5):
    """Gravel: per-pixel speckle plus soft blotches, deterministic for the seed."""
    rng = np.random.RandomState(seed)
    speck = rng.rand(SIZE, SIZE)
    coarse = rng.rand(SIZE // 16 + 2, SIZE // 16 + 2)
    blotch = np.kron(coarse, np.ones((16, 16)))[:SIZE, :SIZE]
    for _ in range(3):  # blur the blotches a little
        blotch = (blotch + np.roll(blotch, 5, 0) + np.roll(blotch, 5, 1) + np.roll(blotch, -5, 0) + np.roll(blotch, -5, 1)) / 5
    t = np.clip(0.35 * blotch + grain * speck * 0.65, 0, 1)[..., None]
    base, dark = np.array(base, float), np.array(dark, float)
    img = base * (1 - t) + dark * t
    pebbles = speck > 0.985
    img[pebbles] = np.minimum(base * 1.06, 250)
    return img.astype(np.uint8)


def surface_from(array):
    surf, ctx = new_surface(SIZE, SIZE)
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(SIZE, surf.get_stride() // 4, 4)
    buf[:, :SIZE, 0] = array[..., 2]
    buf[:, :SIZE, 1] = array[..., 1]
    buf[:, :SIZE, 2] = array[..., 0]
    buf[:, :SIZE, 3] = 255
    surf.mark_dirty()
    return surf, ctx


def stone_path(ctx, x, y, w, h, seed, colour=P.STONE):
    """Flagstones in staggered rows."""
    rng = np.random.RandomState(seed)
    row_h = 24
    for r, yy in enumerate(range(y, y + h, row_h)):
        xx = x - (r % 2) * 14
        while xx < x + w:
            sw = 28 + int(rng.randint(0, 12))
            x0, x1 = max(xx, x), min(xx + sw, x + w)
            if x1 - x0 > 4:
                shade = 0.9 + 0.15 * rng.rand()
                rounded_rect(ctx, x0 + 1, yy + 1, x1 - x0 - 2, min(row_h, y + h - yy) - 2, 3)
                set_colour(ctx, P.shade(colour, shade))
                ctx.fill_preserve()
                set_colour(ctx, P.STONE_DARK)
                ctx.set_line_width(1)
                ctx.stroke()
            xx += sw


def fence(ctx, colour=P.VERMILION):
    """The shrine fence along the top row (always a wall)."""
    ctx.rectangle(0, 0, SIZE, 16)
    set_colour(ctx, P.shade(colour, 0.6))
    ctx.fill()
    for x in range(0, SIZE, 16):
        ctx.rectangle(x + 3, 0, 10, 15)
        set_colour(ctx, colour)
        ctx.fill()
        ctx.rectangle(x + 3, 12, 10, 3)
        set_colour(ctx, P.shade(colour, 0.7))
        ctx.fill()
    ctx.rectangle(0, 4, SIZE, 3)
    set_colour(ctx, P.shade(colour, 0.8))
    ctx.fill()


def tree(ctx, x, y, r, colour=P.GRASS_DARK):
    ellipse(ctx, x + 4, y + 6, r, r * 0.8)
    set_colour(ctx, (0, 0, 0), 0.25)
    ctx.fill()
    for k, (dx, dy, rr) in enumerate(((0, 0, 1.0), (-0.45, 0.2, 0.6), (0.45, 0.15, 0.65), (0, -0.35, 0.6))):
        ellipse(ctx, x + dx * r, y + dy * r, rr * r, rr * r * 0.9)
        ctx.set_source(radial(x + dx * r - rr * r * 0.3, y + dy * r - rr * r * 0.3, rr * r * 1.3,
                              [(0, P.shade(colour, 1.4), 1), (1, P.shade(colour, 0.75), 1)]))
        ctx.fill()


def lantern(ctx, x, y):
    """Stone lantern seen from above at an angle, foot at (x, y)."""
    ctx.rectangle(x - 6, y - 26, 12, 24)
    set_colour(ctx, P.STONE)
    ctx.fill_preserve()
    set_colour(ctx, P.STONE_DARK)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.rectangle(x - 4, y - 22, 8, 7)
    set_colour(ctx, (255, 214, 120))
    ctx.fill()
    polygon(ctx, [(x - 11, y - 26), (x + 11, y - 26), (x + 6, y - 33), (x - 6, y - 33)])
    set_colour(ctx, P.shade(P.STONE, 0.85))
    ctx.fill_preserve()
    set_colour(ctx, P.STONE_DARK)
    ctx.stroke()
    ellipse(ctx, x, y - 2, 9, 3)
    set_colour(ctx, P.STONE_DARK)
    ctx.fill()


def torii(ctx, cx, y, w):
    for sign in (-1, 1):
        ctx.rectangle(cx + sign * w * 0.38 - 4, y - 2, 8, 40)
        set_colour(ctx, P.VERMILION)
        ctx.fill()
    ctx.rectangle(cx - w / 2, y, w, 8)
    set_colour(ctx, (40, 36, 40))
    ctx.fill()
    ctx.rectangle(cx - w * 0.45, y + 12, w * 0.9, 5)
    set_colour(ctx, P.VERMILION)
    ctx.fill()


def pond(ctx, x, y, rx, ry, frozen=False):
    ellipse(ctx, x, y, rx + 5, ry + 5)
    set_colour(ctx, P.STONE_DARK)
    ctx.fill()
    ellipse(ctx, x, y, rx, ry)
    water = (190, 226, 240) if frozen else P.WATER
    ctx.set_source(radial(x - rx * 0.3, y - ry * 0.3, max(rx, ry) * 1.2,
                          [(0, P.shade(water, 1.3), 1), (1, P.shade(water, 0.8), 1)]))
    ctx.fill()
    for k in range(3):
        ellipse(ctx, x - rx * 0.3 + k * rx * 0.3, y - ry * 0.2 + k * 4, rx * 0.15, 2)
        set_colour(ctx, (250, 250, 250), 0.5)
        ctx.fill()


def building(ctx, x, y, w, h, roof=P.ROOF):
    """A shrine hall seen from the front-above: roof band, pillars, wooden wall."""
    ctx.rectangle(x, y + h * 0.45, w, h * 0.55)
    set_colour(ctx, P.WOOD)
    ctx.fill()
    for px in np.linspace(x + 4, x + w - 10, 6):
        ctx.rectangle(px, y + h * 0.45, 6, h * 0.55)
        set_colour(ctx, P.VERMILION)
        ctx.fill()
    polygon(ctx, [(x - 6, y + h * 0.5), (x + w + 6, y + h * 0.5), (x + w - 12, y), (x + 12, y)])
    ctx.set_source(linear(0, y, 0, y + h * 0.5, [(0, P.shade(roof, 1.3), 1), (1, roof, 1)]))
    ctx.fill()
    set_colour(ctx, P.shade(roof, 0.7))
    ctx.set_line_width(1)
    for k in range(1, 8):
        yy = y + k * h * 0.5 / 8
        ctx.move_to(x + 12 - 18 * k / 8, yy)
        ctx.line_to(x + w - 12 + 18 * k / 8, yy)
        ctx.stroke()


def finish(surf, rel, black_areas=()):
    rgb = rgba_of(surf)[..., :3].copy()
    rgb[(rgb == 0).all(axis=-1)] = (6, 6, 6)  # pure black is see-through
    for x0, y0, x1, y1 in black_areas:
        rgb[y0:y1, x0:x1] = 0
    save(rgb, rel)
    return rgb


def tint(ctx, colour, alpha):
    ctx.rectangle(0, 0, SIZE, SIZE)
    set_colour(ctx, colour, alpha)
    ctx.fill()


def stage_approach(seed, rel, evening=False):
    """Stage 1 and friends: the stone approach, lanterns and trees."""
    surf, ctx = surface_from(noise_ground(seed, P.GRAVEL, P.GRAVEL_DARK))
    stone_path(ctx, 192, 16, 96, 464, seed)
    for y in (110, 230, 350):
        lantern(ctx, 160, y)
        lantern(ctx, 320, y)
    for x, y in ((30, 40), (450, 50), (20, 440), (460, 430)):
        tree(ctx, x, y, 30)
    fence(ctx)
    torii(ctx, 240, 8, 150)
    if evening:
        tint(ctx, (90, 50, 110), 0.25)
    return finish(surf, rel)


def stage_basin(seed, rel):
    surf, ctx = surface_from(noise_ground(seed, (148, 158, 168), (118, 128, 142)))
    stone_path(ctx, 16, 200, 448, 120, seed)
    pond(ctx, 400, 80, 50, 34, frozen=True)
    ctx.rectangle(60, 30, 80, 50)  # water basin pavilion
    set_colour(ctx, P.WOOD_DARK)
    ctx.fill()
    ctx.rectangle(70, 45, 60, 24)
    set_colour(ctx, (200, 236, 246))
    ctx.fill()
    for x, y in ((20, 460), (460, 460)):
        tree(ctx, x, y, 28, (90, 130, 110))
    fence(ctx)
    rng = np.random.RandomState(seed + 1)
    for _ in range(60):  # frost sparkles
        ellipse(ctx, rng.randint(0, SIZE), rng.randint(16, SIZE), 1.2, 1.2)
        set_colour(ctx, (240, 250, 255), 0.8)
        ctx.fill()
    return finish(surf, rel)


def stage_doll_shrine(seed, rel):
    surf, ctx = surface_from(noise_ground(seed, P.GRAVEL, P.GRAVEL_DARK))
    stone_path(ctx, 80, 176, 64, 304, seed)
    building(ctx, 0, 0, 288, 176)
    # the doorway and the open window are left pure black (see-through) below
    ctx.rectangle(74, 90, 76, 86)
    set_colour(ctx, P.WOOD_DARK)
    ctx.fill()
    ctx.rectangle(152, 90, 97, 57)
    ctx.fill()
    shrine_window_lattice(ctx)
    for x in range(310, 470, 40):  # festival lanterns on a line
        ellipse(ctx, x, 40, 9, 12)
        set_colour(ctx, (240, 90, 70))
        ctx.fill()
    ctx.move_to(296, 30)
    ctx.line_to(480, 30)
    set_colour(ctx, (60, 40, 30))
    ctx.set_line_width(1)
    ctx.stroke()
    tree(ctx, 450, 440, 30)
    return finish(surf, rel, required.SHRINE_BLACK_AREAS)


def shrine_window_lattice(ctx):
    """The window the sight doll peers out of: a rolled-up bamboo blind and lattice bars.

    The panes between the bars stay pure black (see-through), so the doll shows in them."""
    x0, y0, x1, y1 = required.SHRINE_WINDOW
    ctx.rectangle(x0 - 2, y0, x1 - x0 + 4, required.SHRINE_BLIND_ROWS)
    set_colour(ctx, (196, 164, 104))
    ctx.fill()
    set_colour(ctx, (130, 100, 60))
    ctx.set_line_width(1)
    for y in (y0 + 1.5, y0 + 3.5):
        ctx.move_to(x0 - 2, y)
        ctx.line_to(x1 + 2, y)
        ctx.stroke()
    for x in (x0 + 20, x1 - 20):  # the cords holding it up
        ctx.rectangle(x, y0, 2, required.SHRINE_BLIND_ROWS + 3)
        set_colour(ctx, P.VERMILION)
        ctx.fill()
    for bar in required.SHRINE_BARS:
        ctx.rectangle(bar, y0, 2, y1 - y0)
        set_colour(ctx, P.WOOD)
        ctx.fill()
    ctx.rectangle(x0 - 4, y1, x1 - x0 + 8, 4)  # the sill
    set_colour(ctx, P.shade(P.WOOD, 1.2))
    ctx.fill()


def stage_garden(seed, rel):
    surf, ctx = surface_from(noise_ground(seed, (132, 152, 96), (100, 122, 72)))
    rng = np.random.RandomState(seed)
    for k in range(14):  # stepping stones
        x, y = 60 + k * 28, 60 + 26 * k + int(12 * math.sin(k))
        ellipse(ctx, x, y, 13, 9)
        set_colour(ctx, P.shade(P.STONE, 0.9 + 0.1 * rng.rand()))
        ctx.fill()
    pond(ctx, 90, 380, 60, 40)
    for x, y in ((20, 40), (460, 40), (460, 460)):
        tree(ctx, x, y, 32)
    fence(ctx, (120, 90, 60))
    return finish(surf, rel)


def stage_night_plaza(seed, rel):
    surf, ctx = surface_from(noise_ground(seed, (120, 118, 140), (90, 88, 112)))
    stone_path(ctx, 32, 32, 416, 416, seed, (150, 148, 168))
    for y in (60, 420):
        lantern(ctx, 24, y)
        lantern(ctx, 456, y)
    fence(ctx, (150, 60, 70))
    tint(ctx, (40, 30, 80), 0.2)
    return finish(surf, rel)


def stage_hall(seed, rel, stars=False):
    surf, ctx = surface_from(noise_ground(seed, (146, 146, 140), (116, 118, 112)))
    stone_path(ctx, 120, 16, 240, 464, seed)
    building(ctx, 96, 0, 288, 60, (60, 66, 96))
    for x, y in ((30, 60), (450, 60), (30, 400), (450, 400)):
        tree(ctx, x, y, 28, (70, 110, 100))
    if stars:
        tint(ctx, (10, 20, 60), 0.55)
        rng = np.random.RandomState(seed + 7)
        for _ in range(140):
            x, y, r = rng.randint(0, SIZE), rng.randint(0, SIZE), 0.6 + 1.6 * rng.rand()
            ellipse(ctx, x, y, r, r)
            set_colour(ctx, (255, 246, 200), 0.9)
            ctx.fill()
    return finish(surf, rel)


def stage_last(seed, rel):
    surf, ctx = surface_from(noise_ground(seed, (166, 144, 116), (136, 112, 86)))
    stone_path(ctx, 16, 16, 448, 120, seed)
    rng = np.random.RandomState(seed)
    for _ in range(90):  # fallen leaves
        x, y = rng.randint(0, SIZE), rng.randint(16, SIZE)
        ellipse(ctx, x, y, 3, 2)
        set_colour(ctx, [(220, 110, 40), (230, 170, 50), (190, 60, 40)][rng.randint(0, 3)])
        ctx.fill()
    for x, y in ((20, 460), (460, 460)):
        tree(ctx, x, y, 30, (180, 90, 50))
    fence(ctx)
    torii(ctx, 240, 8, 200)
    return finish(surf, rel)


def build_backgrounds():
    stage_approach(1, "img/stage/stage1.png")
    stage_basin(2, "img/stage/stage2.png")
    stage_doll_shrine(3, "img/stage/stage3_0.png")
    stage_garden(4, "img/stage/stage4.png")
    stage_night_plaza(5, "img/stage/stage5.png")
    stage_hall(6, "img/stage/stage6_kurvela.png")
    stage_last(7, "img/stage/stage7.png")
    stage_approach(8, "img/stage/stage8.png", evening=True)
    stage_approach(9, "img/stage/sp_shrine.png")
    stage_approach(10, "img/stage/sp_roll.png", evening=True)
    stage_last(11, "img/stage/sp_ranjou.png")
    # Kurvela's second scenery: the same hall under a sky full of stars
    rgb = stage_hall(6, "img/stage/kurvelaback_2.bmp", stars=True)
    rgb[(rgb == required.KEY_YELLOW).all(axis=-1)] = (254, 255, 0)
    save(rgb, "img/stage/kurvelaback_2.bmp")


def build_props():
    surf, ctx = new_surface(64, 80)  # sliding door
    ctx.rectangle(1, 1, 62, 78)
    set_colour(ctx, P.WOOD_DARK)
    ctx.fill()
    ctx.rectangle(5, 5, 54, 70)
    set_colour(ctx, (240, 232, 210))
    ctx.fill()
    set_colour(ctx, P.WOOD)
    ctx.set_line_width(2)
    for x in (18, 32, 46):
        ctx.move_to(x, 5)
        ctx.line_to(x, 75)
    for y in (19, 33, 47, 61):
        ctx.move_to(5, y)
        ctx.line_to(59, y)
    ctx.stroke()
    save_keyed(surf, "img/stage/door.bmp", required.KEY_YELLOW)

    surf, ctx = new_surface(80, 48)  # azalea bush
    rng = np.random.RandomState(5)
    for k in range(9):
        x, y, r = 12 + 7 * k, 22 + 6 * math.sin(k * 1.7), 14
        ellipse(ctx, x, y, r, r * 0.85)
        set_colour(ctx, P.shade(P.GRASS_DARK, 0.9 + 0.2 * (k % 2)))
        ctx.fill()
    for _ in range(26):
        ellipse(ctx, rng.randint(8, 72), rng.randint(10, 40), 2.6, 2.6)
        set_colour(ctx, (236, 90, 150))
        ctx.fill()
    save_keyed(surf, "img/stage/tsutsuji.bmp", required.KEY_WHITE)

    surf, ctx = new_surface(240, 40)  # shadows: big, small, medium, tiny
    for i, (rx, ry) in enumerate(((15, 6), (11, 4.5), (13, 5), (8, 3), (8, 3), (8, 3))):
        ellipse(ctx, 40 * i + 20, 36, rx, ry)
        set_colour(ctx, (20, 20, 30))
        ctx.fill()
    save_keyed(surf, "img/etc.bmp", required.KEY_YELLOW)

    surf, ctx = new_surface(16, 16)  # marker over the last dirty cells
    polygon(ctx, [(3, 2), (13, 2), (13, 7), (8, 14), (3, 7)])
    set_colour(ctx, (250, 70, 60))
    ctx.fill_preserve()
    set_colour(ctx, (120, 20, 20))
    ctx.set_line_width(1)
    ctx.stroke()
    save_keyed(surf, "img/yajirushi.bmp", required.KEY_YELLOW)


def build_all():
    build_backgrounds()
    build_props()
