"""Seeds of the config.ini and global.dat fuzz targets: files the game writes
itself, built here field by field (no such file ships with the game); and
the stage world's inputs: every boss at every difficulty, the placement
texts the witches read, and the records of the shipped stage files.

    /usr/bin/python3 tests/fuzz/make_seeds.py tests/fuzz/corpus
"""
import struct
import sys
from pathlib import Path


def config_bytes(bgm=20, se=18, frame_skip=0, last=1, pads=(0, 1, 2), name=b""):
    head = bytes(v & 0xFF for v in (ord("P"), 1, 0, bgm, se, 0, 0, 0, frame_skip, 1, last))
    return head + bytes(p & 0xFF for p in pads) + name.ljust(16, b"\0")[:16]


def record(score, stage, date, fps, name=b""):
    return struct.pack("<iiqd", score, stage, date, fps) + name.ljust(16, b"\0")[:16]


def score_file():
    progress = struct.pack("<16i", 7, 5, 3, 1, 0, 2, *([0] * 10))
    music = bytes([1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1]).ljust(32, b"\0")
    tables = b""
    for difficulty in range(5):
        for rank in range(10):
            score = 0 if rank > 6 else 900000 - 100000 * rank - difficulty
            stage = -1 if rank == 0 else rank % 8
            tables += record(score, stage, 1711962000 + 86400 * rank, 59.94, b"TOMERI%d" % rank if score else b"")
    practice = b"".join(record(1000 * (d + s) if s < 8 else 0, s, 1711962000, 60.0)
                        for d in range(5) for s in range(9))
    final_flags = bytes([1, 1, 0, 0, 0])
    special = b"".join(record(5000 + s if s < 5 else 0, s, 1711962000, 58.5) for s in range(9))
    special_records = struct.pack("<6i", 87, 64, 3600, 2147483647 - 2400, 40, 1800)
    data = progress + music + tables + practice + final_flags + special + special_records
    assert len(data) == 4285, len(data)
    return data


def world_input(difficulty, stage, clean_share, seed, passes, records):
    head = bytes([difficulty, stage, clean_share]) + struct.pack("<I", seed) + bytes([passes])
    return head + records


def world_record(kind, x, y, text=b""):
    return bytes([kind, x, y, len(text)]) + text


def shipped_records(stage_file):
    """The object records of a stage file: after the version, two texts, a byte, the map and the start."""
    data = stage_file.read_bytes()
    at = 1
    for _ in range(2):
        at += 1 + data[at]
    return data[at + 1 + 900 + 2:]


def world_seeds(corpus, data):
    world = corpus / "stage_world"
    world.mkdir(parents=True, exist_ok=True)
    # Each boss's own stage index, so the garden's bushes come with the swordswoman.
    home = {1: 0, 2: 1, 3: 2, 4: 4, 5: 3, 6: 5, 7: 6}
    for kind, stage in home.items():
        for difficulty in range(5):
            records = world_record(kind, 24, 12) + world_record(0, 10, 20)
            (world / f"seed-boss{kind}-d{difficulty}").write_bytes(
                world_input(difficulty, stage, 100 + 30 * difficulty, 1000 + kind, 200, records))
    # The last witch's finales (pair side -1 / 1, plain shots 2) and a circle count.
    for name, text in (("lone", b"-3"), ("pair", b"13"), ("plain", b"2")):
        (world / f"seed-finale-{name}").write_bytes(
            world_input(3, 6, 200, 77, 200, world_record(7, 24, 12, text)))
    (world / "seed-witch-circles").write_bytes(world_input(2, 2, 60, 5, 200, world_record(3, 24, 12, b"5")))
    for stage_file in sorted(data.glob("stage/*.dat")) + sorted(data.glob("ver1_10/stage/*.dat")):
        name = f"seed-{stage_file.parent.parent.name}-{stage_file.stem}"
        (world / name).write_bytes(world_input(4, int(stage_file.stem) % 7, 128, 21, 200, shipped_records(stage_file)))


def main():
    corpus = Path(sys.argv[1])
    config = corpus / "config_reader"
    config.mkdir(parents=True, exist_ok=True)
    (config / "seed-defaults").write_bytes(config_bytes())
    (config / "seed-named").write_bytes(config_bytes(bgm=7, se=20, last=4, pads=(3, 5, 4), name=b"Tomeri"))
    (config / "seed-hand-edited").write_bytes(config_bytes(bgm=40, se=-5, frame_skip=-3, pads=(100, -1, 27)))
    (config / "seed-short").write_bytes(config_bytes()[:12])
    (config / "seed-invalid").write_bytes(b"Q" + config_bytes()[1:])
    scores = corpus / "score_reader"
    scores.mkdir(parents=True, exist_ok=True)
    full = score_file()
    (scores / "seed-global").write_bytes(full)
    (scores / "seed-global-short").write_bytes(full[:2500])
    (scores / "seed-global-long").write_bytes(full + b"\xff" * 40)
    world_seeds(corpus, Path(__file__).resolve().parents[2] / "data")


if __name__ == "__main__":
    main()
