"""The bullet-contrast check: the renderer's arithmetic, the grounds it builds, the worst spot it finds."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import numpy as np  # noqa: E402

import contrast  # noqa: E402

KEY = (255, 255, 0)


def ground_of(colour):
    return np.full((contrast.FIELD, contrast.FIELD, 3), colour, dtype=np.uint8)


def dot_cell(colour, size=12, radius=4):
    """A keyed cell holding a filled square of the colour in its middle."""
    cell = np.zeros((size, size, 3), dtype=np.uint8)
    cell[...] = KEY
    lo, hi = size // 2 - radius, size // 2 + radius
    cell[lo:hi, lo:hi] = colour
    return cell


def open_floor():
    floor = np.ones((30, 30), dtype=bool)
    floor[0, :] = False
    return floor


class RendererArithmetic(unittest.TestCase):
    def test_cases(self):
        cases = [  # ground, sprite, alpha, blend, param, bright, expected
            ((200, 200, 200), (100, 100, 100), 255, "add", 255, (255, 255, 255), (255, 255, 255)),
            ((10, 20, 30), (100, 100, 100), 255, "add", 128, (255, 255, 255), (60, 70, 80)),
            ((0, 0, 0), (255, 255, 255), 255, "alpha", 128, (255, 255, 255), (128, 128, 128)),
            ((100, 100, 100), (48, 48, 48), 255, "alpha", 128, (255, 255, 255), (73, 73, 73)),
            ((50, 50, 50), (200, 200, 200), 255, "none", 255, (255, 255, 255), (200, 200, 200)),
            ((0, 0, 0), (200, 200, 200), 255, "add", 255, (255, 0, 128), (200, 0, 100)),
            ((90, 90, 90), (200, 200, 200), 0, "alpha", 255, (255, 255, 255), (90, 90, 90)),
        ]
        for ground, sprite, alpha, blend, param, bright, expected in cases:
            with self.subTest(blend=blend, param=param, sprite=sprite):
                got = contrast.composite(np.array([ground], np.uint8), np.array([sprite], np.uint8),
                                         np.array([alpha]), blend, param, bright)
                self.assertEqual(tuple(int(v) for v in got[0]), expected)

    def test_lightness_of_white_black_and_middle_grey(self):
        self.assertAlmostEqual(float(contrast.lightness((255, 255, 255))), 100.0, places=2)
        self.assertAlmostEqual(float(contrast.lightness((0, 0, 0))), 0.0, places=2)
        self.assertAlmostEqual(float(contrast.lightness((119, 119, 119))), 50.0, delta=0.5)


class BulletOverGround(unittest.TestCase):
    def spot_values(self, sprite, ground):
        return sprite.contrast(ground, contrast.spots(open_floor(), sprite.reach))

    def test_white_bullet_vanishes_on_pale_ground_and_reads_on_mid_ground(self):
        white = contrast.Sprite("white", dot_cell((255, 255, 255)), KEY, "none", 255)
        self.assertLess(self.spot_values(white, ground_of((235, 232, 225))).min(), contrast.MIN_CONTRAST)
        self.assertGreater(self.spot_values(white, ground_of((140, 136, 128))).min(), contrast.MIN_CONTRAST)

    def test_additive_bullet_cannot_brighten_a_ground_that_is_already_nearly_white(self):
        star = contrast.Sprite("star", dot_cell((255, 255, 255)), KEY, "add", 255)
        self.assertLess(self.spot_values(star, ground_of((240, 240, 240))).max(), 6)
        self.assertGreater(self.spot_values(star, ground_of((90, 90, 90))).min(), 50)

    def test_a_dark_core_counts_as_contrast_too(self):
        dark = contrast.Sprite("ink", dot_cell((10, 10, 10)), KEY, "none", 255)
        self.assertGreater(self.spot_values(dark, ground_of((200, 200, 200))).min(), 60)

    def test_the_core_is_the_middle_of_the_shape_not_its_rim(self):
        cell = dot_cell((40, 40, 200), size=12, radius=5)
        cell[4:8, 4:8] = (255, 255, 255)  # white middle in a blue rim
        sprite = contrast.Sprite("orb", cell, KEY, "none", 255)
        self.assertTrue((sprite.rgb == 255).all(), "the core took in rim pixels")

    def test_the_worst_spot_is_found_on_a_pale_path_across_a_dark_field(self):
        ground = ground_of((90, 90, 90))
        ground[:, 200:280] = (235, 235, 235)
        white = contrast.Sprite("white", dot_cell((255, 255, 255)), KEY, "none", 255)
        pairs = contrast.worst_pairs([white], [("path", ground, open_floor())])
        value, _sprite, _ground, (x, _y) = pairs[0]
        self.assertLess(value, contrast.MIN_CONTRAST)
        self.assertTrue(200 <= x < 280, "the worst spot %d is not on the path" % x)


class Grounds(unittest.TestCase):
    def test_dirt_darkens_floor_cells_only_with_black_bars_along_walls(self):
        floor = np.zeros((30, 30), dtype=bool)
        floor[5, 5] = floor[5, 6] = True
        dirty = contrast.dirty(ground_of((200, 200, 200)), floor)
        self.assertEqual(tuple(dirty[0, 0]), (200, 200, 200), "a wall cell got dirt")
        self.assertEqual(tuple(dirty[5 * 16 + 8, 5 * 16 + 15]), (123, 123, 123), "inside the dirt")
        self.assertEqual(tuple(dirty[5 * 16 + 8, 5 * 16 + 1]), (99, 99, 99), "the bar along the wall")

    def test_stage_file_gives_its_background_and_floor_with_the_top_row_walled(self):
        cells = bytes([2] * 900)
        raw = bytes([2, 3]) + b"abc" + bytes([9]) + b"stage.png" + bytes([0]) + cells + bytes([10, 40])
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "00.dat")
            with open(path, "wb") as f:
                f.write(raw)
            name, parsed = contrast.read_stage(path)
            with open(path, "wb") as f:
                f.write(bytes([3]) + raw[1:])
            self.assertIsNone(contrast.read_stage(path), "a file of another version was read")
            with open(path, "wb") as f:
                f.write(raw[:100])
            self.assertIsNone(contrast.read_stage(path), "a cut file was read")
        self.assertEqual(name, "stage.png")
        self.assertTrue((parsed[0] == 1).all())
        self.assertTrue((parsed[1:] == 2).all())


if __name__ == "__main__":
    unittest.main()
