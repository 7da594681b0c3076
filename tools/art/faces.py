"""Dialog faces, side-panel portraits and the ending pictures."""
import math

import numpy as np

import palette as P
import required
from bosses import FRIZEL, KASRIN, KURVELA, MORIBEL, PELUNE, ZENKIRA
from canvas import ellipse, linear, new_surface, radial, rgba_of, save, save_keyed, set_colour, text, \
    avoid_colours, flatten_opaque
from characters import TOMERI, fuzzball
from figure import Figure
import ground

LOOKS = {"tomeri": TOMERI, "kasrin": KASRIN, "frizel": FRIZEL, "pelune": PELUNE, "zenkira": ZENKIRA,
         "moribel": MORIBEL, "kurvela": KURVELA}
POSES = {"normal": "stand", "happy": "pray", "angry": "hold", "surprised": "startled"}


def portrait(ctx, who, mood, height, feet_x, feet_y, gaze=-0.018):
    """A large figure of the character looking to the left."""
    ctx.save()
    ctx.translate(feet_x, feet_y)
    ctx.scale(height, height)
    pose = POSES[mood]
    fig = Figure(ctx, LOOKS[who], "front", None, pose, px=height / 2.0)
    fig.mood, fig.gaze = mood, gaze
    if who == "tomeri":
        fig.sweep_phase = 0.0
    fig.draw()
    ctx.restore()


def build_dialog_faces():
    for who in required.CAST:
        for mood in required.MOODS:
            surf, ctx = new_surface(220, 380)
            portrait(ctx, who, mood, 390, 118, 380 + 70)
            if mood == "surprised":
                for k in range(3):  # surprise marks
                    ctx.move_to(40 + 14 * k, 40 - 6 * k)
                    ctx.line_to(30 + 14 * k, 15 - 6 * k)
                    set_colour(ctx, P.INK)
                    ctx.set_line_width(3)
                    ctx.stroke()
            rgba = rgba_of(surf)
            rgba[..., :3] = avoid_colours(rgba[..., :3].copy(), required.NO_BLUE_GREEN)
            save(rgba, "img/face/%s_%s.png" % (who, mood))


def build_side_portraits():
    for who in required.CAST:
        surf, ctx = new_surface(150, 330)
        portrait(ctx, who, "normal", 300, 75, 330 + 10, gaze=0.0)
        save_keyed(surf, "img/face/%s_s.png" % who, required.KEY_GREEN)


def ending_scene(sky, cast, moods, caption):
    surf, ctx = new_surface(640, 480)
    ctx.rectangle(0, 0, 640, 480)
    ctx.set_source(linear(0, 0, 0, 300, sky))
    ctx.fill()
    ctx.rectangle(0, 260, 640, 220)
    set_colour(ctx, P.GRAVEL)
    ctx.fill()
    ground.building(ctx, 60, 120, 520, 150)  # the hall behind the veranda
    ctx.rectangle(40, 270, 560, 26)
    set_colour(ctx, P.WOOD)
    ctx.fill()
    n = len(cast)
    for i, (who, mood) in enumerate(zip(cast, moods)):
        x = 320 + (i - (n - 1) / 2) * (520 / max(n, 1))
        portrait(ctx, who, mood, 170 if n > 3 else 220, x, 420, gaze=0.0)
    if caption:
        text(ctx, caption, 320, 462, 22, (250, 246, 236), face="DejaVu Serif", anchor="centre",
             outline=(40, 30, 40), outline_width=4, italic=True)
    rgb = flatten_opaque(rgba_of(surf), (0, 0, 0))
    return avoid_colours(rgb, required.NO_BLUE_GREEN + ((0, 0, 0),))


def build_endings():
    save(ending_scene([(0, (250, 180, 130), 1), (1, (250, 230, 200), 1)], ("tomeri", "kasrin"),
                      ("happy", "happy"), "The ground is clean again."), "img/face/ED01.png")
    rgb = ending_scene([(0, (70, 60, 110), 1), (1, (200, 140, 140), 1)], ("tomeri",), ("angry",),
                       "...and tomorrow there will be leaves again.")
    save(rgb, "img/face/ED_BAD02.png")
    save(ending_scene([(0, (40, 50, 110), 1), (1, (230, 150, 170), 1)],
                      ("frizel", "pelune", "kasrin", "tomeri", "zenkira", "moribel", "kurvela"),
                      ("happy",) * 7, "Tea on the veranda, everyone together."), "img/face/ED_GOOD01.png")


def build_all():
    build_dialog_faces()
    build_side_portraits()
    build_endings()
