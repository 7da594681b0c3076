#!/usr/bin/python3
"""The difficulty report: how hard every stage feels at every difficulty.

Runs the human-like pilot (kesmaru_autopilot --human, see README.md) over N
seeds per stage and difficulty, in parallel, each run in a scratch game folder
of its own, and writes into OUT (docs/difficulty/ by default):

  report.md    mean lives lost with its standard error, the share cleared, and
               every neighbouring pair out of order (a harder difficulty or a
               later stage losing fewer lives), with its gap in standard errors
  curve.png    the same as a plot (matplotlib)
  runs.json    every run: stage, difficulty, seed and its result

Usage: tools/autopilot/difficulty_report.py BUILD_DIR [--seeds 20] [-j 5]
       [--stages 1-7] [--difficulties 0-3] [--delay 15] [--replan 8]
       [--horizon 16] [--lapse 10] [--out docs/difficulty] [--data data]
       tools/autopilot/difficulty_report.py BUILD_DIR --from-runs docs/difficulty/runs.json

Re-run it whenever a stage or a boss changes. It is a tool run by hand, never a test.
"""
import argparse
import datetime
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
DIFFICULTY_NAMES = ["Easy", "Normal", "Hard", "Lunatic", "Extra"]


def number_range(text):
    """'1-7' or '2' or '1,3,5' as a list of whole numbers."""
    values = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        values.extend(range(int(low), int(high or low) + 1))
    return values


def make_game_folder(folder, data):
    (folder / "replay").mkdir(parents=True)
    for entry in data.iterdir():
        (folder / entry.name).symlink_to(entry)


def play_one(pilot, data, scratch, limits, stage, difficulty, seed):
    folder = scratch / f"s{stage}d{difficulty}n{seed}"
    make_game_folder(folder, data)
    result = folder / "result.json"
    command = [str(pilot), "--plan", str(folder), "--script", str(folder / "input.txt"), "--human", str(seed),
               "--practice", str(stage), "--difficulty", str(difficulty), "--result", str(result)]
    for name, value in limits.items():
        command += [f"--{name}", str(value)]
    finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if finished.returncode != 0 or not result.exists():
        raise RuntimeError(f"stage {stage} difficulty {difficulty} seed {seed}: {finished.stderr.strip()}")
    outcome = json.loads(result.read_text())
    shutil.rmtree(folder)
    return {"stage": stage, "difficulty": difficulty, "seed": seed, **outcome}


def mean_and_error(values):
    mean = sum(values) / len(values)
    if len(values) < 2:
        return mean, float("nan")
    variance = sum((v - mean) ** 2 for v in values) / (len(values) - 1)
    return mean, math.sqrt(variance / len(values))


def summarise(runs, stages, difficulties):
    cells = {}
    for stage in stages:
        for difficulty in difficulties:
            mine = [r for r in runs if r["stage"] == stage and r["difficulty"] == difficulty]
            mean, error = mean_and_error([r["livesLost"] for r in mine])
            cleared = sum(1 for r in mine if r["cleared"]) / len(mine)
            cells[(stage, difficulty)] = (mean, error, cleared)
    return cells


# A pair further out of order than this many standard errors of its gap is
# clearly out of order; closer than that, the seeds cannot tell the two apart.
CLEAR_GAP = 2.0


def pairs_out_of_order(cells, stages, difficulties):
    """Neighbours that should rise and do not: each as (what, easier, harder, gap, gap in standard errors).

    Along a stage the difficulties must rise; within a difficulty each stage
    must not be easier than the one before it.
    """
    found = []
    neighbours = [(f"stage {s}", (s, a), (s, b), f"{DIFFICULTY_NAMES[a]} → {DIFFICULTY_NAMES[b]}")
                  for s in stages for a, b in zip(difficulties, difficulties[1:])]
    neighbours += [(DIFFICULTY_NAMES[d], (a, d), (b, d), f"stage {a} → stage {b}")
                   for d in difficulties for a, b in zip(stages, stages[1:])]
    for where, first, second, step in neighbours:
        (mean_a, error_a, _), (mean_b, error_b, _) = cells[first], cells[second]
        if mean_b >= mean_a:
            continue
        gap = mean_a - mean_b
        spread = math.hypot(error_a, error_b)
        found.append((f"{where}: {step}", mean_a, mean_b, gap / spread if spread > 0 else math.inf))
    return found


def order_lines(cells, stages, difficulties):
    found = pairs_out_of_order(cells, stages, difficulties)
    if not found:
        return ["Every neighbouring pair is in order."]
    clear = sum(1 for *_, z in found if z > CLEAR_GAP)
    lines = [f"Pairs out of order: {len(found)}, of them clearly (more than {CLEAR_GAP:g} standard errors "
             f"of the gap): {clear}.", "", "| Pair | Lives lost | Gap in standard errors |", "|---|---|---|"]
    for step, mean_a, mean_b, z in found:
        mark = " (clearly)" if z > CLEAR_GAP else ""
        lines.append(f"| {step} | {mean_a:.2f} → {mean_b:.2f} | {z:.1f}{mark} |")
    return lines


def commit_name():
    head = subprocess.run(["git", "-C", str(SOURCE), "rev-parse", "--short", "HEAD"], capture_output=True,
                          text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", str(SOURCE), "status", "--porcelain", "--", "data", "bosses", "objects",
                            "play", "world", "tools/autopilot"], capture_output=True, text=True).stdout.strip()
    return head + (" (with uncommitted changes)" if dirty else "")


def write_table(path, cells, stages, difficulties, settings):
    lines = ["# Difficulty report", "",
             "Mean lives lost by the human-like pilot (`kesmaru_autopilot --human`) on each stage from its",
             "practice start, ± its standard error over the seeds, and the share of runs that cleared the stage.",
             "Made by `tools/autopilot/difficulty_report.py`; re-run it whenever a stage or a boss changes.", "",
             f"- Date: {settings['date']}", f"- Commit: {settings['commit']}",
             f"- Seeds per cell: {settings['seeds']} (pilot seeds {settings['firstSeed']} to "
             f"{settings['firstSeed'] + settings['seeds'] - 1})",
             f"- Pilot: delay {settings['delay']} frames, re-plan every {settings['replan']} frames, "
             f"horizon {settings['horizon']} frames, lapse {settings['lapse']} %", "",
             "| Stage | " + " | ".join(DIFFICULTY_NAMES[d] for d in difficulties) + " |",
             "|---|" + "---|" * len(difficulties)]
    for stage in stages:
        row = []
        for difficulty in difficulties:
            mean, error, cleared = cells[(stage, difficulty)]
            row.append(f"{mean:.2f} ± {error:.2f} ({cleared * 100:.0f} %)")
        lines.append(f"| {stage} | " + " | ".join(row) + " |")
    lines += [""] + order_lines(cells, stages, difficulties)
    lines += ["", "![Mean lives lost per stage and difficulty](curve.png)", ""]
    path.write_text("\n".join(lines))


def write_plot(path, cells, stages, difficulties, settings):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, (by_stage, by_difficulty) = plt.subplots(1, 2, figsize=(11, 4.5))
    for difficulty in difficulties:
        means = [cells[(s, difficulty)][0] for s in stages]
        errors = [cells[(s, difficulty)][1] for s in stages]
        by_stage.errorbar(stages, means, yerr=errors, marker="o", capsize=3, label=DIFFICULTY_NAMES[difficulty])
    by_stage.set_xlabel("stage")
    by_stage.set_ylabel("mean lives lost")
    by_stage.set_xticks(stages)
    by_stage.legend()
    for stage in stages:
        means = [cells[(stage, d)][0] for d in difficulties]
        errors = [cells[(stage, d)][1] for d in difficulties]
        by_difficulty.errorbar(difficulties, means, yerr=errors, marker="o", capsize=3, label=f"stage {stage}")
    by_difficulty.set_xlabel("difficulty")
    by_difficulty.set_xticks(difficulties, [DIFFICULTY_NAMES[d] for d in difficulties])
    by_difficulty.legend(fontsize="small", ncol=2)
    figure.suptitle(f"Human-like pilot, {settings['seeds']} seeds per point (± standard error); "
                    f"commit {settings['commit']}, {settings['date']}", fontsize="medium")
    figure.tight_layout()
    # No date or software version inside the file: the same figures make the same picture.
    figure.savefig(path, dpi=80, metadata={"Software": None})


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("-j", "--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--stages", type=number_range, default=number_range("1-7"))
    parser.add_argument("--difficulties", type=number_range, default=number_range("0-3"))
    parser.add_argument("--delay", type=int, default=15)
    parser.add_argument("--replan", type=int, default=8)
    parser.add_argument("--horizon", type=int, default=16)
    parser.add_argument("--lapse", type=float, default=10)
    parser.add_argument("--out", type=Path, default=SOURCE / "docs" / "difficulty")
    # A copy of data/ to measure, so that the content can be edited during a long report.
    parser.add_argument("--data", type=Path, default=SOURCE / "data")
    # Only the table and the plot again, from the runs.json of an earlier report.
    parser.add_argument("--from-runs", type=Path)
    args = parser.parse_args()
    if args.from_runs:
        kept = json.loads(args.from_runs.read_text())
        runs, settings = kept["runs"], kept["settings"]
        stages = sorted({r["stage"] for r in runs})
        difficulties = sorted({r["difficulty"] for r in runs})
        write_outputs(args.out, runs, settings, stages, difficulties)
        return

    pilot = (args.build / "tools" / "autopilot" / "kesmaru_autopilot").resolve()
    if not pilot.exists():
        sys.exit(f"no pilot at {pilot}: build the target kesmaru_autopilot first")
    limits = {"delay": args.delay, "replan": args.replan, "horizon": args.horizon, "lapse": args.lapse}
    # The commit measured, named before the runs: a commit made while they run is not what they played.
    commit = commit_name()
    jobs = [(s, d, args.first_seed + n) for s in args.stages for d in args.difficulties for n in range(args.seeds)]
    runs = []
    with tempfile.TemporaryDirectory(prefix="kesmaru-difficulty.") as scratch, \
            ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play_one, pilot, args.data.resolve(), Path(scratch), limits, *job) for job in jobs]
        for done, future in enumerate(futures, 1):
            runs.append(future.result())
            if done % 20 == 0 or done == len(jobs):
                print(f"{done} of {len(jobs)} runs", file=sys.stderr)

    settings = {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                "commit": commit, "seeds": args.seeds, "firstSeed": args.first_seed, **limits}
    write_outputs(args.out, runs, settings, args.stages, args.difficulties)


def write_outputs(out, runs, settings, stages, difficulties):
    cells = summarise(runs, stages, difficulties)
    out.mkdir(parents=True, exist_ok=True)
    (out / "runs.json").write_text(json.dumps({"settings": settings, "runs": runs}, indent=1) + "\n")
    write_table(out / "report.md", cells, stages, difficulties, settings)
    write_plot(out / "curve.png", cells, stages, difficulties, settings)
    print((out / "report.md").read_text())


if __name__ == "__main__":
    main()
