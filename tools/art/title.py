"""Title picture, title logo, the studio logo of the opening, the sweeping girl, the icons."""
import math

import numpy as np

import palette as P
import required
from canvas import ellipse, polygon, radial, set_colour, new_surface, rgba_of, save, save_keyed, linear, text, \
    avoid_colours, flatten_opaque
from characters import TOMERI, broom_px, fuzzball
from figure import Figure
import ground


# The title's dawn keeps the light gravel of the morning: no bullet ever flies over it,
# and the version line at the bottom is written on it in black.
DAWN_GRAVEL = (196, 186, 160)
DAWN_GRAVEL_DARK = (168, 156, 130)
DAWN_STONE = (172, 170, 164)


def title_picture():
    """The shrine at dawn with Tomeri sweeping; bottom right kept light for the version line."""
    surf, ctx = new_surface(640, 480)
    ctx.rectangle(0, 0, 640, 480)
    ctx.set_source(linear(0, 0, 0, 300, [(0, (250, 200, 170), 1), (1, (252, 236, 214), 1)]))
    ctx.fill()
    ctx.rectangle(0, 250, 640, 230)
    set_colour(ctx, DAWN_GRAVEL)
    ctx.fill()
    rng = np.random.RandomState(12)
    for _ in range(900):
        ellipse(ctx, rng.randint(0, 640), 250 + rng.randint(0, 230), 1.2, 0.8)
        set_colour(ctx, DAWN_GRAVEL_DARK)
        ctx.fill()
    polygon(ctx, [(380, 480), (560, 480), (500, 250), (450, 250)])  # the approach
    set_colour(ctx, DAWN_STONE)
    ctx.fill()
    # torii on the horizon: the pillars rise into the lower beam under the dark top beam
    for x in (400, 550):
        ctx.rectangle(x, 112, 14, 148)
        set_colour(ctx, P.VERMILION)
        ctx.fill()
    ctx.rectangle(366, 110, 228, 9)
    set_colour(ctx, P.shade(P.VERMILION, 0.85))
    ctx.fill()
    polygon(ctx, [(360, 111), (600, 111), (610, 99), (350, 99)])
    set_colour(ctx, (50, 40, 44))
    ctx.fill()
    ctx.rectangle(473, 119, 14, 22)  # the tablet's strut between the beams
    set_colour(ctx, P.shade(P.VERMILION, 0.85))
    ctx.fill()
    ctx.rectangle(372, 140, 216, 10)
    set_colour(ctx, P.VERMILION)
    ctx.fill()
    for x, y, r in ((40, 240, 60), (620, 230, 50), (280, 250, 36)):
        ground.tree(ctx, x, y, r)
    # Tomeri sweeping, large, with a fuzzball watching
    ctx.save()
    ctx.translate(470, 440)
    ctx.scale(190, 190)
    fig = Figure(ctx, TOMERI, "front", None, "sweep", px=190)
    fig.sweep_phase = 0.2
    fig.draw()
    ctx.restore()
    ctx.save()
    ctx.translate(300, 430)
    fuzzball(ctx, 26, (236, 214, 188), 0.05)
    ctx.restore()
    rgba = rgba_of(surf)
    rgb = flatten_opaque(rgba, (250, 240, 220))
    return avoid_colours(rgb, (required.KEY_GOLD,) + required.NO_BLUE_GREEN)


def title_logo():
    """The game draws the logo 20 pixels left of the screen's edge: those columns stay empty."""
    surf, ctx = new_surface(460, 190)
    ctx.translate(34, 0)
    text(ctx, "Kesmaru", 210, 110, 88, linear(0, 30, 0, 110, [(0, (255, 120, 110), 1), (1, (180, 20, 40), 1)]),
         face="DejaVu Serif", anchor="centre", outline=(250, 246, 236), outline_width=8, fit_width=396)
    text(ctx, "~ a shrine maiden sweeps ~", 210, 150, 22, (70, 40, 40), face="DejaVu Serif", anchor="centre",
         italic=True, outline=(250, 246, 236), outline_width=4)
    broom_px(ctx, 40, 172, 330, 164, 90)
    save_keyed(surf, "img/title_logo.png", required.KEY_YELLOW)


def studio_logo():
    surf, ctx = new_surface(240, 240)
    ctx.arc(120, 100, 70, 0, 2 * math.pi)
    set_colour(ctx, (36, 40, 80))
    ctx.fill()
    # a broom crossing the sky as a comet
    ctx.save()
    ctx.translate(120, 100)
    ctx.rotate(-0.6)
    for k in range(6):
        ellipse(ctx, -18 - 12 * k, 0, 26 - 3 * k, 6 - 0.8 * k)
        set_colour(ctx, (250, 230, 150), 0.8 - 0.12 * k)
        ctx.fill()
    ctx.restore()
    broom_px(ctx, 170, 50, 112, 118, 110)
    # the makers are the project itself: no invented studio
    text(ctx, "Kesmaru", 120, 200, 30, (40, 40, 60), face="DejaVu Serif", anchor="centre")
    text(ctx, "developers", 120, 228, 22, (200, 60, 60), face="DejaVu Serif", anchor="centre")
    save_keyed(surf, "img/circle_logo.bmp", required.KEY_YELLOW)


def sweeping_girl():
    """Runs leftwards sweeping the black band away: art faces left."""
    surf, ctx = new_surface(156, 150)
    ctx.translate(78, 146)
    ctx.scale(-128, 128)
    fig = Figure(ctx, TOMERI, "side", 0.25, "sweep", px=128)
    fig.sweep_phase = 0.3
    fig.draw()
    save_keyed(surf, "img/circle_kasrin.bmp", required.KEY_YELLOW)


def icons():
    """The window icons (16 and 48) and the large one the desktop's icon theme gets (256)."""
    for size in (16, 48, 256):
        surf, ctx = new_surface(size, size)
        s = size / 48.0
        ctx.scale(s, s)
        ellipse(ctx, 24, 24, 23, 23)
        set_colour(ctx, P.SHRINE_RED)
        ctx.fill()
        ellipse(ctx, 24, 24, 19, 19)
        set_colour(ctx, P.SHRINE_WHITE)
        ctx.fill()
        broom_px(ctx, 36, 6, 18, 30, 60)
        rgba = rgba_of(surf)
        rgba[..., :3] = avoid_colours(rgba[..., :3].copy(), required.NO_BLUE_GREEN)
        save(rgba, "icon%d.png" % size)


def build_all():
    save(title_picture(), "img/title.png")
    title_logo()
    studio_logo()
    sweeping_girl()
    icons()
