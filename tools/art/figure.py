"""The chibi figure every character of the shrine is built from.

A figure stands with its feet at (0, 0) and is one unit tall; the caller scales the
context to pixels. Views are "front", "back" and "side" (side faces right). A look (dict)
gives the colours and the hair style; extras are callbacks that add hats, wings, brooms
and the like behind ("back") or in front ("front") of the body.
"""
import math

import cairo

import features
import palette as P
from canvas import ellipse, polygon, set_colour

HEAD_Y = -0.70
HEAD_R = 0.215


def _outlined(ctx, colour, line, width):
    set_colour(ctx, colour)
    ctx.fill_preserve()
    set_colour(ctx, line)
    ctx.set_line_width(width)
    ctx.stroke()


def walk_offsets(t):
    """Leg lifts and body bob for walk phase t in [0, 1); None = standing."""
    if t is None:
        return 0.0, 0.0, 0.0, 0.0
    s = math.sin(2 * math.pi * t)
    return max(0.0, s) * 0.05, max(0.0, -s) * 0.05, -abs(s) * 0.018, s


class Figure:
    def __init__(self, ctx, look, view, t=None, pose="stand", px=1.0):
        self.ctx, self.look, self.view, self.t, self.pose = ctx, look, view, t, pose
        self.lw = 1.0 / px  # one pixel in units
        self.line = look.get("line", P.INK)
        self.lift_l, self.lift_r, self.bob, self.swing = walk_offsets(t)
        self.breath = 0.0  # 0..1: the upper body sinks a little as she breathes out
        self.reel = 0      # damage: 0 thrown back, 1 doubled up clutching her head
        self.cheer = 2     # victory: 0 crouching to jump, 1 in the air, 2 landed, broom held high

    # --- parts ---
    def legs(self):
        ctx, look = self.ctx, self.look
        legs, shoes = look.get("legs", P.SHRINE_WHITE), look.get("shoes", (90, 60, 50))
        if self.view == "side":
            for sign, col in ((-1, P.shade(legs, 0.85)), (1, legs)):
                dx = sign * 0.07 * self.swing if self.t is not None else sign * 0.02
                ctx.rectangle(dx - 0.035, -0.2, 0.07, 0.19)
                _outlined(ctx, col, self.line, self.lw)
                ellipse(ctx, dx + 0.02, -0.02, 0.055, 0.028)
                _outlined(ctx, shoes, self.line, self.lw)
            return
        for x, lift in ((-0.065, self.lift_l), (0.065, self.lift_r)):
            ctx.rectangle(x - 0.04, -0.2 - lift, 0.08, 0.19)
            _outlined(ctx, legs, self.line, self.lw)
            ellipse(ctx, x, -0.025 - lift, 0.05, 0.03)
            _outlined(ctx, shoes, self.line, self.lw)

    def skirt(self):
        ctx, look = self.ctx, self.look
        top_w, hem_w = look.get("skirt_top", 0.12), look.get("skirt_hem", 0.23)
        hem_y = look.get("hem_y", -0.14)
        if self.view == "side":
            top_w, hem_w = top_w * 0.85, hem_w * 0.8
        flare = 0.02 * self.swing if self.t is not None else 0.0
        pts = [(-top_w, -0.42), (top_w, -0.42), (hem_w + flare, hem_y), (-hem_w + flare, hem_y)]
        polygon(ctx, pts)
        _outlined(ctx, look["skirt"], self.line, self.lw)
        # folds
        set_colour(ctx, P.shade(look["skirt"], 0.78))
        ctx.set_line_width(self.lw)
        for f in (-0.5, 0.0, 0.5):
            ctx.move_to(f * top_w, -0.38)
            ctx.line_to(f * hem_w * 1.05 + flare, hem_y - 0.01)
            ctx.stroke()
        if look.get("apron") and self.view != "back":
            w = 0.6 if self.view == "front" else 0.35
            dx = 0 if self.view == "front" else 0.06
            polygon(ctx, [(dx - top_w * w, -0.41), (dx + top_w * w, -0.41),
                          (dx + hem_w * w, hem_y + 0.03), (dx - hem_w * w, hem_y + 0.03)])
            _outlined(ctx, look["apron"], self.line, self.lw)

    def torso(self):
        ctx, look = self.ctx, self.look
        w = 0.12 if self.view != "side" else 0.1
        ctx.move_to(-w, -0.40)
        ctx.line_to(-w * 1.05, -0.53)
        ctx.curve_to(-w * 0.6, -0.56, w * 0.6, -0.56, w * 1.05, -0.53)
        ctx.line_to(w, -0.40)
        ctx.close_path()
        _outlined(ctx, look["top"], self.line, self.lw)
        if look.get("collar") and self.view == "front":
            polygon(ctx, [(-0.06, -0.545), (0.0, -0.47), (0.06, -0.545)])
            _outlined(ctx, look["collar"], self.line, self.lw)
        if look.get("sash"):
            ctx.rectangle(-w, -0.43, 2 * w, 0.03)
            _outlined(ctx, look["sash"], self.line, self.lw)

    def hands(self):
        """Shoulder and hand points of the two arms for the pose, in units."""
        sw = self.swing if self.t is not None else 0.0
        pose, view = self.pose, self.view
        if view == "side":
            if pose in ("sweep", "hold", "cast", "slash"):
                return [((0.02, -0.5), (0.16, -0.38))]
            if pose == "victory":
                return [((0.02, -0.5), (0.08, -0.78))]
            return [((0.0, -0.5), (0.07 * sw, -0.32))]
        if pose == "victory":
            if self.cheer == 0:
                return [((-0.12, -0.5), (-0.06, -0.4)), ((0.12, -0.5), (0.06, -0.42))]
            if self.cheer == 1:
                return [((-0.12, -0.5), (-0.22, -0.78)), ((0.12, -0.5), (0.24, -0.76))]
            return [((-0.12, -0.5), (-0.22, -0.74)), ((0.12, -0.5), (0.21, -0.44))]
        if pose in ("pray", "barrier"):
            return [((-0.12, -0.5), (-0.02, -0.47)), ((0.12, -0.5), (0.02, -0.47))]
        if pose == "sweep":
            return [((-0.12, -0.5), (-0.02, -0.40)), ((0.12, -0.5), (0.08, -0.34))]
        if pose == "startled":  # hands flying up beside the face
            return [((-0.12, -0.5), (-0.22, -0.66)), ((0.12, -0.5), (0.22, -0.66))]
        if pose == "damage":
            if self.reel:
                return [((-0.12, -0.5), (-0.15, -0.76)), ((0.12, -0.5), (0.15, -0.76))]
            return [((-0.12, -0.5), (-0.24, -0.6)), ((0.12, -0.5), (0.24, -0.6))]
        if pose == "cast":
            return [((-0.12, -0.5), (-0.18, -0.36)), ((0.12, -0.5), (0.22, -0.56))]
        if pose == "hold":
            return [((-0.12, -0.5), (-0.05, -0.38)), ((0.12, -0.5), (0.05, -0.38))]
        return [((-0.12, -0.5), (-0.17, -0.33 + 0.02 * sw)), ((0.12, -0.5), (0.17, -0.33 - 0.02 * sw))]

    def arms(self):
        ctx, look = self.ctx, self.look
        sleeve = look.get("sleeve", look["top"])
        big = look.get("big_sleeves", False)
        for (sx, sy), (hx, hy) in self.hands():
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            thick = 0.11 if big else 0.065
            ctx.move_to(sx, sy)
            ctx.line_to(hx, hy)
            set_colour(ctx, self.line)
            ctx.set_line_width(thick + 2 * self.lw)
            ctx.stroke()
            ctx.move_to(sx, sy)
            ctx.line_to(hx, hy)
            set_colour(ctx, sleeve)
            ctx.set_line_width(thick)
            ctx.stroke()
            if big:  # the wide hanging cuff of a shrine maiden sleeve
                polygon(ctx, [(hx - 0.06, hy - 0.03), (hx + 0.06, hy - 0.03), (hx + 0.07, hy + 0.07), (hx - 0.07, hy + 0.07)])
                _outlined(ctx, sleeve, self.line, self.lw)
                ctx.rectangle(hx - 0.07, hy + 0.05, 0.14, 0.02)
                set_colour(ctx, look.get("cuff", P.SHRINE_RED))
                ctx.fill()
            ellipse(ctx, hx, hy + (0.05 if big else 0.01), 0.032, 0.03)
            _outlined(ctx, look.get("skin", P.SKIN), self.line, self.lw)

    def hair_back(self):
        ctx, look = self.ctx, self.look
        style = look.get("hair_style", "long")
        hair = look["hair"]
        if style == "long" and self.view == "back":
            self.long_hair_from_behind(hair, look.get("hair_len", -0.36))
        elif style == "long":
            length = look.get("hair_len", -0.36)
            x = 0.03 if self.view == "side" else 0.0
            w = 0.18 if self.view == "side" else 0.21
            ctx.move_to(-w - x, HEAD_Y)
            ctx.curve_to(-w - x - 0.02, length + 0.1, -w * 0.8 - x, length, -x, length)
            ctx.curve_to(w * 0.8 - x, length, w - x + 0.02, length + 0.1, w - x, HEAD_Y)
            ctx.close_path()
            _outlined(ctx, P.shade(hair, 0.85), self.line, self.lw)
        elif style == "twin" and self.view != "side":
            for sign in (-1, 1):
                ellipse(ctx, sign * 0.24, HEAD_Y + 0.17, 0.07, 0.17)
                _outlined(ctx, P.shade(hair, 0.9), self.line, self.lw)

    def long_hair_from_behind(self, hair, length):
        """Long hair seen from behind: narrower than the shoulders, ending in locks, with a shine,
        so the back reads as a figure and not as a slab of one colour."""
        ctx = self.ctx
        w = 0.19
        ctx.move_to(-w, HEAD_Y)
        ctx.curve_to(-w - 0.02, length + 0.16, -w * 0.75, length + 0.06, -w * 0.6, length + 0.02)
        for k in range(1, 7):  # the ragged ends of the locks
            x = -w * 0.6 + k * w * 0.2
            ctx.line_to(x - w * 0.1, length + (0.0 if k % 2 else 0.045))
        ctx.curve_to(w * 0.75, length + 0.06, w + 0.02, length + 0.16, w, HEAD_Y)
        ctx.close_path()
        _outlined(ctx, P.shade(hair, 0.85), self.line, self.lw)
        set_colour(ctx, P.shade(hair, 0.68))
        ctx.set_line_width(self.lw)
        for dx in (-0.09, 0.0, 0.09):  # the parting of the locks
            ctx.move_to(dx * 0.6, HEAD_Y + 0.05)
            ctx.curve_to(dx, HEAD_Y + 0.2, dx * 1.2, length + 0.2, dx * 1.1, length + 0.04)
            ctx.stroke()
        ctx.move_to(-w * 0.7, HEAD_Y - 0.04)  # the shine across the crown
        ctx.curve_to(-w * 0.3, HEAD_Y - 0.1, w * 0.3, HEAD_Y - 0.1, w * 0.7, HEAD_Y - 0.04)
        set_colour(ctx, P.shade(hair, 1.25), 0.8)
        ctx.set_line_width(0.025)
        ctx.stroke()

    def back_bow(self):
        """The bow of the apron strings or of the sash, tied at the small of the back."""
        colour = self.look.get("apron") or self.look.get("sash") or self.look.get("back_bow")
        if self.view != "back" or colour is None:
            return
        ctx = self.ctx
        for sign in (-1, 1):
            polygon(ctx, [(0, -0.43), (sign * 0.11, -0.48), (sign * 0.1, -0.37)])
            _outlined(ctx, colour, self.line, self.lw)
            polygon(ctx, [(sign * 0.01, -0.42), (sign * 0.06, -0.3), (sign * 0.02, -0.31)])
            _outlined(ctx, colour, self.line, self.lw)
        ellipse(ctx, 0, -0.43, 0.03, 0.028)
        _outlined(ctx, P.shade(colour, 0.85), self.line, self.lw)

    def head(self):
        ctx, look = self.ctx, self.look
        hair = look["hair"]
        hy = HEAD_Y
        ellipse(ctx, 0, hy, HEAD_R, HEAD_R * 0.95)
        _outlined(ctx, look.get("skin", P.SKIN) if self.view != "back" else hair, self.line, self.lw)
        if self.view == "back":
            set_colour(ctx, P.shade(hair, 0.8))
            ctx.set_line_width(self.lw)
            for dx in (-0.1, 0.0, 0.1):
                ctx.move_to(dx * 0.5, hy - HEAD_R * 0.8)
                ctx.curve_to(dx, hy, dx * 1.3, hy + 0.1, dx * 1.2, hy + HEAD_R * 0.9)
                ctx.stroke()
            return
        if self.view == "front":
            self.face(0.0)
            # fringe: a cap of hair over the top of the head with a few locks
            ctx.move_to(-HEAD_R * 1.02, hy + 0.02)
            ctx.curve_to(-HEAD_R * 1.1, hy - HEAD_R * 1.3, HEAD_R * 1.1, hy - HEAD_R * 1.3, HEAD_R * 1.02, hy + 0.02)
            for i in range(5, -1, -1):
                x = -HEAD_R + i * HEAD_R * 0.4
                ctx.line_to(x + HEAD_R * 0.2, hy - 0.03 + (0.04 if i % 2 else 0.0))
            ctx.close_path()
            _outlined(ctx, hair, self.line, self.lw)
            if look.get("hair_style") in ("long", "bob", "twin", "short"):
                for sign in (-1, 1):  # side locks
                    ellipse(ctx, sign * HEAD_R * 0.92, hy + 0.07, 0.045, 0.11)
                    _outlined(ctx, hair, self.line, self.lw)
            features.draw_mood_mark(self)
        else:
            self.face(0.09)
            ctx.move_to(HEAD_R * 0.9, hy - 0.02)
            ctx.curve_to(HEAD_R * 0.8, hy - HEAD_R * 1.35, -HEAD_R * 1.3, hy - HEAD_R * 1.2, -HEAD_R * 1.05, hy + 0.1)
            ctx.curve_to(-HEAD_R * 0.8, hy + 0.2, -0.02, hy + 0.15, 0.0, hy + 0.05)
            ctx.line_to(0.06, hy - 0.03)
            ctx.close_path()
            _outlined(ctx, hair, self.line, self.lw)

    def face(self, dx):
        features.draw_face(self, dx)

    def extras(self, layer):
        for extra in self.look.get("extras", ()):
            self.ctx.save()
            extra(self, layer)
            self.ctx.restore()

    def draw(self):
        ctx = self.ctx
        ctx.save()
        ctx.translate(0, self.bob)
        if self.pose == "damage":
            ctx.rotate(0.1 if self.reel else -0.12)
        if self.pose == "victory" and self.cheer == 0:
            ctx.scale(1.04, 0.94)  # knees bent, about to jump
        elif self.pose == "victory" and self.cheer == 1:
            ctx.translate(0, -0.05)
        back = self.view == "back"
        sink = 0.022 * self.breath

        def upper(part):  # the parts above the waist move with her breath
            ctx.save()
            ctx.translate(0, sink)
            part()
            ctx.restore()

        self.extras("back")
        if not back:
            upper(self.hair_back)
        self.legs()
        if back:
            upper(self.arms)
        self.skirt()
        upper(self.torso)
        if not back:
            upper(self.arms)
        upper(lambda: self.extras("body"))
        upper(self.head)
        if back:
            upper(self.hair_back)
            upper(self.back_bow)
        upper(lambda: self.extras("front"))
        ctx.restore()


def draw_figure(ctx, look, view, t=None, pose="stand", height=60.0, mirror=False):
    """Draw a figure of the given pixel height with its feet at the current origin."""
    ctx.save()
    ctx.scale(-height if mirror else height, height)
    Figure(ctx, look, view, t, pose, px=height).draw()
    ctx.restore()
