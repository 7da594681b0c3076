"""Do the bullets read on every ground? Lightness contrast of each bullet kind over each stage.

A bullet is composited the way the game draws it (its blend, its strength, the draw
brightness of beams, the same integer arithmetic) over the floor of every stage, once on
clean ground and once with every floor cell dirty (the dirt tiles at the half opacity
they fade in to). At each sample spot the mean CIELAB L* of the bullet's core is compared
with the mean L* of the ground under that core; a pair (bullet, ground) scores the worst
of its spots, so a pale path across a dark field is not averaged away.
"""
import glob
import os

import numpy as np

import required

MIN_CONTRAST = 25.0
DIRT_ALPHA = 128          # the dirt fades in to half opacity
DIRT_GREY = 48            # dirt tile colour; its edge bars are black and 3 pixels wide
SPOT_STRIDE = 2           # sample every second floor cell in each direction
FIELD = 480
CELL = 16


# --- colour arithmetic ---

def _lightness_lut():
    v = np.arange(256) / 255.0
    return np.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)


LINEAR = _lightness_lut()


def lightness(rgb):
    """CIELAB L* (D65) of uint8 RGB values, any leading shape."""
    rgb = np.asarray(rgb)
    y = 0.2126 * LINEAR[rgb[..., 0]] + 0.7152 * LINEAR[rgb[..., 1]] + 0.0722 * LINEAR[rgb[..., 2]]
    f = np.where(y > (6 / 29) ** 3, np.cbrt(y), y / (3 * (6 / 29) ** 2) + 4 / 29)
    return 116 * f - 16


def composite(ground, sprite, alpha, blend, param, bright=(255, 255, 255)):
    """The renderer's pixel arithmetic: ground, sprite (uint8 RGB) and alpha (0..255) broadcast."""
    d = ground.astype(np.int64)
    s = sprite.astype(np.int64) * np.array(bright, dtype=np.int64) // 255
    a = np.asarray(alpha, dtype=np.int64)[..., None]
    if blend == "add":
        k = a * param
        return np.minimum(255, d + s * k // 65025).astype(np.uint8)
    if blend == "alpha":
        a = a * param // 255
    return ((s * a + d * (255 - a)) // 255).astype(np.uint8)


# --- the grounds ---

def read_stage(path):
    """(background name, 900 cell codes) of a stage file, or None when it is not one."""
    with open(path, "rb") as f:
        raw = f.read()
    if len(raw) < 2 or raw[0] != 2:
        return None
    at = 1 + 1 + raw[1]
    if at >= len(raw):
        return None
    name_len = raw[at]
    name = raw[at + 1:at + 1 + name_len].decode("cp932", "replace")
    at += 1 + name_len + 1
    cells = np.frombuffer(raw[at:at + 900], dtype=np.uint8)
    if len(cells) != 900:
        return None
    cells = cells.reshape(30, 30).copy()
    cells[0, :] = 1  # the top row is always wall
    return name, cells


def stage_floors(data_dir):
    """Background picture -> floor mask (30 x 30, True where the ground is walked on)."""
    floors = {}
    for path in sorted(glob.glob(os.path.join(data_dir, "stage", "**", "*.dat"), recursive=True)):
        stage = read_stage(path)
        if stage is None:
            continue
        name, cells = stage
        floor = cells != 1
        floors[name] = floors.get(name, np.zeros_like(floor)) | floor
    for scenery, over in required.SCENERY_OVER.items():
        if over in floors:
            floors[scenery] = floors[over]
    # backgrounds no shipped stage names yet are checked over the whole field below the fence
    open_field = np.ones((30, 30), dtype=bool)
    open_field[0, :] = False
    for name in required.BACKGROUNDS:
        floors.setdefault(name, open_field)
    return floors


def dirty(background, floor):
    """The ground with every floor cell dirty, as the dirt layer draws it."""
    tiles = np.zeros((FIELD, FIELD), dtype=bool)
    tile = np.full((FIELD, FIELD), DIRT_GREY, dtype=np.uint8)
    for r in range(30):
        for c in range(30):
            if not floor[r, c]:
                continue
            tiles[r * CELL:(r + 1) * CELL, c * CELL:(c + 1) * CELL] = True
            y, x = r * CELL, c * CELL
            if r == 0 or not floor[r - 1, c]:
                tile[y:y + 3, x:x + CELL] = 0
            if c == 29 or not floor[r, c + 1]:
                tile[y:y + CELL, x + 13:x + CELL] = 0
            if r == 29 or not floor[r + 1, c]:
                tile[y + 13:y + CELL, x:x + CELL] = 0
            if c == 0 or not floor[r, c - 1]:
                tile[y:y + CELL, x:x + 3] = 0
    mixed = composite(background, np.repeat(tile[..., None], 3, axis=-1), np.full(tile.shape, 255), "alpha",
                      DIRT_ALPHA)
    return np.where(tiles[..., None], mixed, background)


def spots(floor, reach):
    """Centres (x, y) of sampled floor cells whose surroundings of the given reach lie on the field."""
    out = []
    for r in range(1, 30, SPOT_STRIDE):
        for c in range(0, 30, SPOT_STRIDE):
            x, y = c * CELL + CELL // 2, r * CELL + CELL // 2
            if floor[r, c] and reach <= x <= FIELD - reach and reach <= y <= FIELD - reach:
                out.append((x, y))
    return out


# --- the bullets ---

def core_of(visible):
    """The inner half of a shape: its visible pixels inside the ellipse of half its extent."""
    ys, xs = np.nonzero(visible)
    cx, cy = (xs.min() + xs.max()) / 2, (ys.min() + ys.max()) / 2
    rx, ry = max((xs.max() - xs.min() + 1) / 4, 1.0), max((ys.max() - ys.min() + 1) / 4, 1.0)
    yy, xx = np.mgrid[0:visible.shape[0], 0:visible.shape[1]]
    inner = ((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2 <= 1
    core = visible & inner
    return core if core.any() else visible


class Sprite:
    """One cell of a bullet sheet as drawn: core pixels (offsets from the centre) and their colours."""

    def __init__(self, label, cell_rgb, key, blend, param):
        visible = ~np.all(cell_rgb == np.array(key, dtype=np.uint8), axis=-1)
        core = core_of(visible)
        h, w = visible.shape
        ys, xs = np.nonzero(core)
        self.label = label
        self.dy, self.dx = ys - h // 2, xs - w // 2
        self.rgb = cell_rgb[ys, xs]
        self.alpha = np.full(len(ys), 255)
        self.blend, self.param = blend, param
        self.reach = max(w, h) // 2 + 1
        self.bright = (255, 255, 255)

    def contrast(self, ground, centres):
        """Mean L* difference of the core against the ground under it, at each centre."""
        xs = np.array([x for x, _ in centres])[:, None] + self.dx[None, :]
        ys = np.array([y for _, y in centres])[:, None] + self.dy[None, :]
        under = ground[ys, xs]
        drawn = composite(under, self.rgb[None], self.alpha[None], self.blend, self.param, self.bright)
        return np.abs(lightness(drawn).mean(axis=1) - lightness(under).mean(axis=1))


class Beam(Sprite):
    """The middle of a beam: the inner half of its two untinted passes, over a whole cell."""

    def __init__(self, label, texture, tint):
        h = texture.shape[0]
        mid = texture.shape[1] // 2
        across = np.linspace(-0.4, 0.4, 9)  # the core, in units of the beam's half-width
        self.layers = []
        for size, blend, strength, bright in required.BEAM_PASSES:
            rows = np.clip(((across / size) * 0.5 + 0.5) * h, 0, h - 1).astype(int)
            texel = texture[rows, mid]
            self.layers.append((texel[:, :3], texel[:, 3], blend, strength, tint if bright else (255, 255, 255)))
        self.label = label
        self.reach = CELL

    def contrast(self, ground, centres):
        xs = np.array([x for x, _ in centres])[:, None] + np.arange(-CELL // 2, CELL // 2)[None, :]
        ys = np.array([y for _, y in centres])[:, None] + np.zeros(CELL, dtype=int)[None, :]
        rows = np.arange(-CELL // 2, CELL // 2)
        under = ground[ys[:, None, :] + rows[None, :, None], xs[:, None, :]]  # (spots, 16, 16, 3)
        results = []
        for k in range(len(self.layers[0][0])):  # each line along the beam's core
            drawn = under
            for rgb, alpha, blend, strength, bright in self.layers:
                drawn = composite(drawn, rgb[k], alpha[k], blend, strength, bright)
            results.append(lightness(drawn).mean(axis=(1, 2)) - lightness(under).mean(axis=(1, 2)))
        return np.abs(np.mean(results, axis=0))


def load_cells(data_dir, base):
    """[(name, cell RGB)] of a sheet, in table order."""
    from check_art import load_rgb, parse_frame_table, sheet_image_path  # shared readers
    sheet = next(s for s in required.SHEETS if s["base"] == base)
    with open(os.path.join(data_dir, base + ".csv"), "rb") as f:
        rows = parse_frame_table(f.read())
    rgb, _alpha = load_rgb(os.path.join(data_dir, sheet_image_path(data_dir, base)))
    cw, ch = sheet["cell"]
    cells = []
    for i, (name, _duration) in enumerate(rows):
        x, y = (i % sheet["cols"]) * cw, (i // sheet["cols"]) * ch
        cells.append((name.decode("cp932"), rgb[y:y + ch, x:x + cw], sheet["key"]))
    return cells


def bullet_sprites(data_dir):
    sprites = []
    for base, names, blend, param in required.BULLET_DRAWS:
        for index, (name, cell, key) in enumerate(load_cells(data_dir, base)):
            if names is not None and not any(name.startswith(n) for n in names):
                continue
            label = "%s %s #%d (%s %d)" % (os.path.basename(base), name, index, blend, param)
            sprites.append(Sprite(label, cell, key, blend, param))
    from check_art import load_rgb
    rgb, alpha = load_rgb(os.path.join(data_dir, "img/laser.png"))
    texture = np.dstack([rgb, alpha if alpha is not None else np.full(rgb.shape[:2], 255, np.uint8)])
    for tint in required.BEAM_TINTS:
        sprites.append(Beam("beam tinted %s" % (tint,), texture, tint))
    return sprites


def grounds(data_dir):
    """[(label, RGB picture, floor mask)]: every stage background, clean and dirty."""
    from check_art import load_rgb
    out = []
    for name, floor in sorted(stage_floors(data_dir).items()):
        path = os.path.join(data_dir, "img", "stage", name)
        if not os.path.exists(path):
            continue
        rgb, _alpha = load_rgb(path)
        out.append(("%s clean" % name, rgb, floor))
        out.append(("%s dirty" % name, dirty(rgb, floor), floor))
    return out


def worst_pairs(sprites, ground_list):
    """[(contrast, sprite label, ground label, spot)] for every pair, lowest first."""
    pairs = []
    for g_label, picture, floor in ground_list:
        for sprite in sprites:
            centres = spots(floor, sprite.reach)
            if not centres:
                continue
            values = sprite.contrast(picture, centres)
            i = int(np.argmin(values))
            pairs.append((float(values[i]), sprite.label, g_label, centres[i]))
    pairs.sort(key=lambda p: p[0])
    return pairs


def check_contrast(report, data_dir):
    """Add a problem for every pair below the minimum; always note the worst pair."""
    pairs = worst_pairs(bullet_sprites(data_dir), grounds(data_dir))
    if not pairs:
        report.add("stage", "no stage ground to check the bullets against")
        return None
    for value, sprite, ground, spot in pairs:
        if value >= MIN_CONTRAST:
            break
        report.add(ground, "%s reads only %.2f L* from the ground at %s (needs %.0f)"
                   % (sprite, value, spot, MIN_CONTRAST))
    return pairs[0]
