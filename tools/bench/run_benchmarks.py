#!/usr/bin/python3
"""Every benchmark of the game in one command, printed as tables.

    tools/bench/run_benchmarks.py [--build DIR] [--repetitions N] [--replay FILE]...

1. builds the game and kesmaru_bench in DIR (default: build, configured as
   the README says);
2. runs kesmaru_bench: Google Benchmark's table of the renderer's parts,
   whole play frames drawn and undrawn, and our blitter against SDL's;
3. times the whole program: start-up to the title's first frame, and
   --verify-replay of the longest recorded run (every data/demo*.dat and each
   --replay given), each the best of N runs, with the peak memory;
4. times --export-video of the same run into each kind of video (.mkv
   lossless, .webm, .mp4), each the best of N runs, with the peak memory,
   and the CPU time each lossless picture costs (what bounds that export);
5. prints the figures beside their targets, with the machine's load before
   and after (other work on the machine slows every figure down; take the
   figures from a quiet machine, or the best of several runs).
"""

import argparse
import json
import os
import pathlib
import platform
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
FRAMES_PER_SECOND = 60


def load_averages():
    one, five, fifteen = os.getloadavg()
    return f"{one:.2f} {five:.2f} {fifteen:.2f}"


def cpu_model():
    try:
        for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def build(build_dir):
    subprocess.run(["cmake", "--build", str(build_dir), "-j2", "--target", "kesmaru", "kesmaru_bench"], check=True)


def run_benchmarks(build_dir, repetitions, workdir):
    """Runs kesmaru_bench (its own tables go to the console); returns the best
    real and CPU time in microseconds of every benchmark."""
    out = workdir / "bench.json"
    subprocess.run([str(build_dir / "tools/bench/kesmaru_bench"), f"--benchmark_repetitions={repetitions}",
                    f"--benchmark_out={out}", "--benchmark_out_format=json", "--benchmark_color=false"], check=True)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    best = {}
    for run in json.loads(out.read_text())["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        factor = scale[run["time_unit"]]
        real, cpu = run["real_time"] * factor, run["cpu_time"] * factor
        name = run["run_name"]
        old = best.get(name)
        best[name] = (min(real, old[0]), min(cpu, old[1])) if old else (real, cpu)
    return best


def timed(command):
    """Runs a command; returns (wall seconds, CPU seconds, peak memory in MB, stdout)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    stdout = process.stdout.read()
    process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{' '.join(command)} ended with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, stdout.decode()


def best_of(count, command):
    runs = [timed(command) for _ in range(count)]
    return min(runs, key=lambda run: run[0]), runs


def start_up(build_dir, workdir, count):
    """Start-up to the title's first frame, drawn and saved: Z skips the
    opening as a player may, and the title appears in pass 31."""
    script = workdir / "title.txt"
    script.write_text("1 10\n30 0\n")
    command = [str(build_dir / "game/kesmaru"), "--headless", "--data", str(build_dir / "game"), "--frames", "32",
               "--input", str(script), "--screenshot", f"31:{workdir / 'title.bmp'}"]
    return best_of(count, command)


def verification(build_dir, replay, count):
    command = [str(build_dir / "game/kesmaru"), "--verify-replay", str(replay), "--data", str(build_dir / "game")]
    (wall, cpu, memory, stdout), runs = best_of(count, command)
    report = json.loads(stdout.strip().splitlines()[-1])
    return {"replay": replay, "passes": report["passes"], "wall": wall, "cpu": min(r[1] for r in runs),
            "memory": max(r[2] for r in runs)}


def export(build_dir, workdir, replay, extension, count):
    """--export-video of the replay into a video of the given kind; the file is removed after each run."""
    out = workdir / f"export{extension}"
    command = [str(build_dir / "game/kesmaru"), "--export-video", str(replay), str(out), "--report",
               "--data", str(build_dir / "game")]
    runs = []
    for _ in range(count):
        runs.append(timed(command))
        size = out.stat().st_size
        out.unlink()
    wall, _, _, stdout = min(runs, key=lambda run: run[0])
    report = json.loads(stdout.strip().splitlines()[-1])
    return {"extension": extension, "passes": report["passes"], "wall": wall, "cpu": min(r[1] for r in runs),
            "memory": max(r[2] for r in runs), "megabytes": size / 1e6}


def blends(workload):
    """Whether SDL blends in this duel (one row pits us against its plain colour-key copy)."""
    return not workload.endswith("_vs_sdl_rle_copy")


def row(cells, widths):
    return "  ".join(str(cell).ljust(width) for cell, width in zip(cells, widths))


def print_table(title, header, rows):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    print(f"\n{title}")
    print(row(header, widths))
    print(row(["-" * w for w in widths], widths))
    for r in rows:
        print(row(r, widths))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"), help="configured build folder (default: build)")
    parser.add_argument("--repetitions", type=int, default=3, help="runs of each measurement; the best counts")
    parser.add_argument("--replay", action="append", default=[], help="a further replay to verify (repeatable)")
    parser.add_argument("--no-build", action="store_true", help="use the binaries as they are")
    args = parser.parse_args()
    build_dir = pathlib.Path(args.build).resolve()
    if not args.no_build:
        build(build_dir)

    before = load_averages()
    with tempfile.TemporaryDirectory(prefix="kesmaru_bench_") as folder:
        workdir = pathlib.Path(folder)
        bench = run_benchmarks(build_dir, args.repetitions, workdir)
        (title_wall, title_cpu, title_memory, _), _ = start_up(build_dir, workdir, args.repetitions)
        replays = sorted(ROOT.glob("data/demo*.dat")) + [pathlib.Path(r).resolve() for r in args.replay]
        verified = [verification(build_dir, replay, args.repetitions) for replay in replays]
        longest = max(verified, key=lambda v: v["passes"])
        exported = {extension: export(build_dir, workdir, longest["replay"], extension, args.repetitions)
                    for extension in (".mkv", ".webm", ".mp4")}
    after = load_averages()

    played = longest["passes"] / FRAMES_PER_SECOND
    undrawn = bench.get("BM_PlayFrameUndrawn", (float("nan"),) * 2)
    drawn = bench.get("BM_PlayFrameDrawn", (float("nan"),) * 2)

    print_table("Whole-program runs (best of %d, wall clock)" % args.repetitions,
                ["run", "passes", "played", "wall", "CPU", "x real time", "peak memory"],
                [[v["replay"].name + " (--verify-replay)", v["passes"], f"{v['passes'] / FRAMES_PER_SECOND:.1f} s",
                  f"{v['wall']:.3f} s", f"{v['cpu']:.3f} s", f"{v['passes'] / FRAMES_PER_SECOND / v['wall']:.0f}",
                  f"{v['memory']:.0f} MB"] for v in verified] +
                [[f"{longest['replay'].name} (--export-video {e['extension']}, {e['megabytes']:.0f} MB)", e["passes"],
                  f"{e['passes'] / FRAMES_PER_SECOND:.1f} s", f"{e['wall']:.3f} s", f"{e['cpu']:.3f} s",
                  f"{e['passes'] / FRAMES_PER_SECOND / e['wall']:.1f}", f"{e['memory']:.0f} MB"]
                 for e in exported.values()] +
                [["start-up to the title (pass 31 drawn)", 32, "", f"{title_wall:.3f} s", f"{title_cpu:.3f} s", "",
                  f"{title_memory:.0f} MB"]])

    duel = []
    for name, (real, cpu) in sorted(bench.items()):
        if name.startswith("Blit/ours/") and "Blit/sdl/" + name[10:] in bench:
            sdl_cpu = bench["Blit/sdl/" + name[10:]][1]
            duel.append([name[10:], f"{cpu:.1f} us", f"{sdl_cpu:.1f} us", f"{sdl_cpu / cpu:.2f}"])
    print_table("Blitter duel (best CPU time; above 1 ours is faster; *: SDL copies without blending)",
                ["workload", "ours", "SDL", "SDL/ours"],
                [[d[0] + (" *" if not blends(d[0]) else "")] + d[1:] for d in duel])
    blending = [float(d[3]) for d in duel if blends(d[0])]

    mkv = exported[".mkv"]
    mkv_cpu_per_picture = 1000.0 * mkv["cpu"] / mkv["passes"]
    mkv_cores_at_20x = mkv["cpu"] / (mkv["passes"] / FRAMES_PER_SECOND / 20)

    # On a busy machine the process gets only part of a core: the CPU time
    # then says what the code costs, the wall clock what this machine gave.
    targets = [
        ["P1 play frame, 1024 bullets + 8 enemies, undrawn", f"{1e6 / undrawn[0]:,.0f} fps", ">= 12,000 fps",
         "yes" if 1e6 / undrawn[0] >= 12000 else "NO"],
        ["P1 the same, by CPU time", f"{1e6 / undrawn[1]:,.0f} fps", ">= 12,000 fps",
         "yes" if 1e6 / undrawn[1] >= 12000 else "NO"],
        ["P2 the same frame drawn in full", f"{drawn[0] / 1000:.2f} ms", "<= 2 ms",
         "yes" if drawn[0] <= 2000 else "NO"],
        ["P2 the same, by CPU time", f"{drawn[1] / 1000:.2f} ms", "<= 2 ms", "yes" if drawn[1] <= 2000 else "NO"],
        [f"P3 --verify-replay {longest['replay'].name} ({played:.0f} s of play)",
         f"{played / longest['wall']:.0f}x real time", ">= 200x",
         "yes" if played / longest["wall"] >= 200 else "NO"],
        ["P3 start-up to the title", f"{title_wall:.2f} s", "< 1 s", "yes" if title_wall < 1 else "NO"],
        ["P3 peak memory of the verification", f"{longest['memory']:.0f} MB", "< 150 MB",
         "yes" if longest["memory"] < 150 else "NO"],
        *[[f"P4 --export-video {longest['replay'].name} to {extension}",
            f"{speed:.1f}x real time", f">= {target}x", "yes" if speed >= target else "NO"]
           for extension, target in ((".mkv", 20), (".mp4", 4))
           for speed in [exported[extension]["passes"] / FRAMES_PER_SECOND / exported[extension]["wall"]]],
        # Coding the lossless pictures is nearly all of that export's CPU time:
        # 20x real time takes this many cores doing nothing else.
        ["P4 .mkv: CPU time a picture, cores that 20x takes",
         f"{mkv_cpu_per_picture:.1f} ms, {mkv_cores_at_20x:.1f} cores", f"<= {os.cpu_count()} cores",
         "yes" if mkv_cores_at_20x <= os.cpu_count() else "NO"],
        ["blitter duel, every blending workload", f"SDL/ours >= {min(blending):.2f}" if blending else "-",
         "> 1", "yes" if blending and min(blending) > 1 else "NO"],
    ]
    print_table("Targets (wall clock unless said, best of %d)" % args.repetitions, ["figure", "measured", "target", "met"], targets)
    print(f"\nmachine: {os.cpu_count()} cores, {cpu_model()}; load averages (1, 5, 15 min) "
          f"before {before}, after {after}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
