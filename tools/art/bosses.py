"""The six visitors who mess up the shrine ground, each with her own silhouette."""
import math

import cairo

import palette as P
from canvas import ellipse, polygon, set_colour, radial
from characters import broom, _fill_line
from figure import HEAD_Y, Figure
from sheets import Sheet


def _figure(ctx, look, view, t, pose, height, mirror=False, extra_attrs=None):
    ctx.save()
    ctx.scale(-height if mirror else height, height)
    fig = Figure(ctx, look, view, t, pose, px=height)
    for k, v in (extra_attrs or {}).items():
        setattr(fig, k, v)
    fig.draw()
    ctx.restore()


def witch_hat(colour, band):
    def extra(fig, layer):
        if layer != "front":
            return
        ctx = fig.ctx
        tilt = {"front": 0.0, "back": 0.0, "side": -0.25}[fig.view]
        ctx.translate(0, HEAD_Y - 0.14)
        ctx.rotate(tilt)
        ellipse(ctx, 0, 0, 0.32, 0.07)
        _fill_line(ctx, colour, width=fig.lw)
        polygon(ctx, [(-0.17, -0.02), (0.17, -0.02), (0.05, -0.36), (0.16, -0.42)])
        _fill_line(ctx, colour, width=fig.lw)
        ctx.rectangle(-0.16, -0.07, 0.32, 0.05)
        _fill_line(ctx, band, width=fig.lw)
    return extra


def fairy_wings(fig, layer):
    if layer != ("front" if fig.view == "back" else "back"):
        return
    ctx = fig.ctx
    for sign in ((-1, 1) if fig.view != "side" else (-1,)):
        for k, (ln, ang) in enumerate(((0.34, -0.5), (0.26, 0.15))):
            ctx.save()
            ctx.translate(sign * 0.06, -0.5)
            ctx.rotate(sign * (ang + (0.2 if fig.view == "side" else 0)) + (math.pi / 2 if sign > 0 else -math.pi / 2))
            polygon(ctx, [(0, 0), (0.06, -ln * 0.5), (0, -ln), (-0.06, -ln * 0.5)])
            ctx.restore()
            set_colour(ctx, P.ICE, 0.95)
            ctx.fill_preserve()
            set_colour(ctx, (90, 150, 210))
            ctx.set_line_width(fig.lw)
            ctx.stroke()


def hair_ribbon(colour):
    def extra(fig, layer):
        if layer != "front" or fig.view == "back":
            return
        ctx = fig.ctx
        dx = 0.0 if fig.view == "front" else -0.04
        ctx.move_to(dx - 0.2, HEAD_Y - 0.1)
        ctx.curve_to(dx - 0.1, HEAD_Y - 0.26, dx + 0.1, HEAD_Y - 0.26, dx + 0.2, HEAD_Y - 0.1)
        set_colour(ctx, colour)
        ctx.set_line_width(0.05)
        ctx.stroke()
    return extra


# --- Kasrin: witch in black and yellow, broom she rides ---

KASRIN = {"hair": P.KASRIN_HAIR, "top": P.KASRIN_BLACK, "skirt": P.KASRIN_BLACK, "apron": (244, 244, 236),
          "legs": (60, 52, 66), "shoes": (40, 30, 30), "hair_style": "long", "eyes": (200, 150, 40),
          "eye_shape": "sharp", "mouth": "grin", "brows": "proud",
          "extras": (witch_hat(P.KASRIN_BLACK, P.KASRIN_YELLOW),)}


def kasrin_device(fig, layer):
    """The glowing charm she fires her big laser from."""
    if fig.pose != "cast" or layer != "front":
        return
    ctx = fig.ctx
    power = getattr(fig, "power", 0.0)
    x, y = (0.24, -0.46) if fig.view != "back" else (0.0, -0.5)
    if fig.view == "front":
        x, y = 0.0, -0.4
    if power > 0:
        ellipse(ctx, x, y, 0.12 + 0.2 * power, 0.12 + 0.2 * power)
        ctx.set_source(radial(x, y, 0.12 + 0.2 * power, [(0, (255, 255, 230), 1), (0.5, P.KASRIN_YELLOW, 0.8),
                                                         (1, P.KASRIN_YELLOW, 0.0)]))
        ctx.fill()
    polygon(ctx, [(x + 0.07 * math.cos(a), y + 0.07 * math.sin(a)) for a in [k * math.pi / 3 for k in range(6)]])
    _fill_line(ctx, (210, 170, 90), width=fig.lw)


def kasrin_frame(ctx, view, t, pose="stand", mirror=False, power=0.0):
    ctx.translate(21, 70)
    look = dict(KASRIN, extras=KASRIN["extras"] + (kasrin_device,))
    _figure(ctx, look, view, t, pose, 52, mirror, {"power": power})


def build_kasrin():
    sheet = Sheet("img/Kasrin/kasrin")
    for d, view, mirror in (("Front", "front", False), ("Right", "side", False), ("Left", "side", True),
                            ("Back", "back", False)):
        sheet.add(d + "Stop", 10000, lambda c, v=view, m=mirror: kasrin_frame(c, v, None, "stand", m))
        sheet.add_run(d + "Walk", (7, 7, 7, 7), lambda c, i, n, v=view, m=mirror: kasrin_frame(c, v, i / n, "stand", m))
    powers = (0.0, 0.15, 0.6, 1.0, 0.8, 1.0, 0.3)
    for d, view, mirror in (("Left", "side", True), ("Front", "front", False), ("Back", "back", False)):
        for k, power in enumerate(powers, 1):
            sheet.add("%sK%d" % (d, k), 10000, lambda c, v=view, m=mirror, p=power: kasrin_frame(c, v, None, "cast", m, p))
    sheet.write()


def riding_broom(fig, layer):
    ctx = fig.ctx
    if fig.view == "side" and layer == "back":
        broom(ctx, 0.55, -0.36, -0.45, -0.3, fig.lw, 0.3)
    elif fig.view in ("front", "back") and layer == ("body" if fig.view == "back" else "back"):
        broom(ctx, 0.0, -0.25, 0.0, -0.05, fig.lw, 0.2)


def kasrin_dash(ctx, view, mirror, frame):
    ctx.translate(35, 66 - 3 * math.sin(math.pi * frame / 2))
    look = dict(KASRIN, extras=(riding_broom,) + KASRIN["extras"], hem_y=-0.2)
    for k in range(3):  # speed streaks
        y = -20 + 8 * k
        ctx.move_to(-30 if not mirror else 30, y)
        ctx.line_to(-16 if not mirror else 16, y)
        set_colour(ctx, P.KASRIN_YELLOW, 0.8)
        ctx.set_line_width(2)
        ctx.stroke()
    _figure(ctx, look, view, None, "hold", 54, mirror)


def build_kasrin_h():
    sheet = Sheet("img/Kasrin/kasrin-h")
    sheet.add_run("FrontWalk", (6, 6), lambda c, i, n: kasrin_dash(c, "front", False, i))
    for d, view, mirror in (("Front", "front", False), ("Right", "side", False), ("Left", "side", True), ("Back", "back", False)):
        sheet.add_run(d, (4, 4), lambda c, i, n, v=view, m=mirror: kasrin_dash(c, v, m, i))
    sheet.write()


# --- Frizel: proud little ice fairy ---

FRIZEL = {"hair": P.FRIZEL_HAIR, "top": P.FRIZEL_BLUE, "skirt": P.FRIZEL_BLUE, "legs": (236, 244, 252),
          "shoes": (60, 90, 150), "hair_style": "bob", "eyes": (60, 120, 200), "collar": (250, 250, 250),
          "eye_shape": "big", "mouth": "smug", "brows": "proud",
          "extras": (fairy_wings, hair_ribbon((40, 90, 200)))}


def build_frizel():
    sheet = Sheet("img/Frizel/FrizelFront")
    def frame(ctx, view, t, mirror, hover):
        ctx.translate(22, 53 - 2 * hover)
        _figure(ctx, FRIZEL, view, t, "stand", 40, mirror)
    sheet.add_run("Front", (10, 10), lambda c, i, n: frame(c, "front", None, False, i))
    sheet.add_run("FrontWalk3", (10, 10), lambda c, i, n: frame(c, "front", i / 2, False, i))
    sheet.add_run("Right", (6, 6, 6, 6), lambda c, i, n: frame(c, "side", i / n, False, i % 2))
    sheet.add_run("Left", (6, 6, 6, 6), lambda c, i, n: frame(c, "side", i / n, True, i % 2))
    # the name the game asks for vertical walks, typo and all
    sheet.add_run("Fromt", (6, 6, 6, 6), lambda c, i, n: frame(c, "front", i / n, False, i % 2))
    sheet.write()


# --- Pelune: puppeteer in blue and white ---

def puppet_strings(fig, layer):
    if layer != "front" or fig.view == "back":
        return
    ctx = fig.ctx
    set_colour(ctx, (230, 230, 250), 0.9)
    ctx.set_line_width(fig.lw * 0.8)
    for (sx, sy), (hx, hy) in fig.hands():
        ctx.move_to(hx, hy)
        ctx.line_to(hx + (0.12 if hx > 0 else -0.12), hy + 0.25)
        ctx.stroke()


PELUNE = {"hair": P.PELUNE_HAIR, "top": P.PELUNE_BLUE, "skirt": P.PELUNE_BLUE, "apron": (246, 246, 250),
          "legs": (250, 250, 250), "shoes": (80, 60, 60), "hair_style": "bob", "eyes": (60, 90, 180),
          "eye_shape": "sleepy", "mouth": "small", "brows": "worried",
          "extras": (hair_ribbon((210, 40, 70)), puppet_strings)}


def build_pelune():
    sheet = Sheet("img/Pelune/Pelune")
    def frame(ctx, view, t, mirror, pose="stand"):
        ctx.translate(25, 73)
        _figure(ctx, PELUNE, view, t, pose, 58, mirror)
    # The game finds an animation by the start of its name, so walking "FrontWalk"
    # also plays the "FrontWalk3" rows: they are the last two steps of one
    # six-step cycle (and, played alone, her stepping in place before the fight).
    sheet.add_run("FrontWalk", (7, 7, 7, 7), lambda c, i, n: frame(c, "front", i / 6, False))
    sheet.add_run("FrontWalk3", (7, 7), lambda c, i, n: frame(c, "front", (i + 4) / 6, False))
    sheet.add_run("BackWalk", (7, 7, 7, 7), lambda c, i, n: frame(c, "back", i / n, False))
    sheet.add_run("RightWalk", (7, 7, 7, 7), lambda c, i, n: frame(c, "side", i / n, False))
    sheet.add_run("LeftWalk", (7, 7, 7, 7), lambda c, i, n: frame(c, "side", i / n, True))
    sheet.add_run("RightStop", (20, 20), lambda c, i, n: frame(c, "side", None, False, "hold" if i else "stand"))
    sheet.write()


# --- Moribel: night witch in purple ---

def familiar_orb(fig, layer):
    if layer != "front" or fig.pose not in ("cast", "pray"):
        return
    ctx = fig.ctx
    for k in range(3):
        a = getattr(fig, "spin", 0.0) + k * 2 * math.pi / 3
        x, y = 0.3 * math.cos(a), -0.55 + 0.12 * math.sin(a)
        ellipse(ctx, x, y, 0.05, 0.05)
        ctx.set_source(radial(x, y, 0.05, [(0, (255, 240, 255), 1), (1, (190, 110, 240), 1)]))
        ctx.fill()


def nightcap(colour, pompom):
    """Moribel's floppy nightcap, its tip flopping over to her left: no witch's cone."""
    def extra(fig, layer):
        if layer != "front":
            return
        ctx = fig.ctx
        flop = -1 if fig.view == "side" else 1
        ctx.translate(0, HEAD_Y - 0.11)
        ctx.move_to(-0.23, 0.02)
        ctx.curve_to(-0.24, -0.3, flop * 0.2, -0.38, flop * 0.34, -0.08)
        ctx.curve_to(flop * 0.26, -0.16, flop * 0.16, -0.14, 0.23, 0.02)
        ctx.close_path()
        _fill_line(ctx, colour, width=fig.lw)
        for k in range(4):  # stars sewn on it
            ellipse(ctx, -0.12 + 0.08 * k, -0.1 - 0.05 * (k % 2), 0.015, 0.015)
            set_colour(ctx, pompom)
            ctx.fill()
        ellipse(ctx, 0, 0.02, 0.25, 0.05)
        _fill_line(ctx, P.shade(colour, 1.35), width=fig.lw)
        ellipse(ctx, flop * 0.34, -0.07, 0.055, 0.055)
        _fill_line(ctx, pompom, width=fig.lw)
    return extra


def moon_staff(fig, layer):
    """The staff with a crescent moon that she calls her familiars with."""
    if layer != ("back" if fig.view == "back" else "front"):
        return
    ctx = fig.ctx
    (_sx, _sy), (hx, hy) = fig.hands()[-1]
    if fig.view == "back":
        hx = -hx
    top = (hx + 0.02, hy - 0.62)
    ctx.move_to(hx - 0.01, hy + 0.2)
    ctx.line_to(*top)
    set_colour(ctx, P.INK)
    ctx.set_line_width(0.05)
    ctx.stroke_preserve()
    set_colour(ctx, (150, 110, 70))
    ctx.set_line_width(0.03)
    ctx.stroke()
    x, y = top
    ctx.arc(x, y - 0.06, 0.09, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(x + 0.04, y - 0.08, 0.075, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    _fill_line(ctx, (250, 226, 120), (120, 90, 30), fig.lw)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


MORIBEL = {"hair": P.MORIBEL_HAIR, "top": P.MORIBEL_PURPLE, "skirt": P.shade(P.MORIBEL_PURPLE, 0.8),
           "legs": (70, 50, 90), "shoes": (50, 30, 60), "hair_style": "twin",
           "eyes": (200, 80, 150), "sash": (240, 210, 120), "eye_shape": "sleepy", "mouth": "smug", "brows": "proud",
           "extras": (moon_staff, nightcap((70, 60, 140), (250, 226, 120)), familiar_orb)}


def build_moribel():
    sheet = Sheet("img/moribel/moribel")
    def frame(ctx, view, t, mirror, pose="stand", spin=0.0):
        ctx.translate(25, 73)
        _figure(ctx, MORIBEL, view, t, pose, 54, mirror, {"spin": spin})
    sheet.add_run("Front", (8, 8, 8, 8), lambda c, i, n: frame(c, "front", i / n, False))
    sheet.add_run("Back", (8, 8, 8, 8), lambda c, i, n: frame(c, "back", i / n, False))
    sheet.add_run("Right", (8, 8, 8, 8), lambda c, i, n: frame(c, "side", i / n, False))
    sheet.add_run("Left", (8, 8, 8, 8), lambda c, i, n: frame(c, "side", i / n, True))
    sheet.add_run("test1", (6, 6), lambda c, i, n: frame(c, "front", None, False, "cast", i))
    sheet.add_run("test2", (6, 6, 6), lambda c, i, n: frame(c, "front", None, False, "pray", i * 2.1))
    sheet.write()


# --- Zenkira: half-phantom swordswoman ---

def katana(fig, layer):
    ctx, pose, view = fig.ctx, fig.pose, fig.view
    if layer != ("back" if view == "back" else "front"):
        return
    swing = getattr(fig, "swing_phase", None)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    if pose in ("slash", "cast") and swing is not None:
        a = -2.2 + 2.6 * swing
        hx, hy = (0.16, -0.38) if view != "back" else (0.1, -0.45)
        tip = (hx + 0.62 * math.cos(a), hy + 0.62 * math.sin(a))
        if view == "front":
            tip = (hx + 0.5 * math.cos(a + 0.8), hy + 0.3 * math.sin(a + 0.8))
        if swing > 0.6:  # the arc the blade cut
            ctx.arc(hx, hy, 0.58, -2.2, a)
            set_colour(ctx, (220, 250, 240), 0.7)
            ctx.set_line_width(0.08)
            ctx.stroke()
        ctx.move_to(hx, hy)
        ctx.line_to(*tip)
    else:  # sheathed at the hip
        ctx.move_to(-0.26, -0.5 if view != "back" else -0.46)
        ctx.line_to(0.2, -0.28)
    set_colour(ctx, P.INK)
    ctx.set_line_width(0.06)
    ctx.stroke_preserve()
    set_colour(ctx, (214, 226, 232) if pose in ("slash", "cast") else (60, 80, 60))
    ctx.set_line_width(0.035)
    ctx.stroke()


def ghost_companion(fig, layer):
    if layer != "back":
        return
    ctx = fig.ctx
    x, y = (-0.42, -0.72) if fig.view != "side" else (-0.36, -0.82)
    ellipse(ctx, x, y, 0.13, 0.11)
    ctx.set_source(radial(x, y, 0.14, [(0, (255, 255, 250), 1), (1, (200, 216, 226), 1)]))
    ctx.fill_preserve()
    set_colour(ctx, (130, 150, 170))
    ctx.set_line_width(fig.lw)
    ctx.stroke()
    ctx.move_to(x + 0.1, y + 0.04)
    ctx.curve_to(x + 0.12, y + 0.16, x + 0.22, y + 0.18, x + 0.26, y + 0.26)
    set_colour(ctx, (220, 232, 240))
    ctx.set_line_width(0.05)
    ctx.stroke()


ZENKIRA = {"hair": P.ZENKIRA_HAIR, "top": (244, 246, 240), "skirt": P.ZENKIRA_GREEN, "legs": (240, 240, 236),
           "shoes": (50, 60, 50), "hair_style": "bob", "eyes": (60, 110, 80), "sleeve": (244, 246, 240),
           "eye_shape": "sharp", "mouth": "flat", "brows": "stern",
           "collar": P.ZENKIRA_GREEN, "line": (34, 40, 38),
           "extras": (ghost_companion, hair_ribbon((30, 30, 30)), katana)}


def build_zenkira():
    sheet = Sheet("img/zenkira/zenkira23")
    views = (("Front", "front", False), ("Back", "back", False), ("Left", "side", True))
    def frame(ctx, view, t, mirror, pose="stand", swing=None, lean=0.0):
        ctx.translate(42 - (8 if mirror else -8) * lean, 93)
        _figure(ctx, ZENKIRA, view, t, pose, 66, mirror, {"swing_phase": swing})
    for d, view, mirror in views:
        sheet.add_run(d + "Walk", (7, 7, 7, 7), lambda c, i, n, v=view, m=mirror: frame(c, v, i / n, m))
        sheet.add(d + "Wait", 10000, lambda c, v=view, m=mirror: frame(c, v, None, m))
    sheet.add("RightWait", 10000, lambda c: frame(c, "side", None, False))
    # the draw stance ends on a held row before the longer QuickDraw names
    sheet.add_run("LeftQuickDraw", (8, 10000), lambda c, i, n: frame(c, "side", None, True, "cast", 0.0, 0.3 * i))
    # each direction's QuickDraw rows stay together (Left first, right after its stance)
    for d, view, mirror in (views[2], views[0], views[1]):
        sheet.add_run(d + "QuickDraw3", (3, 3), lambda c, i, n, v=view, m=mirror: frame(c, v, 0.25, m, "slash", 0.3, 1.0))
        sheet.add_run(d + "QuickDrawLast", (6, 10000), lambda c, i, n, v=view, m=mirror:
                      frame(c, v, None, m, "slash", 0.8 + 0.2 * i, 0.0))
    for d, view, mirror in views:
        sheet.add_run(d + "Slash", (4, 4, 4, 10000), lambda c, i, n, v=view, m=mirror:
                      frame(c, v, None, m, "slash", i / (n - 1)))
        sheet.add_run(d + "SlashLast", (8, 8), lambda c, i, n, v=view, m=mirror:
                      frame(c, v, None, m, "slash", 1.0 - 0.1 * i))
    sheet.write()


# --- Kurvela: tall star-gazer with a starry cape ---

def starry_cape(fig, layer):
    ctx = fig.ctx
    if layer != ("front" if fig.view == "back" else "back"):
        return
    sway = 0.03 * (fig.swing if fig.t is not None else 0.0)
    polygon(ctx, [(-0.14, -0.54), (0.14, -0.54), (0.34 + sway, -0.06), (-0.34 + sway, -0.06)])
    ctx.set_source(P_grad := radial(0, -0.4, 0.5, [(0, (40, 110, 124), 1), (1, (16, 48, 60), 1)]))
    ctx.fill_preserve()
    set_colour(ctx, P.INK)
    ctx.set_line_width(fig.lw)
    ctx.stroke()
    for k in range(9):
        x = -0.26 + 0.065 * k + sway * 0.5
        y = -0.12 - 0.34 * (((k * 37) % 11) / 11.0)
        if abs(x) < 0.12 + (y + 0.54) * 0.45:
            ellipse(ctx, x, y, 0.012, 0.012)
            set_colour(ctx, P.STAR_GOLD)
            ctx.fill()
    del P_grad


def star_tiara(fig, layer):
    if layer != "front":
        return
    ctx = fig.ctx
    x, y = (0.0, HEAD_Y - 0.2) if fig.view != "side" else (0.0, HEAD_Y - 0.2)
    pts = []
    for k in range(10):
        r = 0.07 if k % 2 == 0 else 0.03
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    polygon(ctx, pts)
    _fill_line(ctx, P.STAR_GOLD, (150, 110, 30), fig.lw)


KURVELA = {"hair": P.KURVELA_HAIR, "top": P.KURVELA_TEAL, "skirt": P.shade(P.KURVELA_TEAL, 0.85), "legs": (40, 60, 70),
           "shoes": (30, 30, 40), "hair_style": "long", "hair_len": -0.2, "eyes": (220, 180, 80),
           "eye_shape": "sleepy", "mouth": "smile", "brows": "soft",
           "skirt_hem": 0.2, "hem_y": -0.08, "extras": (starry_cape, star_tiara)}


def build_kurvela():
    sheet = Sheet("img/Kurvela/kurvela")
    def frame(ctx, view, t, pose="stand"):
        ctx.translate(40, 73)
        _figure(ctx, KURVELA, view, t, pose, 68)
    sheet.add_run("FrontWalk", (8, 8, 8, 8), lambda c, i, n: frame(c, "front", i / n))
    sheet.add_run("Front", (30, 30), lambda c, i, n: frame(c, "front", None, "cast" if i else "stand"))
    sheet.add_run("Right", (8, 8, 8, 8), lambda c, i, n: frame(c, "side", i / n))
    sheet.add_run("Back", (8, 8, 8, 8), lambda c, i, n: frame(c, "back", i / n))
    sheet.write()


def build_all():
    build_kasrin()
    build_kasrin_h()
    build_frizel()
    build_pelune()
    build_moribel()
    build_zenkira()
    build_kurvela()
