"""Contact sheets of the generated pictures for a look by eye (written to /tmp, not data)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import _bootstrap  # noqa: E402

_bootstrap.ensure_modules("PIL", "numpy")
from PIL import Image  # noqa: E402

import canvas  # noqa: E402


def enlarge(rel_paths, out, zoom=2, ground=(120, 140, 100), width=1400):
    """Paste pictures side by side (key colours left as they are) on a ground colour."""
    images = [Image.open(os.path.join(canvas.DATA_DIR, p)).convert("RGBA") for p in rel_paths]
    images = [im.resize((im.width * zoom, im.height * zoom), Image.NEAREST) for im in images]
    rows, x, y, row_h = [], 0, 0, 0
    placed = []
    for im in images:
        if x + im.width > width and x:
            x, y, row_h = 0, y + row_h + 4, 0
        placed.append((im, x, y))
        x += im.width + 4
        row_h = max(row_h, im.height)
    sheet = Image.new("RGBA", (width, y + row_h), ground + (255,))
    for im, px, py in placed:
        sheet.alpha_composite(im, (px, py))
    sheet.save(out)


if __name__ == "__main__":
    enlarge(sys.argv[3:], sys.argv[1], zoom=int(sys.argv[2]))
