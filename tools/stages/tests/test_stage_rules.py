"""Stage compiler and checker: byte layout, broom reach, record rules."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from broom_reach import feet_blocked, unsweepable_floor           # noqa: E402
from check_stages import (check_map, check_records, fuzzball_placed_at,  # noqa: E402
                          leading_integer)
from level_source import LevelError, PlacedObject, parse_level    # noqa: E402
from stage_bytes import decode_stage, encode_stage                # noqa: E402
from stage_table import STAGES                                    # noqa: E402

OPEN_MAP = ['#' * 30] + ['.' * 30] * 29


def level_text(rows=OPEN_MAP, start='240 440', objects=()):
    lines = ['title: t', 'background: stage1.png', f'start: {start}']
    lines += [f'object: {o}' for o in objects]
    return '\n'.join(lines + ['map:'] + list(rows)) + '\n'


def with_cells(rows, *changes):
    grid = [list(row) for row in rows]
    for column, row, char in changes:
        grid[row][column] = char
    return [''.join(row) for row in grid]


def stage_entry(path):
    return next(s for s in STAGES if s.path == path)


class ByteLayout(unittest.TestCase):
    def test_header_cells_start_and_records_in_order(self):
        level = parse_level(level_text(objects=['0 100 200', '3 240 120 2']), 'x')
        data = encode_stage(level, {3})
        self.assertEqual(data[0], 2)
        self.assertEqual(data[1:3], b'\x01t')
        self.assertEqual(data[3:4 + 10], b'\x0astage1.png')
        self.assertEqual(data[14], 0)                      # the spare byte
        cells = data[15:915]
        self.assertEqual(list(cells[:30]), [1] * 30)
        self.assertEqual(list(cells[30:60]), [0] * 30)
        self.assertEqual(data[915:917], bytes([24, 44]))   # start / 10
        self.assertEqual(data[917:], bytes([0, 10, 20, 0, 3, 24, 12, 1]) + b'2')

    def test_disabled_boss_is_left_out_but_fuzzballs_stay(self):
        level = parse_level(level_text(objects=['0 100 200', '2 240 160']), 'x')
        kinds = lambda enabled: [o.kind for o in decode_stage(encode_stage(level, enabled)).objects]  # noqa: E731
        self.assertEqual(kinds(set()), [0])
        self.assertEqual(kinds({2}), [0, 2])

    def test_reader_stops_at_a_type_above_seven(self):
        level = parse_level(level_text(objects=['0 100 200']), 'x')
        data = encode_stage(level, set()) + bytes([8, 1, 1, 0])
        stage = decode_stage(data)
        self.assertEqual(len(stage.objects), 1)
        self.assertTrue(stage.trailing)

    def test_cell_codes_round_trip(self):
        rows = with_cells(OPEN_MAP, (3, 5, '#'), (4, 5, ','), (5, 5, '*'))
        stage = decode_stage(encode_stage(parse_level(level_text(rows), 'x'), set()))
        self.assertEqual(stage.cells[5 * 30 + 3:5 * 30 + 6], [1, 2, 3])


class SourceErrors(unittest.TestCase):
    CASES = [
        ('short map row', level_text(with_cells(OPEN_MAP)[:29] + ['.' * 29]), 'characters'),
        ('unknown character', level_text(with_cells(OPEN_MAP, (2, 3, 'x'))), 'unknown map'),
        ('top row open', level_text(with_cells(OPEN_MAP, (2, 0, '.'))), 'top map row'),
        ('position not a multiple of 10', level_text(start='245 440'), 'multiple of 10'),
        ('object type out of range', level_text(objects=['9 100 100']), 'not 0..7'),
        ('missing map rows', level_text(OPEN_MAP[:20]), 'rows'),
    ]

    def test_each_fault_is_named(self):
        for name, text, message in self.CASES:
            with self.subTest(name):
                with self.assertRaises(LevelError) as caught:
                    parse_level(text, 'x')
                self.assertIn(message, str(caught.exception))


def cells_of(rows):
    return parse_level(level_text(rows), 'x').cells


class BroomReach(unittest.TestCase):
    def test_open_map_is_all_reachable(self):
        self.assertEqual(unsweepable_floor(cells_of(OPEN_MAP), 240, 440), [])

    def test_one_cell_wide_corridor_is_lost(self):
        # column 1 walled in on both sides: the 2-cell broom never fits
        rows = with_cells(OPEN_MAP, *[(c, r, '#') for r in range(1, 10) for c in (0, 2)])
        self.assertEqual(unsweepable_floor(cells_of(rows), 240, 440),
                         [(1, r) for r in range(1, 10)])

    def test_two_cell_corridor_is_swept(self):
        rows = with_cells(OPEN_MAP, *[(c, r, '#') for r in range(1, 10) for c in (0, 3)])
        self.assertEqual(unsweepable_floor(cells_of(rows), 240, 440), [])

    def test_closed_room_is_lost(self):
        ring = [(c, r, '#') for c in range(10, 16) for r in (10, 15)]
        ring += [(c, r, '#') for r in range(10, 16) for c in (10, 15)]
        lost = unsweepable_floor(cells_of(with_cells(OPEN_MAP, *ring)), 240, 440)
        self.assertEqual(len(lost), 16)
        self.assertIn((12, 12), lost)

    def test_bottom_row_behind_a_low_wall_is_swept_from_the_edge(self):
        # row 28 wall except at the far left: feet at y = 480 still sweep row 29
        rows = with_cells(OPEN_MAP, *[(c, 28, '#') for c in range(2, 30)])
        self.assertEqual(unsweepable_floor(cells_of(rows), 240, 400), [])

    def test_start_in_a_wall_reaches_nothing(self):
        rows = with_cells(OPEN_MAP, (14, 27, '#'))
        cells = cells_of(rows)
        self.assertTrue(feet_blocked(cells, 240, 440))
        self.assertEqual(len(unsweepable_floor(cells, 240, 440)), 29 * 30 - 1)


class MapRules(unittest.TestCase):
    def problems(self, rows, path='stage/00', start=(240, 440)):
        return check_map(stage_entry(path), cells_of(rows), *start, 'x')

    def test_good_map_passes(self):
        self.assertEqual(self.problems(with_cells(OPEN_MAP, (5, 5, '*'))), [])

    def test_hidden_spot_count(self):
        self.assertIn('0 hidden spots', ' '.join(self.problems(OPEN_MAP)))
        two = with_cells(OPEN_MAP, (5, 5, '*'), (6, 5, '*'))
        self.assertIn('2 hidden spots', ' '.join(self.problems(two)))

    def test_start_outside_the_field(self):
        rows = with_cells(OPEN_MAP, (5, 5, '*'))
        self.assertIn('outside', ' '.join(self.problems(rows, start=(10, 440))))

    def test_bush_ground_must_be_wall_and_open_up_sweepable(self):
        rows = with_cells(OPEN_MAP, (5, 5, '*'))
        self.assertIn('bush 0 ground', ' '.join(self.problems(rows, 'stage/03')))
        bushes = [(c, r, '#') for c0, c1, r0, r1 in ((15, 19, 3, 5), (16, 20, 12, 14), (17, 21, 21, 23))
                  for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]
        self.assertEqual(self.problems(with_cells(rows, *bushes), 'stage/03'), [])
        # a wall ring around bush 1: cut, its ground is dirt nobody can reach
        ring = [(c, r, '#') for c in range(14, 23) for r in (10, 16)]
        ring += [(c, r, '#') for r in range(10, 17) for c in (14, 22)]
        found = ' '.join(self.problems(with_cells(rows, *bushes, *ring), 'stage/03'))
        self.assertIn('bushes 1 cut', found)


class RecordRules(unittest.TestCase):
    def objects(self, *kinds):
        return [PlacedObject(k, 100, 100, '') for k in kinds]

    def test_intruder_needs_a_free_slot(self):
        self.assertEqual(check_records(stage_entry('stage/01'), self.objects(0, 0, 0, 0, 0, 0, 2), (2,), 'x'), [])
        found = check_records(stage_entry('stage/01'), self.objects(0, 0, 0, 0, 0, 0, 0, 2), (2,), 'x')
        self.assertIn('at most 7', ' '.join(found))

    def test_slots_are_counted_at_each_difficulty(self):
        easy_only = [PlacedObject(0, 100, 100, '0-0') for _ in range(7)]
        from_normal = [PlacedObject(0, 200, 200, '1') for _ in range(6)]
        boss = [PlacedObject(2, 240, 160, '')]
        self.assertEqual(check_records(stage_entry('stage/01'), easy_only + from_normal + boss, (2,), 'x'), [])
        found = ' '.join(check_records(stage_entry('stage/01'),
                                       easy_only + from_normal + [PlacedObject(0, 1, 1, '0-1'), PlacedObject(0, 2, 2, '4')] + boss,
                                       (2,), 'x'))
        self.assertIn('9 objects placed on Easy, at most 8', found)
        self.assertIn('8 objects placed on Extra, at most 7', found)
        self.assertNotIn('Normal', found)

    def test_kasrin_stage_may_fill_all_eight(self):
        found = check_records(stage_entry('stage/06'), self.objects(0, 0, 0, 0, 0, 0, 0, 7), (7,), 'x')
        self.assertEqual(found, [])

    def test_boss_must_be_last_and_the_right_one(self):
        self.assertIn('last record', ' '.join(check_records(stage_entry('stage/01'), self.objects(2, 0), (2,), 'x')))
        self.assertIn('expected', ' '.join(check_records(stage_entry('stage/01'), self.objects(0, 5), (2,), 'x')))

    def test_peaceful_stage_holds_no_enemy(self):
        found = check_records(stage_entry('ver1_10/stage/00'), self.objects(0), (), 'x')
        self.assertIn('no enemies', ' '.join(found))

    def test_special_boss_texts(self):
        lone = stage_entry('ver1_10/stage/02')
        self.assertEqual(check_records(lone, [PlacedObject(7, 240, 120, '13')], (7,), 'x'), [])
        self.assertTrue(check_records(lone, [PlacedObject(7, 240, 120, '1')], (7,), 'x'))
        pair = stage_entry('ver1_10/stage/04')
        good = [PlacedObject(7, 120, 120, '-1'), PlacedObject(7, 360, 120, '1')]
        self.assertEqual(check_records(pair, good, (7, 7), 'x'), [])

    def test_fuzzball_text_names_its_difficulties_as_the_game_reads_it(self):
        cases = (('', 0, True), ('2', 1, False), ('2', 4, True), ('0-0', 0, True), ('0-0', 1, False),
                 ('1-2', 0, False), ('1-2', 2, True), ('1-2', 3, False), ('2-', 4, True), ('0-x', 3, True),
                 ('0- 1', 3, True), ('3-1', 3, False), ('-1-0', 0, True), ('-1-0', 1, False), ('x-0', 2, True),
                 ('0-\u00b2', 3, True), ('0-', 3, True))
        for text, difficulty, placed in cases:
            with self.subTest(text=text, difficulty=difficulty):
                self.assertEqual(fuzzball_placed_at(text, difficulty), placed)

    def test_leading_integer_reads_like_atoi(self):
        for text, value in (('13', 13), ('-1', -1), ('', 0), (' 2x', 2), ('x2', 0), ('+4', 4)):
            with self.subTest(text):
                self.assertEqual(leading_integer(text), value)


if __name__ == '__main__':
    unittest.main()
