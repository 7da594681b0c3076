"""Steps through the game on its page, for the page's checks and its benchmark.

The page tells which screen the game is on and how many passes it has run
(Module.kesmaruMode and Module.kesmaruPasses, set by platform/browser.cpp at
the start of every pass), so these steps wait for the game, never for the
clock: on a slow machine they only take longer.
"""
import functools
import http.server
import threading

# The game's screens as the page hears of them (app/game_mode.h).
MODE_OPENING, MODE_STAGE_PLAY, MODE_TITLE, MODE_DIFFICULTY_SELECT = 0, 1, 10, 11
# How long the page may take for what a quick machine does in a moment: a slow
# two-core machine running other work may be many times slower, and a check
# must fail only when the page is wrong.
SLOW_PAGE_S = 120

# True once the module runs and has begun its first pass.
GAME_RUNS_JS = ("typeof Module !== 'undefined' && Module.calledRun === true && "
                "Module.kesmaruPasses !== undefined")

# Counts the pictures the page presents (SDL puts each on the canvas with one
# putImageData) and notes, on the page's own clock (milliseconds since the
# page was opened), when the first one of the title was presented. For
# Page.addScriptToEvaluateOnNewDocument.
COUNT_PRESENTS_JS = f"""
window.kesmaruPresents = 0;
window.kesmaruFirstTitleMs = null;
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...a) {{
  window.kesmaruPresents++;
  if (window.kesmaruFirstTitleMs === null && window.Module && Module.kesmaruMode === {MODE_TITLE})
    window.kesmaruFirstTitleMs = performance.now();
  return put.apply(this, a);
}};"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """Serves the folder on 127.0.0.1 (a free port) from a thread of its own."""
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def canvas_digest_js(left, top, width, height):
    """A JavaScript expression: a 32-bit FNV-1a over the canvas's pixels in the rectangle."""
    return f"""(() => {{
  const d = document.getElementById('canvas').getContext('2d').getImageData({left}, {top}, {width}, {height}).data;
  let h = 0x811c9dc5;
  for (let i = 0; i < d.length; i++) h = Math.imul(h ^ d[i], 0x01000193) >>> 0;
  return h;
}})()"""


PLAY_FIELD_JS = canvas_digest_js(0, 0, 480, 480)


def screen(browser):
    return browser.evaluate("typeof Module === 'undefined' ? null : Module.kesmaruMode")


def pass_count(browser):
    return browser.evaluate("typeof Module === 'undefined' || Module.kesmaruPasses === undefined ? -1 : "
                            "Module.kesmaruPasses")


def wait_passes(browser, count, timeout_s=SLOW_PAGE_S):
    """Waits until the game has run `count` more passes; False if it stopped."""
    target = pass_count(browser) + count
    return bool(browser.wait_for(f"Module.kesmaruPasses >= {target}", timeout_s))


def tap(browser, key):
    """A key held down for a few passes, then up for a few: the game sees one
    press however slowly it runs (it reads the keys once a pass)."""
    browser.key(key, True)
    held = wait_passes(browser, 3)
    browser.key(key, False)
    return held and wait_passes(browser, 3)


def open_from_disk(browser, path):
    """Hands a file to the page's Open a replay… picker, as a player choosing it does."""
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    picker = browser.call("DOM.querySelector", nodeId=document, selector="#replay-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=picker, files=[str(path)])


def walk_into_stage_play(browser, most_taps=300):
    """Z on the title (START), the difficulty screen and the words before the
    stage, until stage play: the screens seen on the way, in order. It takes
    some forty taps (the words want one each; the stage's title runs its two
    seconds whatever is pressed); a tap is at least six passes, so the limit
    gives up after half a minute of the game or more."""
    modes = []
    for _ in range(most_taps):
        mode = screen(browser)
        if not modes or modes[-1] != mode:
            modes.append(mode)
        if mode == MODE_STAGE_PLAY or not tap(browser, "z"):
            break
    return modes
