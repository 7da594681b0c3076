"""Drawing surfaces and the way every picture reaches the disk.

Everything is drawn with cairo onto a transparent surface, anti-aliased. Pictures the
game loads with a colour key are then flattened: pixels at least half covered become
opaque, the rest become the key colour, so no key-coloured fringe is left around the art.
Pictures drawn additively are flattened onto black instead and only their dark rim is
cut away. Alpha pictures keep their alpha. Output is byte-identical on every run.
"""
import math
import os

import cairo
import numpy as np
from PIL import Image

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def new_surface(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return surf, cairo.Context(surf)


def rgba_of(surf):
    """Straight (not premultiplied) RGBA array of a cairo surface."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w]
    alpha = buf[..., 3].astype(np.float64)
    rgb = buf[..., [2, 1, 0]].astype(np.float64)
    safe = np.where(alpha > 0, alpha, 1.0)
    rgb = np.clip(rgb * 255.0 / safe[..., None] + 0.5, 0, 255)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[..., :3] = rgb.astype(np.uint8)
    out[..., 3] = buf[..., 3]
    return out


def avoid_colours(rgb, colours, mask=None):
    """Nudge visible pixels that happen to equal a forbidden colour by one step."""
    for colour in colours:
        hit = np.all(rgb[..., :3] == np.array(colour, dtype=np.uint8), axis=-1)
        if mask is not None:
            hit &= mask
        if not hit.any():
            continue
        channel = next((c for c in range(3) if colour[c] in (0, 255)), 0)
        step = -1 if colour[channel] > 127 else 1
        rgb[..., channel][hit] = (rgb[..., channel][hit].astype(np.int16) + step).astype(np.uint8)
    return rgb


def flatten_keyed(rgba, key, threshold=128):
    """Opaque art on the key colour with a hard edge."""
    solid = rgba[..., 3] >= threshold
    rgb = rgba[..., :3].copy()
    rgb = avoid_colours(rgb, [key], solid)
    rgb[~solid] = key
    return rgb


def flatten_additive(rgba, key, floor=10):
    """Art for additive drawing: composited on black; nearly black pixels become the key."""
    alpha = rgba[..., 3:4].astype(np.float64) / 255.0
    rgb = (rgba[..., :3].astype(np.float64) * alpha + 0.5).astype(np.uint8)
    visible = rgb.max(axis=-1) >= floor
    rgb = avoid_colours(rgb, [key], visible)
    rgb[~visible] = key
    return rgb


def flatten_opaque(rgba, background):
    alpha = rgba[..., 3:4].astype(np.float64) / 255.0
    bg = np.array(background, dtype=np.float64)
    return (rgba[..., :3] * alpha + bg * (1 - alpha) + 0.5).astype(np.uint8)


def save(array, rel_path):
    """Write an RGB or RGBA array under data/ as PNG or 24-bit BMP (by extension)."""
    path = os.path.join(DATA_DIR, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "RGBA" if array.shape[-1] == 4 else "RGB"
    image = Image.fromarray(np.ascontiguousarray(array), mode)
    if path.lower().endswith(".bmp"):
        image.convert("RGB").save(path, format="BMP")
    else:
        image.save(path, format="PNG", compress_level=9)
    return path


def save_keyed(surf, rel_path, key, additive=False):
    rgba = rgba_of(surf)
    rgb = flatten_additive(rgba, key) if additive else flatten_keyed(rgba, key)
    return save(rgb, rel_path)


# --- small cairo helpers shared by the families ---

def rgb01(colour):
    return tuple(c / 255.0 for c in colour[:3])


def set_colour(ctx, colour, alpha=1.0):
    r, g, b = rgb01(colour)
    ctx.set_source_rgba(r, g, b, alpha)


def fill_path(ctx, colour, outline=None, width=1.0, alpha=1.0):
    set_colour(ctx, colour, alpha)
    if outline is None:
        ctx.fill()
        return
    ctx.fill_preserve()
    set_colour(ctx, outline, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def radial(cx, cy, r, stops):
    """Radial gradient from a list of (offset, colour, alpha)."""
    grad = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for offset, colour, alpha in stops:
        r_, g_, b_ = rgb01(colour)
        grad.add_color_stop_rgba(offset, r_, g_, b_, alpha)
    return grad


def linear(x0, y0, x1, y1, stops):
    grad = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, colour, alpha in stops:
        r_, g_, b_ = rgb01(colour)
        grad.add_color_stop_rgba(offset, r_, g_, b_, alpha)
    return grad


def text(ctx, string, x, y, size, colour, face="DejaVu Sans", bold=True, anchor="left",
         outline=None, outline_width=2.0, italic=False, fit_width=None):
    """Draw a line of text with its baseline at y; anchor is left, centre or right."""
    ctx.select_font_face(face, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(string)
    scale_x = 1.0
    if fit_width is not None and ext.x_advance > fit_width:
        scale_x = fit_width / ext.x_advance
    width = ext.x_advance * scale_x
    left = {"left": x, "centre": x - width / 2, "right": x - width}[anchor]
    ctx.save()
    ctx.translate(left, y)
    ctx.scale(scale_x, 1.0)
    ctx.move_to(0, 0)
    ctx.text_path(string)
    ctx.restore()
    if outline is not None:
        set_colour(ctx, outline)
        ctx.set_line_width(outline_width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if isinstance(colour, cairo.Pattern):
        ctx.set_source(colour)
    else:
        set_colour(ctx, colour)
    ctx.fill()
    return width
