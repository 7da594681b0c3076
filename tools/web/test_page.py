#!/usr/bin/env python3
"""Checks the browser build against the Linux build, in Debian's headless Chromium.

    tools/web/test_page.py [--native build/game/kesmaru] [--site build-web]

Serves the site on 127.0.0.1 and opens the page in Chromium:
- every title demo (data/demo*.dat) and the course replay of the tests, opened
  with ?verify=, must give exactly the JSON object that --verify-replay prints
  natively (in the page's language), and the page must say the run ended well;
- a damaged replay fetched from beside the page must be refused as natively
  (exit 2, the same report);
- the title screen drawn by the module (?shot=N) must be the native screen of
  the same pass, byte for byte;
- the playable page (over Chromium's DevTools pipe): the title appears on the
  canvas as natively (its still upper part, pixel for pixel) and how long it
  took is printed; keys lead through the difficulty screen into stage play,
  whose passes go on while the play field changes (the page tells the screen
  and the pass count, so no check depends on the machine's speed; the pacing
  is a figure of tools/bench/run_web_benchmark.py); a replay opened from the
  disk joins the replay list; the player's files reach IndexedDB; refused
  storage gets one message and the game plays on.
- the page's features (tools/web/page_checks.py): replays opened from the disk, a replay downloaded from the
  in-game replay list, a standard pad, full screen, sound after the first gesture.
Prints one line per check and 'N passed, N failed'; exits 1 when any failed.
"""
import argparse
import base64
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from devtools_pipe import Browser  # noqa: E402
from page_checks import check_page_features  # noqa: E402
from page_steps import (GAME_RUNS_JS, MODE_DIFFICULTY_SELECT, MODE_STAGE_PLAY, PLAY_FIELD_JS,  # noqa: E402
                        SLOW_PAGE_S, open_from_disk, pass_count, screen, serve, wait_passes,
                        walk_into_stage_play)

ROOT = Path(__file__).resolve().parents[2]
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]
TITLE_PASS = 600  # the title has faded in wholly and stands still
PAGE_TIMEOUT_S = 180


def chromium_binary():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("test_page: Debian's chromium is not installed (apt-get install chromium)")


def page_report(url):
    """Opens the page, waits until it has run, gives (exit attribute, #report text, seconds)."""
    with tempfile.TemporaryDirectory(prefix="kesmaru-chromium-") as profile:
        command = [chromium_binary(), *CHROMIUM_FLAGS, f"--user-data-dir={profile}",
                   f"--virtual-time-budget={PAGE_TIMEOUT_S * 1000}", "--dump-dom", url]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        started = time.monotonic()
        result = subprocess.run(command, capture_output=True, text=True, timeout=PAGE_TIMEOUT_S + 60)
        seconds = time.monotonic() - started
    match = re.search(r'<pre id="report"([^>]*)>([^<]*)</pre>', result.stdout)
    if not match:
        return None, "", seconds
    exit_match = re.search(r'data-exit="([^"]*)"', match.group(1))
    return (exit_match.group(1) if exit_match else None), html.unescape(match.group(2)), seconds


def native_verify(native, replay, language):
    result = subprocess.run([str(native), "--language", language, "--verify-replay", str(replay)],
                            capture_output=True, text=True, timeout=600)
    lines = [line for line in result.stdout.splitlines() if line.startswith("{")]
    # A refused replay prints no object, only its reason (which names the path).
    report = lines[-1] if lines else result.stderr.strip().replace(str(replay), Path(replay).name)
    return result.returncode, report


# The part of the title that stands still once it has faded in: the logo and
# the sky, left of the fps counter.
STILL_TOP, STILL_BOTTOM, STILL_RIGHT = 20, 120, 560

CANVAS_ROWS_JS = f"""(() => {{
  const c = document.getElementById('canvas');
  const d = c.getContext('2d').getImageData(0, {STILL_TOP}, {STILL_RIGHT}, {STILL_BOTTOM - STILL_TOP}).data;
  let s = '';
  for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
}})()"""


def bmp_rows(bmp, top, bottom, right):
    """RGB bytes of rows top..bottom-1, columns 0..right-1 of a 640 x 480 24-bit BMP."""
    offset = int.from_bytes(bmp[10:14], "little")
    out = bytearray()
    for y in range(top, bottom):
        row = bmp[offset + (479 - y) * 640 * 3: offset + (479 - y) * 640 * 3 + right * 3]
        for x in range(right):
            b, g, r = row[3 * x: 3 * x + 3]
            out += bytes((r, g, b))
    return bytes(out)


# The keys of the player's files in the page's IndexedDB, as a promise.
STORED_KEYS_JS = """new Promise((resolve) => {
  const open = indexedDB.open('/player');
  open.onerror = () => resolve([]);
  open.onsuccess = () => {
    const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => resolve(keys.result);
    keys.onerror = () => resolve([]);
  };
})"""


def check_play(checks, base, native, scratch):
    title = native_screen(native, TITLE_PASS, Path(scratch) / "still.bmp")
    expected = base64.b64encode(bmp_rows(title, STILL_TOP, STILL_BOTTOM, STILL_RIGHT)).decode()
    browser = Browser()
    try:
        started = time.monotonic()
        browser.open(f"{base}/index.html")
        running = browser.wait_for(GAME_RUNS_JS, SLOW_PAGE_S)
        print(f"     the module runs {time.monotonic() - started:.2f} s after opening the page", flush=True)
        checks.check("the page loads its module and data", bool(running))
        shown = browser.wait_for(f"{CANVAS_ROWS_JS} === {json.dumps(expected)}", SLOW_PAGE_S, interval_s=0.02)
        seconds = time.monotonic() - started
        checks.check(f"the title appears on the page as natively ({seconds:.2f} s from opening the page)",
                     bool(shown), "the canvas never showed the native title")

        # Into a game by the keys alone. Through the difficulty screen, so the
        # title's own demo (which plays a stage too) cannot pass for it.
        modes = walk_into_stage_play(browser)
        reached = modes[-1] == MODE_STAGE_PLAY and MODE_DIFFICULTY_SELECT in modes
        checks.check("keys lead from the title through the difficulty screen into stage play", reached,
                     f"screens seen: {modes}")
        # And it plays: passes go on in stage play and the play field moves.
        before_pass, before_field = pass_count(browser), browser.evaluate(PLAY_FIELD_JS)
        advanced = reached and wait_passes(browser, 120)
        after_pass, after_field = pass_count(browser), browser.evaluate(PLAY_FIELD_JS)
        still_playing = screen(browser) == MODE_STAGE_PLAY
        checks.check("the game plays: 120 passes of stage play go by and the play field changes",
                     advanced and still_playing and after_field != before_field,
                     f"passes {before_pass} -> {after_pass}, screen {screen(browser)}, "
                     f"play field {'changed' if after_field != before_field else 'unchanged'}")

        # A replay opened from the disk joins the replay list (and the stored files).
        open_from_disk(browser, ROOT / "tests/content/course/easy.rep")
        opened = browser.wait_for("Module.FS.analyzePath('/player/kesmaru/replay/easy.rep').exists && "
                                  "[...document.getElementById('replay-list').options].some(o => o.value === 'easy.rep')",
                                  SLOW_PAGE_S)
        checks.check("a replay opened from the disk joins the replay list", bool(opened))
        # The copy into IndexedDB runs after the write, in its own time.
        wanted = {"/player/kesmaru/config.ini", "/player/kesmaru/replay/easy.rep"}
        browser.wait_for(f"{STORED_KEYS_JS}.then((keys) => {json.dumps(sorted(wanted))}.every((k) => keys.includes(k)))",
                         SLOW_PAGE_S, interval_s=0.2)
        stored = browser.evaluate(STORED_KEYS_JS)
        checks.check("the player's files are in IndexedDB", wanted <= set(stored), f"stored: {stored}")
    finally:
        browser.close()


def check_storage_refused(checks, base):
    """A browser that refuses IndexedDB: one clear message, and the game plays on."""
    browser = Browser()
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBFactory.prototype.open = function () {"
            "  throw new DOMException('the storage is full', 'QuotaExceededError'); };"
            "window.kesmaruPresents = 0;"
            "const put = CanvasRenderingContext2D.prototype.putImageData;"
            "CanvasRenderingContext2D.prototype.putImageData = function (...a) {"
            "  window.kesmaruPresents++; return put.apply(this, a); };"))
        browser.open(f"{base}/index.html")
        browser.wait_for(GAME_RUNS_JS, SLOW_PAGE_S)
        wait_passes(browser, 180)  # three seconds of the game, however long they take here
        status = browser.evaluate("document.getElementById('status').textContent")
        presents = browser.evaluate("window.kesmaruPresents")
        ended = browser.evaluate("window.kesmaruExit === undefined ? null : String(window.kesmaruExit)")
        checks.check("refused storage: one clear message and the game plays on",
                     "nothing will be saved" in status and presents > 100 and ended is None,
                     f"status {status!r}, {presents} presents, exit {ended}")
    finally:
        browser.close()


def native_screen(native, passes, out):
    subprocess.run([str(native), "--headless", "--frames", str(passes), "--screenshot", f"{passes - 1}:{out}"],
                   capture_output=True, timeout=300, check=True)
    return Path(out).read_bytes()


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        print(f"{'PASS' if ok else 'FAIL'} {name}{': ' + detail if detail and not ok else ''}", flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def check_replay(checks, base, native, label, query, replay_file, expect_exit):
    exit_text, report, seconds = page_report(f"{base}/index.html?verify={query}")
    try:
        language = json.loads(report).get("language", "ja")
    except ValueError:
        language = "ja"  # a refusal: the reason, not an object
        report = re.sub(r"/fetched/", "", report)
    native_exit, native_report = native_verify(native, replay_file, language)
    checks.check(f"{label} gives the native report ({seconds:.1f} s)", report == native_report,
                 f"\n  page:   {report}\n  native: {native_report}")
    checks.check(f"{label} ends with exit {expect_exit} as natively",
                 exit_text == str(native_exit) == str(expect_exit), f"page {exit_text}, native {native_exit}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", default=str(ROOT / "build/game/kesmaru"))
    parser.add_argument("--site", default=str(ROOT / "build-web"))
    args = parser.parse_args()
    site, native = Path(args.site), Path(args.native)
    for needed in (site / "index.html", site / "kesmaru.wasm", native):
        if not needed.exists():
            sys.exit(f"test_page: {needed} is missing (tools/setup.sh web, and the native build)")

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="kesmaru-web-test-") as scratch:
        # Replays beside the page are served from a folder of their own inside the site.
        served = site / "test-replays"
        shutil.rmtree(served, ignore_errors=True)
        served.mkdir()
        server = serve(site)
        base = f"http://127.0.0.1:{server.server_address[1]}"
        try:
            for demo in sorted((ROOT / "data").glob("demo*.dat")):
                check_replay(checks, base, native, demo.name, demo.name, demo, 0)
            course = ROOT / "tests/content/course/easy.rep"
            shutil.copy(course, served / "easy.rep")
            check_replay(checks, base, native, "the course replay", "test-replays/easy.rep", course, 0)
            damaged = Path(scratch) / "damaged.rep"
            damaged.write_bytes(course.read_bytes()[:200])
            shutil.copy(damaged, served / "damaged.rep")
            check_replay(checks, base, native, "a damaged replay", "test-replays/damaged.rep", damaged, 2)

            exit_text, encoded, seconds = page_report(f"{base}/index.html?shot={TITLE_PASS}")
            page_bmp = base64.b64decode(encoded) if encoded else b""
            native_bmp = native_screen(native, TITLE_PASS, Path(scratch) / "title.bmp")
            differing = sum(1 for a, b in zip(page_bmp[54:], native_bmp[54:]) if a != b)
            checks.check(f"the title screen of pass {TITLE_PASS - 1} is the native one ({seconds:.1f} s)",
                         exit_text == "0" and page_bmp == native_bmp,
                         f"exit {exit_text}, {len(page_bmp)} bytes against {len(native_bmp)}, "
                         f"{differing} bytes differ")
            check_play(checks, base, native, scratch)
            check_storage_refused(checks, base)
            check_page_features(checks, base)
        finally:
            server.shutdown()
            shutil.rmtree(served, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
