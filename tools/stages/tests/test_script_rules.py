"""Dialog scripts and music-room comments read the way the game reads them."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from build_texts import TextError, to_shift_jis                  # noqa: E402
from check_scripts import check_script, check_twin, display_width  # noqa: E402
from comment_rules import check_comments, header_key            # noqa: E402
from script_rules import find_section, read_section, split_lines  # noqa: E402

SECTIONS = ((b'stage1', False), (b'stage1', True))
REPOSITORY_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'data')


def sjis(text):
    return text.encode('cp932')


class SectionReading(unittest.TestCase):
    SCRIPT = sjis('\n'.join([
        '//stage1', 'I\ta.png', 'あ', '//exmode', 'い', '//endif', 'う', '//ex', 'え', 'break',
        '//stage1end', 'お', 'break']))

    def stored(self, key, after, extra):
        lines = split_lines(self.SCRIPT)
        section = read_section(lines, find_section(lines, key, after), extra)
        return [line.decode('cp932') for _, line in section.stored]

    def test_normal_play_skips_extra_blocks_and_stops_at_ex(self):
        self.assertEqual(self.stored(b'stage1', False, False), ['I\ta.png', 'あ', 'う'])

    def test_extra_play_reads_everything_to_break(self):
        self.assertEqual(self.stored(b'stage1', False, True), ['I\ta.png', 'あ', 'い', 'う', 'え'])

    def test_after_clear_header_needs_end(self):
        self.assertEqual(self.stored(b'stage1', True, False), ['お'])

    def test_first_matching_line_wins(self):
        lines = split_lines(sjis('// stage1 notes\n//stage1\nあ\nbreak'))
        self.assertEqual(find_section(lines, b'stage1', False), 0)


class ScriptChecks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.data = self.folder.name
        os.makedirs(os.path.join(self.data, 'img', 'face'))
        for name in ('tomeri_normal.png', 'kasrin_happy.png'):
            open(os.path.join(self.data, 'img', 'face', name), 'wb').close()
        # Rows are measured with the game's own font.
        os.symlink(os.path.abspath(os.path.join(REPOSITORY_DATA, 'font')), os.path.join(self.data, 'font'))

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, opening, ending=('I\ttomeri_normal.png', 'おわり', 'break')):
        text = '\n'.join(['//stage1', *opening, '//stage1end', *ending]) + '\n'
        path = os.path.join(self.data, name)
        with open(path, 'wb') as handle:
            handle.write(sjis(text))
        return path

    def check(self, opening, ending=('I\ttomeri_normal.png', 'おわり', 'break'), chars=24):
        return ' '.join(check_script(self.write('text.txt', opening, ending), SECTIONS, (self.data, chars, 440)))

    def test_clean_script_passes(self):
        self.assertEqual(self.check(['I\ttomeri_normal.png', 'おはよう。\\\\いい朝ね。',
                                     'SE\tkasrin_happy.png', 'C', 'ええ。', 'break']), '')

    CASES = [
        ('missing break runs into the next header', ['I\ttomeri_normal.png', 'あ'], 'break'),
        ('message starting with a command letter', ['I\ttomeri_normal.png', 'Mかな', 'break'], 'ignores'),
        ('side command with text after it', ['I\ttomeri_normal.png', 'Cあいう', 'break'], 'side command'),
        ('face line without TAB', ['I tomeri_normal.png', 'あ', 'break'], 'face command'),
        ('missing face picture', ['I\tnobody.png', 'あ', 'break'], 'missing'),
        ('trap word in a message', ['I\ttomeri_normal.png', 'あいうexえ', 'break'], '"ex"'),
        ('stage key inside a message', ['I\ttomeri_normal.png', 'stage2へ', 'break'], 'header'),
        ('four rows', ['I\ttomeri_normal.png', 'あ\\\\い\\\\う\\\\え', 'break'], 'rows'),
        ('row too wide', ['I\ttomeri_normal.png', 'あ' * 25, 'break'], 'wide'),
        ('0x5C trail byte before a row break', ['I\ttomeri_normal.png', 'ソ\\\\あ', 'break'], '0x5C'),
        ('message before any face', ['あ', 'break'], 'before any face'),
        ('talking to an empty side', ['I\ttomeri_normal.png', 'CE', 'あ', 'break'], 'no face'),
        ('section without a message', ['I\ttomeri_normal.png', 'break'], 'no message'),
        ('extra marker without comment', ['I\ttomeri_normal.png', 'あ', 'exmode', 'い', '//endif', 'break'], 'exmode'),
    ]

    def test_each_fault_is_found(self):
        for name, opening, message in self.CASES:
            with self.subTest(name):
                self.assertIn(message, self.check(opening))

    def test_long_extra_section_is_counted_in_extra_play(self):
        opening = ['I\ttomeri_normal.png', 'あ', '//ex'] + ['い'] * 95 + ['break']
        found = self.check(opening)
        self.assertIn('Extra play', found)
        self.assertIn('97 script lines', found)

    def test_english_rows_are_measured_in_pixels(self):
        # 48 letters of the 9-pixel half-width face fill the 440-pixel row (432); 49 do not.
        self.assertEqual(self.check(['I\ttomeri_normal.png', 'a' * 48, 'break'], chars=None), '')
        self.assertIn('pixels wide', self.check(['I\ttomeri_normal.png', 'a' * 49, 'break'], chars=None))

    def test_a_message_after_a_tab_may_start_with_a_command_letter(self):
        self.assertEqual(self.check(['I\ttomeri_normal.png', '\tI see.', 'break'], chars=None), '')

    def twin_problems(self, original, translated):
        return ' '.join(check_twin(self.write('text.txt', original), self.write('en.txt', translated), SECTIONS))

    TWIN_CASES = [
        ('a message more', ['I\ttomeri_normal.png', 'Hello.', 'Again.', 'break'], '3 script lines'),
        ('a message lost', ['I\ttomeri_normal.png', 'break'], '1 script lines'),
        ('another face', ['I\tkasrin_happy.png', 'Hello.', 'break'], 'differs from the Japanese command'),
        ('a command for a message', ['I\ttomeri_normal.png', 'C', 'break'], 'the Japanese line is a message'),
        ('an Extra line only in English', ['I\ttomeri_normal.png', 'Hello.', '//exmode', 'More.', '//endif',
                                           'break'], 'Extra play'),
    ]

    def test_translation_keeps_the_lines_of_the_original(self):
        original = ['I\ttomeri_normal.png', 'こんにちは。', 'break']
        self.assertEqual(self.twin_problems(original, ['I\ttomeri_normal.png', 'Hello.', 'break']), '')
        for name, translated, message in self.TWIN_CASES:
            with self.subTest(name):
                self.assertIn(message, self.twin_problems(original, translated))

    def test_width_counts_half_width_as_half(self):
        self.assertEqual(display_width('あいA1'), 3.0)


class CommentChecks(unittest.TestCase):
    def check(self, text):
        with tempfile.NamedTemporaryFile('wb', suffix='.txt', delete=False) as handle:
            handle.write(sjis(text))
        try:
            return ' '.join(check_comments(handle.name))
        finally:
            os.unlink(handle.name)

    @staticmethod
    def full(skip=None, extra=''):
        keys = [k for k in list(range(12)) + [-1] if k != skip]
        return ''.join(f'//{k}\nコメント{k}\n' for k in keys) + extra

    def test_complete_file_passes(self):
        self.assertEqual(self.check(self.full()), '')

    def test_missing_key(self):
        self.assertIn('no comment for key 5', self.check(self.full(skip=5)))

    def test_nine_lines_are_too_many(self):
        self.assertIn('9 lines', self.check(self.full(skip=3, extra='//3\n' + 'あ\n' * 9)))

    def test_duplicate_and_stray_keys(self):
        found = self.check(self.full(extra='//2\nまた\n//12\n余り\n'))
        self.assertIn('second header for key 2', found)
        self.assertIn('key 12 belongs to no track', found)

    def test_header_keys(self):
        for line, key in ((b'//3', 3), (b'// -1', -1), (b'//', 0), (b'x//7y', 7), (b'text', None)):
            with self.subTest(line):
                self.assertEqual(header_key(line), key)


class ShiftJisConversion(unittest.TestCase):
    def test_converts_and_keeps_lf(self):
        self.assertEqual(to_shift_jis('あ\r\nい', 'x'), b'\x82\xa0\n\x82\xa2')

    def test_unencodable_character_names_line_and_column(self):
        with self.assertRaises(TextError) as caught:
            to_shift_jis('あ\nいé', 'src.txt')
        self.assertIn('src.txt:2:2', str(caught.exception))


if __name__ == '__main__':
    unittest.main()
