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
  the same pass, byte for byte.
Prints one line per check and 'N passed, N failed'; exits 1 when any failed.
"""
import argparse
import base64
import functools
import html
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]
TITLE_PASS = 300  # the title menu has faded in and stands still
PAGE_TIMEOUT_S = 180


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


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
        finally:
            server.shutdown()
            shutil.rmtree(served, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
