#!/usr/bin/env python3
"""The browser build's figures, in Debian's headless Chromium on 127.0.0.1.

    tools/bench/run_web_benchmark.py [--site build-web]

Prints the busiest play frame (1024 bullets, 8 fuzzballs) drawn and undrawn in
the browser (target: drawn at most 4 ms), the time from opening the page to
its module running, and the download size of the page's folder.
Build first with tools/setup.sh web.
"""
import argparse
import functools
import http.server
import json
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/web"))
from devtools_pipe import Browser  # noqa: E402

PAGE_FILES = ("index.html", "kesmaru_page.js", "kesmaru.js", "kesmaru.wasm", "kesmaru.data")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=str(ROOT / "build-web"))
    site = Path(parser.parse_args().site)
    if not (site / "bench/bench.html").exists():
        sys.exit(f"{site}/bench/bench.html is missing: tools/setup.sh web")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    browser = Browser()
    try:
        started = time.monotonic()
        browser.open(f"{base}/index.html")
        browser.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 30, interval_s=0.01)
        load_s = time.monotonic() - started
        browser.open(f"{base}/bench/bench.html")
        text = browser.wait_for("document.getElementById('report') && document.getElementById('report').textContent",
                                300, interval_s=0.2)
    finally:
        browser.close()
        server.shutdown()
    figures = json.loads(text) if text else {"error": "the benchmark page printed nothing"}
    if "error" in figures:
        sys.exit(f"run_web_benchmark: {figures['error']}")
    size = sum((site / name).stat().st_size for name in PAGE_FILES)
    drawn = figures["drawnMs"]
    print(f"play frame, {figures['bullets']} bullets + 8 enemies, drawn:   {drawn:.2f} ms  (target <= 4 ms: "
          f"{'yes' if drawn <= 4 else 'NO'})")
    print(f"the same frame undrawn:                         {figures['undrawnMs']:.3f} ms")
    print(f"page opened to its module running:              {load_s:.2f} s")
    print(f"download size of the page ({', '.join(PAGE_FILES)}): {size / 1e6:.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
