import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from difficulty_report import order_lines, pairs_out_of_order  # noqa: E402


def cells_of(table, error=0.05):
    """{(stage, difficulty): (mean, error, cleared)} from rows of means, stage 1 first."""
    return {(stage, difficulty): (mean, error, 1.0)
            for stage, row in enumerate(table, 1) for difficulty, mean in enumerate(row)}


class OrderCheck(unittest.TestCase):
    def test_pairs_out_of_order(self):
        cases = (
            ('a rising table', [[0.1, 0.2], [0.3, 0.4]], []),
            ('equal neighbours are in order', [[0.2, 0.2], [0.2, 0.2]], []),
            ('Hard under Normal on one stage', [[0.1, 0.4, 0.2], [0.5, 0.6, 0.7]],
             [('stage 1: Normal → Hard', 0.4, 0.2)]),
            ('a later stage easier on Easy', [[0.4, 0.5], [0.1, 0.6]], [('Easy: stage 1 → stage 2', 0.4, 0.1)]),
            ('both at once', [[0.3, 0.2], [0.1, 0.4]],
             [('stage 1: Easy → Normal', 0.3, 0.2), ('Easy: stage 1 → stage 2', 0.3, 0.1)]),
        )
        for name, table, wanted in cases:
            with self.subTest(name):
                found = pairs_out_of_order(cells_of(table), list(range(1, len(table) + 1)),
                                           list(range(len(table[0]))))
                self.assertEqual([(step, a, b) for step, a, b, _ in found], wanted)

    def test_gap_is_measured_in_standard_errors_of_the_gap(self):
        cells = cells_of([[0.5, 0.2]], error=0.1)
        [(_, _, _, z)] = pairs_out_of_order(cells, [1], [0, 1])
        self.assertAlmostEqual(z, 0.3 / (0.1 * 2 ** 0.5))

    def test_the_report_says_which_pairs_are_clearly_out_of_order(self):
        cases = (
            ('in order', [[0.1, 0.2]], 'Every neighbouring pair is in order.', None),
            ('inside the noise', [[0.30, 0.25]], 'of them clearly (more than 2 standard errors of the gap): 0', False),
            ('clearly', [[0.9, 0.1]], 'of them clearly (more than 2 standard errors of the gap): 1', True),
        )
        for name, table, summary, clearly in cases:
            with self.subTest(name):
                text = '\n'.join(order_lines(cells_of(table), [1], [0, 1]))
                self.assertIn(summary, text)
                if clearly is not None:
                    self.assertEqual('(clearly)' in text, clearly)


if __name__ == '__main__':
    unittest.main()
