"""The game's sound files: effect names and music tracks with loop starts.

Shared by the generator and the checker so both agree on what must exist.
"""

# Effect files under data/wav, in slot order (slot 7 has no file).
EFFECTS = [
    "eco00_r.wav",
    "cursor8.wav",
    "decide1.wav",
    "cancel2.wav",
    "switch02.wav",
    "click02.wav",
    "power14.wav",
    "tama.wav",
    "fin.wav",
    "freeze02.wav",
    "swing37_b.wav",
    "chari14_a.wav",
    "bom28_a.wav",
    "kurai.wav",
    "clear.wav",
    "laser01.wav",
    "gamestart.wav",
    "cursor2.wav",
    "decide4.wav",
    "shakiecho.wav",
    "mecha11_a.wav",
    "decide10.wav",
]

# (track number, title = file name under data/ogg without .ogg,
#  loop start in samples, score file under scores/)
TRACKS = [
    (0, "境内に箒の音", 1293600, "00_title.txt"),
    (1, "朝露の参道", 0, "01_stage1.txt"),
    (2, "凍える手水舎", 0, "02_stage2.txt"),
    (3, "人形たちの縁日", 579945, "03_stage3.txt"),
    (4, "半霊の太刀風", 596282, "04_stage4.txt"),
    (5, "月影の魔法陣", 627200, "05_stage5.txt"),
    (6, "星降る拝殿", 0, "06_stage6.txt"),
    (7, "最後の大掃除", 0, "07_final.txt"),
    (8, "掃き清めた空", 0, "08_staffroll.txt"),
    (9, "縁側の語らい", 0, "09_dialog.txt"),
    (10, "塵ひとつ残さず", 0, "10_lastboss.txt"),
]

SAMPLE_RATE = 44100
MIN_LOOP_BODY_S = 90.0
