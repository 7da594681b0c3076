#!/usr/bin/env python3
"""Check that a game folder holds every picture and frame table the game asks for.

usage: check_art.py DATA_DIR

Reports one line per problem and exits with status 1 if there is any: a missing picture,
a sheet whose size is not a whole grid of its cells, a frame table the game would misread
or that lacks an animation name, a colour-key pixel where it would punch a hole, a
staff-roll credit piece left blank (or art outside the pieces, where it never shows), or a
bullet whose core does not stand out in lightness from some stage's ground (contrast.py).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import _bootstrap  # noqa: E402

_bootstrap.ensure_modules("PIL", "numpy")

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import contrast  # noqa: E402
import required  # noqa: E402

NAME_MARK = "名前".encode("cp932")
MAX_ROWS = 128
MAX_NAME_BYTES = 31


class Report:
    def __init__(self):
        self.problems = []
        self.worst_pair = None  # (L* difference, bullet, ground, spot) of the hardest bullet to see

    def add(self, path, message):
        self.problems.append("%s: %s" % (path, message))


def parse_frame_table(raw):
    """Read a frame table the way the game does: [(name bytes, duration)] or raise ValueError."""
    rows = []
    for line in raw.split(b"\n"):
        line = line.rstrip(b"\r")
        if NAME_MARK in line:
            continue
        if b"," not in line:
            break
        name, rest = line.split(b",", 1)
        if name.startswith(b'"'):
            name = name[1:]
        if rest.startswith(b'"'):
            rest = rest[1:]
        digits = b""
        for byte in rest:
            if not 48 <= byte <= 57:
                break
            digits += bytes([byte])
        if not digits:
            raise ValueError("row %d (%r) has no duration (a header without 名前?)" % (len(rows), name))
        rows.append((name, int(digits)))
    return rows


def load_rgb(path):
    with Image.open(path) as image:
        image.load()
        alpha = None
        if image.mode in ("RGBA", "LA") or (image.mode == "P" and "transparency" in image.info):
            alpha = np.asarray(image.convert("RGBA"))[..., 3]
        return np.asarray(image.convert("RGB")), alpha


def pixels_of(rgb, colour):
    return np.all(rgb == np.array(colour, dtype=np.uint8), axis=-1)


def enclosed(key_mask):
    """Key pixels that cannot be reached from the border: holes inside the art."""
    reach = np.zeros_like(key_mask)
    reach[0, :], reach[-1, :], reach[:, 0], reach[:, -1] = key_mask[0, :], key_mask[-1, :], key_mask[:, 0], key_mask[:, -1]
    while True:
        grown = reach.copy()
        grown[1:, :] |= reach[:-1, :]
        grown[:-1, :] |= reach[1:, :]
        grown[:, 1:] |= reach[:, :-1]
        grown[:, :-1] |= reach[:, 1:]
        grown &= key_mask
        if np.array_equal(grown, reach):
            return key_mask & ~reach
        reach = grown


def sheet_image_path(data_dir, base):
    for ext in (".bmp", ".png"):
        if os.path.exists(os.path.join(data_dir, base + ext)):
            return base + ext
    return None


def check_names(report, csv_path, base, rows, wanted_names):
    names = [name for name, _ in rows]
    for wanted in wanted_names:
        wanted_bytes = wanted.encode("cp932")
        hits = [i for i, name in enumerate(names) if name.startswith(wanted_bytes)]
        if not hits:
            report.add(csv_path, "no row for animation %r" % wanted)
        elif hits != list(range(hits[0], hits[-1] + 1)):
            report.add(csv_path, "rows of animation %r are not contiguous (rows %s)" % (wanted, hits))
    for short, longer in required.HELD_BEFORE_LONGER.get(base, ()):
        own = [i for i, name in enumerate(names) if name.startswith(short.encode())
               and not any(name.startswith(l.encode()) for l in longer)]
        others = [i for i, name in enumerate(names) if any(name.startswith(l.encode()) for l in longer)]
        if own and (rows[own[-1]][1] < required.HOLD or (others and own[-1] > min(others))):
            report.add(csv_path, "animation %r must end on a held row before %s" % (short, "/".join(longer)))
    if base in required.LANDED_AFTER_FLIGHT:
        flight, landed = required.LANDED_AFTER_FLIGHT[base]
        flying = [i for i, name in enumerate(names) if name.startswith(flight.encode())]
        own = [i for i, name in enumerate(names) if name.startswith(landed.encode()) and i not in flying]
        if any(rows[i][1] >= required.HOLD for i in flying):
            report.add(csv_path, "%r rows must not hold, or %r never shows its own rows" % (flight, landed))
        if not own or (flying and min(own) < max(flying)):
            report.add(csv_path, "%r needs rows of its own after the %r rows" % (landed, flight))


def check_sheet(report, data_dir, sheet):
    base = sheet["base"]
    csv_path = base + ".csv"
    rows = [(b"*", 0)]
    if os.path.exists(os.path.join(data_dir, csv_path)):
        with open(os.path.join(data_dir, csv_path), "rb") as f:
            raw = f.read()
        try:
            raw.decode("cp932")
            rows = parse_frame_table(raw)
        except (UnicodeDecodeError, ValueError) as error:
            report.add(csv_path, "unreadable frame table: %s" % error)
            return
        if len(rows) > MAX_ROWS:
            report.add(csv_path, "%d rows, the game holds at most %d" % (len(rows), MAX_ROWS))
        for name, _ in rows:
            if len(name) > MAX_NAME_BYTES:
                report.add(csv_path, "name %r longer than %d bytes" % (name, MAX_NAME_BYTES))
        check_names(report, csv_path, base, rows, sheet["names"])
    elif sheet["names"]:
        report.add(csv_path, "missing frame table")
    image_path = sheet_image_path(data_dir, base)
    if image_path is None:
        report.add(base + ".png", "missing sheet picture")
        return
    rgb, _alpha = load_rgb(os.path.join(data_dir, image_path))
    cw, ch = sheet["cell"]
    cols = sheet["cols"]
    want_w = min(len(rows), cols) * cw
    want_h = -(-len(rows) // cols) * ch
    if (rgb.shape[1], rgb.shape[0]) != (want_w, want_h):
        report.add(image_path, "is %dx%d, %d rows of %dx%d cells in %d columns need %dx%d"
                   % (rgb.shape[1], rgb.shape[0], len(rows), cw, ch, cols, want_w, want_h))
        return
    check_cells(report, image_path, sheet, rows, rgb)


def check_cells(report, image_path, sheet, rows, rgb):
    cw, ch = sheet["cell"]
    key_mask = pixels_of(rgb, sheet["key"])
    for index, (name, _duration) in enumerate(rows):
        x, y = (index % sheet["cols"]) * cw, (index // sheet["cols"]) * ch
        cell = key_mask[y:y + ch, x:x + cw]
        if cell.all():
            report.add(image_path, "cell %d (%s) is empty" % (index, name.decode("cp932", "replace")))
            continue
        if not sheet["solid"] or any(name.startswith(ok.encode()) for ok in sheet["holes_ok"]):
            continue
        holes = int(enclosed(cell).sum())
        if holes:
            report.add(image_path, "cell %d (%s) has %d key-colour pixels inside the art"
                       % (index, name.decode("cp932", "replace"), holes))


def check_staff_pictures(report, data_dir):
    """Each credit piece the staff roll cuts must show ink (a blank piece is an invisible
    bullet that still hurts), and nothing may lie outside the pieces (it would never show)."""
    cut = {}
    for picture, y, step, w, h, words in required.STAFF_BANDS:
        rel = "img/staff%d.png" % picture
        path = os.path.join(data_dir, rel)
        if not os.path.exists(path):
            continue  # reported as a missing sheet picture
        rgb, _alpha = load_rgb(path)
        ink = ~pixels_of(rgb, required.KEY_GREEN)
        inside = cut.setdefault(rel, (ink, np.zeros_like(ink)))[1]
        for k in range(words):
            x = k * step
            piece = ink[y:y + h, x:x + w]
            inside[y:y + h, x:x + w] = True
            if piece.shape != (h, w):
                report.add(rel, "piece %d of the band at y %d lies outside the picture" % (k, y))
            elif not piece.any():
                report.add(rel, "piece %d of the band at y %d (x %d) is blank" % (k, y, x))
    for rel, (ink, inside) in sorted(cut.items()):
        stray = ink & ~inside
        if stray.any():
            ys, xs = np.nonzero(stray)
            report.add(rel, "%d pixels of art outside the credit pieces (first at %d,%d)" % (len(xs), xs[0], ys[0]))


def size_problem(rule, w, h):
    kind = rule[0]
    if kind == "exact" and (w, h) != rule[1:]:
        return "is %dx%d, must be %dx%d" % (w, h, rule[1], rule[2])
    if kind == "min" and (w < rule[1] or h < rule[2]):
        return "is %dx%d, must be at least %dx%d" % (w, h, rule[1], rule[2])
    if kind == "max" and (w > rule[1] or h > rule[2]):
        return "is %dx%d, must be at most %dx%d" % (w, h, rule[1], rule[2])
    if kind == "range" and not (rule[1] <= w <= rule[2] and rule[3] <= h <= rule[4]):
        return "is %dx%d, must be %d..%d wide and %d..%d tall" % (w, h, *rule[1:])
    return None


def check_single(report, data_dir, rel, key, rule, forbidden):
    path = os.path.join(data_dir, rel)
    if not os.path.exists(path):
        report.add(rel, "missing")
        return
    rgb, alpha = load_rgb(path)
    problem = size_problem(rule, rgb.shape[1], rgb.shape[0])
    if problem:
        report.add(rel, problem)
    visible = np.ones(rgb.shape[:2], dtype=bool) if alpha is None else alpha > 0
    if key is not None and alpha is None and key not in forbidden and not pixels_of(rgb, key).any():
        # a keyed picture without a single key pixel is a sign the wrong key was used
        if rel not in OPAQUE_KEYED:
            report.add(rel, "has no pixel of its colour key %s, so nothing is see-through" % (key,))
    for colour in forbidden:
        hits = pixels_of(rgb, colour) & visible
        if rel.startswith("img/stage/stage3_0"):
            for x0, y0, x1, y1 in required.SHRINE_BLACK_AREAS:
                hits[y0:y1, x0:x1] = False
        if hits.any():
            ys, xs = np.nonzero(hits)
            report.add(rel, "%d pixels of %s (first at %d,%d)" % (len(xs), colour, xs[0], ys[0]))
    if rel.startswith("img/stage/stage3_0"):
        for x0, y0, x1, y1 in required.SHRINE_BLACK_AREAS:
            if not pixels_of(rgb[y0:y1, x0:x1], required.KEY_BLACK).all():
                report.add(rel, "shrine opening %s must be pure black" % ((x0, y0, x1, y1),))


# Keyed pictures the game draws without transparency, so they need no key pixel.
OPAQUE_KEYED = {"img/stage/kurvelaback_2.bmp", "img/rightback2.bmp", "img/title.png",
                # additive glows: their black adds nothing
                "img/tomeri/barrier_1.png", "img/tomeri/barrier_2.png", "img/tomeri/barrier_3.png"} | {
    "img/stage/" + bg for bg in required.BACKGROUNDS}


def check_poses(report, data_dir):
    """A standing animation whose rows are one picture freezes the character; a pose that
    copies another animation's rows is no pose of its own."""
    for base in required.MUST_MOVE:
        if not os.path.exists(os.path.join(data_dir, base + ".csv")):
            continue  # reported as a missing frame table
        runs = {}
        for name, cell, _key in contrast.load_cells(data_dir, base):
            runs.setdefault(name, []).append(cell)
        for name, cells in sorted(runs.items()):
            if len(cells) > 1 and all(np.array_equal(cells[0], c) for c in cells[1:]):
                report.add(base + ".png", "the %d rows of %r are one picture: it does not move" % (len(cells), name))
        for own, other in required.OWN_POSES.get(base, ()):
            for cell in runs.get(own, ()):
                if any(np.array_equal(cell, c) for c in runs.get(other, ())):
                    report.add(base + ".png", "a row of %r copies a row of %r" % (own, other))
                    break


def check_title_logo(report, data_dir):
    rel = "img/title_logo.png"
    if not os.path.exists(os.path.join(data_dir, rel)):
        return  # reported as missing
    rgb, _alpha = load_rgb(os.path.join(data_dir, rel))
    hidden = ~pixels_of(rgb[:, :required.TITLE_LOGO_OFFSCREEN], required.KEY_YELLOW)
    if hidden.any():
        report.add(rel, "art in its first %d columns, which the title draws off the screen"
                   % required.TITLE_LOGO_OFFSCREEN)


def check_all(data_dir):
    report = Report()
    for sheet in required.SHEETS:
        check_sheet(report, data_dir, sheet)
    for rel, (key, rule, forbidden) in sorted(required.SINGLE_IMAGES.items()):
        check_single(report, data_dir, rel, key, rule, forbidden)
    check_staff_pictures(report, data_dir)
    check_title_logo(report, data_dir)
    check_poses(report, data_dir)
    report.worst_pair = contrast.check_contrast(report, data_dir)
    return report


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if not os.path.isdir(argv[1]):
        print("%s: not a folder" % argv[1], file=sys.stderr)
        return 2
    report = check_all(argv[1])
    problems = report.problems
    for problem in problems:
        print(problem)
    if report.worst_pair:
        print("worst bullet contrast: %.1f L*, %s over %s at %s" % report.worst_pair)
    if problems:
        print("%d art problem(s) found" % len(problems))
        return 1
    print("art complete: %d sheets, %d pictures" % (len(required.SHEETS), len(required.SINGLE_IMAGES)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
