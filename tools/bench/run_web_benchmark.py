#!/usr/bin/env python3
"""The browser build's figures, in Debian's headless Chromium on 127.0.0.1.

    tools/bench/run_web_benchmark.py [--site build-web] [--seconds 10]

Prints each figure beside its target:
- page load to the title: from opening the page to the first presented frame
  of the title screen, the opening skipped by Z as soon as the game runs (as
  the native start-up figure skips it); the module running is shown on the
  way (target: the title within 3 s from a local server);
- the pacing: pictures presented and passes run per second in stage play over
  --seconds, on the page's own clock (target: 60);
- the busiest play frame (1024 bullets, 8 fuzzballs) drawn and undrawn in the
  browser, the median and the mean of passes timed one by one (target: drawn
  at most 4 ms, by the median);
- the download size of the page's folder (reported; no target).
Build first with tools/setup.sh web (the benchmark's page is built with the game's).
"""
import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/web"))
from devtools_pipe import Browser  # noqa: E402
from page_steps import (COUNT_PRESENTS_JS, GAME_RUNS_JS, MODE_STAGE_PLAY, MODE_TITLE, SLOW_PAGE_S,  # noqa: E402
                        screen, serve, walk_into_stage_play)

PAGE_FILES = ("index.html", "kesmaru_page.js", "kesmaru.js", "kesmaru.wasm", "kesmaru.data")
LOAD_TARGET_S = 3
PACING_TARGET = 60
FRAME_TARGET_MS = 4

# Both counts and the page's clock read at one moment.
COUNTS_NOW_JS = "[window.kesmaruPresents, Module.kesmaruPasses, performance.now()]"


def verdict(met):
    return "met" if met else "NOT met"


def measure_load_and_pacing(browser, base, seconds):
    """Opens the game's page: (module running s, first title frame s, presents/s, passes/s, screens)."""
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_PRESENTS_JS)
    browser.open(f"{base}/index.html")
    if not browser.wait_for(GAME_RUNS_JS, SLOW_PAGE_S, interval_s=0.005):
        sys.exit("run_web_benchmark: the game never started on the page")
    module_s = browser.evaluate("performance.now()") / 1000
    # Z skips the opening; held until the title shows, so no pass can miss it.
    browser.key("z", True)
    browser.wait_for(f"Module.kesmaruMode === {MODE_TITLE}", SLOW_PAGE_S, interval_s=0.005)
    browser.key("z", False)
    if not browser.wait_for("window.kesmaruFirstTitleMs !== null", SLOW_PAGE_S):
        sys.exit("run_web_benchmark: the title never appeared")
    title_s = browser.evaluate("window.kesmaruFirstTitleMs") / 1000

    if walk_into_stage_play(browser)[-1] != MODE_STAGE_PLAY:
        sys.exit("run_web_benchmark: the keys did not reach stage play")
    presents_0, passes_0, ms_0 = browser.evaluate(COUNTS_NOW_JS)
    browser.evaluate(f"new Promise((resolve) => setTimeout(resolve, {seconds * 1000}))", timeout=seconds + 60)
    presents_1, passes_1, ms_1 = browser.evaluate(COUNTS_NOW_JS)
    elapsed_s = (ms_1 - ms_0) / 1000
    return (module_s, title_s, (presents_1 - presents_0) / elapsed_s, (passes_1 - passes_0) / elapsed_s,
            screen(browser))


def measure_play_frame(browser, base):
    browser.open(f"{base}/bench/bench.html")
    text = browser.wait_for("document.getElementById('report') && document.getElementById('report').textContent",
                            300, interval_s=0.2)
    figures = json.loads(text) if text else {"error": "the benchmark page printed nothing"}
    if "error" in figures:
        sys.exit(f"run_web_benchmark: {figures['error']}")
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=str(ROOT / "build-web"))
    parser.add_argument("--seconds", type=float, default=10, help="how long the pacing is measured (default 10)")
    args = parser.parse_args()
    site = Path(args.site)
    if not (site / "bench/bench.html").exists():
        sys.exit(f"{site}/bench/bench.html is missing: tools/setup.sh web")
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        browser = Browser()
        try:
            module_s, title_s, presents, passes, last_screen = measure_load_and_pacing(browser, base, args.seconds)
        finally:
            browser.close()
        # A page of its own in a fresh browser: nothing of the game runs beside it.
        browser = Browser()
        try:
            figures = measure_play_frame(browser, base)
        finally:
            browser.close()
    finally:
        server.shutdown()
    size = sum((site / name).stat().st_size for name in PAGE_FILES)
    drawn = figures["drawnMs"]
    print(f"page opened to the first title frame (Z skips the opening): {title_s:.2f} s  "
          f"(target <= {LOAD_TARGET_S} s: {verdict(title_s <= LOAD_TARGET_S)}; the module ran at {module_s:.2f} s)")
    print(f"pacing in stage play over {args.seconds:g} s: {presents:.2f} pictures presented a second, "
          f"{passes:.2f} passes  (target {PACING_TARGET}: {verdict(abs(presents - PACING_TARGET) <= 1)}"
          f"{'' if last_screen == MODE_STAGE_PLAY else f'; ended on screen {last_screen}'})")
    print(f"play frame, {figures['bullets']} bullets + 8 enemies, drawn: {drawn:.2f} ms median, "
          f"{figures['drawnMeanMs']:.2f} ms mean  (target <= {FRAME_TARGET_MS} ms: {verdict(drawn <= FRAME_TARGET_MS)})")
    # The page's clock ticks in 0.1 ms: the mean of many passes says more than the median here.
    print(f"the same frame undrawn: {figures['undrawnMeanMs']:.3f} ms mean, {figures['undrawnMs']:.1f} ms median "
          f"(the page's clock ticks in 0.1 ms; no target)")
    print(f"download size of the page ({', '.join(PAGE_FILES)}): {size / 1e6:.1f} MB  (reported; no target)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
