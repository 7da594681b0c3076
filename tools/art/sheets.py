"""Sprite sheets: a grid of cells plus the frame table the game reads beside it.

A sheet is filled row by row with (name, duration, draw function); the draw function gets
a cairo context sized to one cell. The frame table is written in Shift-JIS with a header
line holding the word 名前 so the game skips it.
"""
import os

import numpy as np

import canvas
import required

HEADER = "名前,時間"


def slot_of(base):
    for sheet in required.SHEETS:
        if sheet["base"] == base:
            return sheet
    raise KeyError(base)


class Sheet:
    def __init__(self, base):
        slot = slot_of(base)
        self.base = base
        self.cell_w, self.cell_h = slot["cell"]
        self.cols = slot["cols"]
        self.key = slot["key"]
        self.additive = slot["additive"]
        self.rows = []  # (name, duration, draw)

    def add(self, name, duration, draw):
        self.rows.append((name, int(duration), draw))

    def add_run(self, name, durations, draw_frame):
        """Add one animation: draw_frame(ctx, i, count) draws frame i of count."""
        count = len(durations)
        for i, duration in enumerate(durations):
            self.add(name, duration, lambda ctx, i=i: draw_frame(ctx, i, count))

    def render(self):
        count = len(self.rows)
        width = min(count, self.cols) * self.cell_w
        height = -(-count // self.cols) * self.cell_h
        image = np.zeros((height, width, 3), dtype=np.uint8)
        image[...] = self.key
        for index, (_name, _duration, draw) in enumerate(self.rows):
            surf, ctx = canvas.new_surface(self.cell_w, self.cell_h)
            draw(ctx)
            rgba = canvas.rgba_of(surf)
            if self.additive:
                cell = canvas.flatten_additive(rgba, self.key)
            else:
                cell = canvas.flatten_keyed(rgba, self.key)
            x = (index % self.cols) * self.cell_w
            y = (index // self.cols) * self.cell_h
            image[y:y + self.cell_h, x:x + self.cell_w] = cell
        return image

    def csv_bytes(self):
        lines = [HEADER] + ["%s,%d" % (name, duration) for name, duration, _ in self.rows]
        return ("\r\n".join(lines) + "\r\n").encode("cp932")

    def write(self):
        assert len(self.rows) <= 128, self.base
        canvas.save(self.render(), self.base + ".png")
        path = os.path.join(canvas.DATA_DIR, self.base + ".csv")
        with open(path, "wb") as out:
            out.write(self.csv_bytes())
