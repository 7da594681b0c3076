"""Faces: each character's own eyes, brows and mouth, and what every mood does to them.

The figure calls draw_face with the head centred at (0, HEAD_Y) in figure units. A look may
name its eye shape ("round", "sharp", "sleepy", "big"), its resting mouth ("smile", "grin",
"flat", "smug", "small") and its resting brows ("soft", "proud", "stern", "worried"); a mood
("normal", "happy", "angry", "surprised") bends them, so that every portrait row shows its
own expression and no two characters look out of the same face.
"""
import math

import palette as P
from canvas import ellipse, polygon, set_colour

HEAD_Y = -0.70


def draw_face(fig, dx):
    """dx 0: the front view with two eyes; otherwise the side view with one eye further right."""
    ctx, look = fig.ctx, fig.look
    mood = getattr(fig, "mood", None) or "normal"
    pain = fig.pose == "damage"
    closed = (fig.pose == "victory" and fig.cheer > 0) or mood == "happy" or look.get("eyes_closed")
    eyes = (-0.075, 0.075) if dx == 0 else (0.11,)
    for x in eyes:
        if pain:
            _pained_eye(fig, x)
        elif closed:
            _closed_eye(fig, x)
        else:
            _open_eye(fig, x, dx, mood)
        _brow(fig, x, mood)
    for cx in ((-0.11, 0.11) if dx == 0 else (0.12,)):
        ellipse(ctx, cx, HEAD_Y + 0.1, 0.03 if mood == "happy" else 0.028, 0.016 if mood == "happy" else 0.014)
        set_colour(ctx, P.CHEEK, 0.9 if mood in ("happy", "surprised") else 0.7)
        ctx.fill()
    _mouth(fig, 0.0 if dx == 0 else 0.15, mood, pain)


def _pained_eye(fig, x):
    ctx = fig.ctx
    ctx.set_line_width(fig.lw * 1.4)
    set_colour(ctx, P.INK)
    ctx.move_to(x - 0.03, HEAD_Y)
    ctx.line_to(x + 0.03, HEAD_Y + 0.03)
    ctx.line_to(x - 0.03, HEAD_Y + 0.06)
    ctx.stroke()


def _closed_eye(fig, x):
    ctx = fig.ctx
    ctx.set_line_width(fig.lw * 1.4)
    set_colour(ctx, P.INK)
    ctx.arc(x, HEAD_Y + 0.05, 0.032, math.pi * 1.1, math.pi * 1.9)
    ctx.stroke()


def _open_eye(fig, x, dx, mood):
    ctx, look = fig.ctx, fig.look
    shape = look.get("eye_shape", "round")
    hy = HEAD_Y
    w = (0.034 if dx == 0 else 0.028) * (1.15 if shape == "big" else 1.0)
    h = 0.048 * (1.15 if shape == "big" else 1.0) * (1.12 if mood == "surprised" else 1.0)
    ellipse(ctx, x, hy + 0.035, w, h)
    set_colour(ctx, P.INK)
    ctx.fill()
    iris = 0.6 if mood == "surprised" else 1.0
    gaze = getattr(fig, "gaze", 0.0)
    ellipse(ctx, x + gaze, hy + 0.045, w * 0.7 * iris, 0.032 * iris * h / 0.048)
    set_colour(ctx, look.get("eyes", (120, 60, 50)))
    ctx.fill()
    ellipse(ctx, x - 0.01 + gaze, hy + 0.02, 0.012, 0.014)
    set_colour(ctx, P.EYE_WHITE)
    ctx.fill()
    outer = 1 if x > 0 or dx != 0 else -1
    if shape == "sleepy" and mood != "surprised":  # a heavy upper lid over half the eye
        ctx.rectangle(x - w - 0.01, hy + 0.035 - h - 0.01, 2 * w + 0.02, h * 0.95)
        set_colour(ctx, look.get("skin", P.SKIN))
        ctx.fill()
        ctx.move_to(x - w - 0.006, hy + 0.035 - h * 0.05)
        ctx.line_to(x + w + 0.006, hy + 0.035 - h * 0.05)
        set_colour(ctx, P.INK)
        ctx.set_line_width(fig.lw * 2.2)
        ctx.stroke()
    elif shape == "sharp":  # the lid line rises to the outer corner
        ctx.move_to(x - outer * w * 1.1, hy + 0.035 - h * 0.7)
        ctx.line_to(x + outer * w * 1.35, hy + 0.035 - h * 1.15)
        set_colour(ctx, P.INK)
        ctx.set_line_width(fig.lw * 2.4)
        ctx.stroke()


BROWS = {  # (inner end rise, outer end rise) above the eye, in figure units
    "soft": (0.0, 0.0), "proud": (-0.012, 0.018), "stern": (-0.02, 0.006), "worried": (0.02, -0.012),
}
MOOD_BROWS = {"angry": (-0.035, 0.012), "surprised": (0.03, 0.03), "happy": (0.012, 0.012)}


def _brow(fig, x, mood):
    ctx = fig.ctx
    inner_rise, outer_rise = MOOD_BROWS.get(mood, BROWS[fig.look.get("brows", "soft")])
    outer = 1 if x > 0 else -1
    base = HEAD_Y - 0.03
    ctx.move_to(x - outer * 0.035, base - inner_rise)
    ctx.curve_to(x, base - 0.012 - (inner_rise + outer_rise) / 2, x, base - 0.012 - (inner_rise + outer_rise) / 2,
                 x + outer * 0.04, base - outer_rise)
    set_colour(ctx, P.shade(fig.look["hair"], 0.55))
    ctx.set_line_width(fig.lw * 1.8)
    ctx.stroke()


def _mouth(fig, mx, mood, pain):
    ctx = fig.ctx
    my = HEAD_Y + 0.11
    rest = fig.look.get("mouth", "smile")
    set_colour(ctx, P.INK)
    ctx.set_line_width(fig.lw * 1.2)
    if mood == "surprised":
        ellipse(ctx, mx, my + 0.025, 0.026, 0.036)
        ctx.fill()
    elif mood == "happy" or rest == "grin" and mood == "normal":
        ctx.arc(mx, my - 0.01, 0.04 if mood == "happy" else 0.032, 0.1, math.pi - 0.1)
        ctx.close_path()
        set_colour(ctx, (170, 60, 70))
        ctx.fill_preserve()
        set_colour(ctx, P.INK)
        ctx.stroke()
    elif mood == "angry":  # teeth set, the corners pulled down
        ctx.move_to(mx - 0.035, my + 0.03)
        ctx.curve_to(mx - 0.015, my + 0.005, mx + 0.015, my + 0.005, mx + 0.035, my + 0.03)
        ctx.stroke()
    elif pain or fig.pose in ("cast", "slash") or rest == "small":
        ellipse(ctx, mx, my + 0.02, 0.018, 0.014)
        ctx.fill()
    elif rest == "flat":
        ctx.move_to(mx - 0.025, my + 0.015)
        ctx.line_to(mx + 0.025, my + 0.015)
        ctx.stroke()
    elif rest == "smug":
        ctx.move_to(mx - 0.03, my + 0.005)
        ctx.curve_to(mx - 0.01, my + 0.025, mx + 0.015, my + 0.02, mx + 0.035, my - 0.005)
        ctx.stroke()
    else:
        ctx.arc(mx, my - 0.01, 0.025, math.pi * 0.2, math.pi * 0.8)
        ctx.stroke()


def draw_mood_mark(fig):
    """The comic marks of a mood, drawn over the hair: a cross vein in anger, a drop of sweat
    in surprise."""
    ctx = fig.ctx
    mood = getattr(fig, "mood", None)
    if mood == "angry":
        x, y = 0.15, HEAD_Y - 0.12
        for a in range(4):
            ang = a * math.pi / 2 + math.pi / 4
            ctx.move_to(x + 0.012 * math.cos(ang), y + 0.012 * math.sin(ang))
            ctx.line_to(x + 0.04 * math.cos(ang), y + 0.04 * math.sin(ang))
        set_colour(ctx, (220, 40, 50))
        ctx.set_line_width(fig.lw * 2.2)
        ctx.stroke()
    elif mood == "surprised":
        x, y = -0.2, HEAD_Y - 0.06
        polygon(ctx, [(x, y - 0.05), (x + 0.022, y), (x, y + 0.02), (x - 0.022, y)])
        set_colour(ctx, (150, 200, 250))
        ctx.fill_preserve()
        set_colour(ctx, (60, 100, 160))
        ctx.set_line_width(fig.lw)
        ctx.stroke()
