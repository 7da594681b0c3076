"""The playable page's own features, checked in headless Chromium (tools/web/test_page.py runs them).

- a damaged replay opened from the disk refused in the list as on Linux, and an opened file
  never taking the place of a replay already there;
- a replay of the in-game replay list handed to the browser as a download (D), byte for byte;
- a pad with the browser's standard mapping drives the game as on Linux (a scripted pad
  stands in for navigator.getGamepads);
- full screen by Alt+Return and by the page's button, the picture 4:3 and centred;
- sound waits for the first gesture, then the game's mixer is heard.

Each check reads the game's state through Module.gameState() (the JSON object --report prints).
Keys and buttons are held and released for a number of the game's passes, and every wait is for
the game (a mode, a pass count) with a slow machine's timeout, never a span of the clock: a slow
machine only takes longer.
"""
import base64
import tempfile
from pathlib import Path

from devtools_pipe import Browser
from page_steps import SLOW_PAGE_S, open_from_disk, wait_passes

ROOT = Path(__file__).resolve().parents[2]
REPLAY = ROOT / "tests/content/course/easy.rep"

# Modes of the game (app/game_mode.h).
STAGE_PLAY, PAUSE, STAGE_INTRO, TITLE, DIFFICULTY, REPLAY_LIST = 1, 2, 6, 10, 11, 18

# The standard mapping's buttons (the browser's gamepad interface).
SOUTH, EAST, START, DPAD_DOWN = 0, 1, 9, 13
LEFT_STICK_X, LEFT_STICK_Y = 0, 1

# A pad with the standard mapping that the checks press: navigator.getGamepads
# answers with it once plugged, and plugging tells the page as a browser does.
SCRIPTED_PAD_JS = """
window.kesmaruPad = (() => {
  const pad = { id: 'Scripted standard pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  let plugged = false;
  Object.defineProperty(navigator, 'getGamepads', { configurable: true,
    value: () => plugged ? [pad, null, null, null] : [null, null, null, null] });
  return {
    plug() {
      plugged = true;
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
    button(number, down) {
      pad.buttons[number] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
    axis(number, value) { pad.axes[number] = value; pad.timestamp += 1; },
  };
})();
"""

RUNNING_JS = "typeof Module !== 'undefined' && Module.calledRun === true"
STATE_JS = "(typeof Module !== 'undefined' && Module.gameState) ? Module.gameState() : null"


def game_state(browser):
    return browser.evaluate(STATE_JS) or {}


def wait_for_mode(browser, mode, timeout_s=SLOW_PAGE_S):
    return browser.wait_for(f"(() => {{ const s = {STATE_JS}; return !!s && s.mode === {mode}; }})()", timeout_s)


def open_page(browser, base, width=None, height=None):
    if width:
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                     mobile=False)
    browser.open(f"{base}/index.html")
    return bool(browser.wait_for(RUNNING_JS, SLOW_PAGE_S)) and bool(wait_for_mode(browser, TITLE))


# A tap: held for some passes, then up for more, so the game (which reads its
# input once a pass) sees one press and one release however slowly it runs.
HOLD_PASSES, RELEASE_PASSES = 6, 12


def key(browser, name, code, key_code, modifiers=0, hold_passes=HOLD_PASSES):
    common = {"key": name, "code": code, "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
              "modifiers": modifiers}
    browser.call("Input.dispatchKeyEvent", type="rawKeyDown", **common)
    wait_passes(browser, hold_passes)
    browser.call("Input.dispatchKeyEvent", type="keyUp", **common)
    wait_passes(browser, RELEASE_PASSES)


def pad_button(browser, number, hold_passes=HOLD_PASSES):
    browser.evaluate(f"kesmaruPad.button({number}, true)")
    wait_passes(browser, hold_passes)
    browser.evaluate(f"kesmaruPad.button({number}, false)")
    wait_passes(browser, RELEASE_PASSES)


def pad_axis(browser, number, value, hold_passes=HOLD_PASSES):
    browser.evaluate(f"kesmaruPad.axis({number}, {value})")
    wait_passes(browser, hold_passes)
    browser.evaluate(f"kesmaruPad.axis({number}, 0)")
    wait_passes(browser, RELEASE_PASSES)


# The left part of the line under the list where its messages stand (clear of the sprites).
MESSAGE_ROWS_JS = """(() => {
  const d = document.getElementById('canvas').getContext('2d').getImageData(0, 428, 260, 16).data;
  let s = '';
  for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
})()"""


PLAYER_REPLAYS = "/player/kesmaru/replay"


def stored_replay(browser, name):
    """The bytes of a replay in the page's storage, or None."""
    text = browser.evaluate(
        f"(() => {{ const p = '{PLAYER_REPLAYS}/{name}'; if (!Module.FS.analyzePath(p).exists) return null;"
        "  const b = Module.FS.readFile(p); let s = '';"
        "  for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));"
        "  return btoa(s); })()")
    return None if text is None else base64.b64decode(text)


def open_replay_list(browser):
    """From the title, by keys, into the replay list; True once it is there and has slid in."""
    browser.evaluate("document.getElementById('canvas').focus()")
    for _ in range(2):  # past the locked EXTRA and PRACTICE to REPLAY
        key(browser, "ArrowDown", "ArrowDown", 40)
    key(browser, "z", "KeyZ", 90)
    in_list = bool(wait_for_mode(browser, REPLAY_LIST))
    wait_passes(browser, 30)
    return in_list


def check_opened_replays(checks, base):
    """A damaged replay opened from the disk is refused in the list as on Linux (a line under
    the list, the list stays); a file opened under a name the folder holds stands beside it."""
    browser = Browser()
    with tempfile.TemporaryDirectory(prefix="kesmaru-opened-") as scratch:
        try:
            damaged = Path(scratch) / "cut.rep"
            damaged.write_bytes(REPLAY.read_bytes()[:200])
            opened = open_page(browser, base)
            open_from_disk(browser, damaged)
            stored = browser.wait_for(f"Module.FS.analyzePath('{PLAYER_REPLAYS}/cut.rep').exists", SLOW_PAGE_S)
            in_list = open_replay_list(browser)
            quiet = browser.evaluate(MESSAGE_ROWS_JS)
            key(browser, "z", "KeyZ", 90)  # the only entry: the damaged replay
            told = browser.evaluate(MESSAGE_ROWS_JS) != quiet
            wait_passes(browser, 30)
            ended = browser.evaluate("window.kesmaruExit === undefined ? null : String(window.kesmaruExit)")
            checks.check("a damaged replay opened from the disk: the list says why and stays, the game goes on",
                         opened and bool(stored) and bool(in_list) and told and ended is None and
                         game_state(browser).get("mode") == REPLAY_LIST,
                         f"page ready {opened}, stored {bool(stored)}, list {bool(in_list)}, message drawn {told}, "
                         f"exit {ended}, mode {game_state(browser).get('mode')}")

            beside = Path(scratch) / "again" / "cut.rep"
            beside.parent.mkdir()
            beside.write_bytes(REPLAY.read_bytes())
            open_from_disk(browser, beside)
            landed = browser.wait_for(f"Module.FS.analyzePath('{PLAYER_REPLAYS}/cut-2.rep').exists", SLOW_PAGE_S)
            checks.check("a file opened under a name the replay folder holds stands beside it, the old one kept",
                         bool(landed) and stored_replay(browser, "cut-2.rep") == REPLAY.read_bytes() and
                         stored_replay(browser, "cut.rep") == damaged.read_bytes(),
                         f"cut-2.rep landed {bool(landed)}")
        finally:
            browser.close()


def check_replay_download(checks, base):
    """A replay in the page's storage, the list opened by keys, D: the same bytes land as a download."""
    browser = Browser()
    with tempfile.TemporaryDirectory(prefix="kesmaru-downloads-") as downloads:
        try:
            browser.call("Browser.setDownloadBehavior", browser=True, behavior="allow", downloadPath=downloads)
            opened = open_page(browser, base)
            open_from_disk(browser, REPLAY)
            stored = browser.wait_for(f"Module.FS.analyzePath('{PLAYER_REPLAYS}/easy.rep').exists", SLOW_PAGE_S)
            in_list = open_replay_list(browser)
            key(browser, "d", "KeyD", 68)
            landed = Path(downloads) / "easy.rep"
            for _ in range(SLOW_PAGE_S * 10):  # Chromium writes the download beside the page, in its own time
                if landed.exists() and landed.stat().st_size == REPLAY.stat().st_size:
                    break
                wait_passes(browser, 6)
            got = landed.read_bytes() if landed.exists() else b""
            kept = stored_replay(browser, "easy.rep") or b""
            still_in_list = game_state(browser).get("mode") == REPLAY_LIST
            checks.check("D in the replay list hands the chosen replay to the browser as a download, byte for byte",
                         opened and bool(stored) and bool(in_list) and still_in_list and got == kept == REPLAY.read_bytes(),
                         f"page ready {opened}, stored {bool(stored)}, list {bool(in_list)}, "
                         f"downloads {sorted(p.name for p in Path(downloads).iterdir())}, {len(got)} bytes "
                         f"against {len(kept)} stored")

            # A browser that will not take the file: the game says so under the
            # list and stays there; nothing lands.
            landed.unlink(missing_ok=True)
            browser.evaluate("URL.createObjectURL = () => { throw new Error('downloads are off'); }")
            quiet = []
            for _ in range(2):  # the line stands still before: a change is the message
                wait_passes(browser, 18)
                quiet.append(browser.evaluate(MESSAGE_ROWS_JS))
            key(browser, "d", "KeyD", 68)
            told = browser.evaluate(MESSAGE_ROWS_JS) != quiet[0]
            status = browser.evaluate("document.getElementById('status').textContent")
            checks.check("a refused download: the list tells the player and stays, nothing lands",
                         quiet[0] == quiet[1] and told and "could not be downloaded" in status and
                         not landed.exists() and game_state(browser).get("mode") == REPLAY_LIST,
                         f"line steady before {quiet[0] == quiet[1]}, message drawn {told}, status {status!r}, "
                         f"landed {landed.exists()}")
        finally:
            browser.close()


def check_pad(checks, base):
    """A standard pad plugged in at the title drives the game by position, as on Linux."""
    browser = Browser()
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=SCRIPTED_PAD_JS)
        opened = open_page(browser, base)
        browser.evaluate("kesmaruPad.plug()")
        wait_passes(browser, RELEASE_PASSES)
        pad_button(browser, DPAD_DOWN)       # the d-pad moves the cursor: EXTRA is locked, PRACTICE
        pad_axis(browser, LEFT_STICK_Y, 1)  # and so does the stick: REPLAY
        pad_button(browser, SOUTH)
        chose_replays = bool(wait_for_mode(browser, REPLAY_LIST))
        pad_button(browser, EAST)
        cancelled = bool(wait_for_mode(browser, TITLE))
        checks.check("a standard pad: d-pad and stick move the title's cursor, south decides, east cancels",
                     opened and chose_replays and cancelled,
                     f"page ready {opened}, REPLAY chosen {chose_replays}, back at the title {cancelled}")

        pad_axis(browser, LEFT_STICK_Y, -1)
        pad_axis(browser, LEFT_STICK_Y, -1)  # back up to START
        pad_button(browser, SOUTH)
        chose_start = bool(wait_for_mode(browser, DIFFICULTY))
        pad_button(browser, SOUTH)
        started = bool(wait_for_mode(browser, STAGE_INTRO))
        for _ in range(300):  # through the stage's opening words (some forty taps)
            if game_state(browser).get("mode") == STAGE_PLAY:
                break
            pad_button(browser, SOUTH)
        playing = game_state(browser).get("mode") == STAGE_PLAY
        before = game_state(browser).get("playerX", 0)
        pad_axis(browser, LEFT_STICK_X, -1, hold_passes=36)
        after = game_state(browser).get("playerX", 0)
        pad_button(browser, START)
        paused = bool(wait_for_mode(browser, PAUSE))
        checks.check("a standard pad starts a game, the left stick moves her, Start pauses",
                     chose_start and started and playing and after < before and paused,
                     f"difficulty {chose_start}, stage {started}, play {playing}, x {before} -> {after}, "
                     f"paused {paused}")
    finally:
        browser.close()


PICTURE_BOX_JS = """(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  const s = document.getElementById('stage').getBoundingClientRect();
  return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height,
           roomLeft: s.left, roomRight: s.right, roomTop: s.top, roomBottom: s.bottom,
           rendering: document.getElementById('canvas').style.imageRendering,
           fullScreen: document.fullscreenElement ? document.fullscreenElement.id : '' };
})()"""


def picture_fits(box):
    """The shown picture is 4:3 and centred in the room it has."""
    if not box or box["width"] <= 0:
        return False
    centred = (abs((box["left"] - box["roomLeft"]) - (box["roomRight"] - box["right"])) <= 1 and
               abs((box["top"] - box["roomTop"]) - (box["roomBottom"] - box["bottom"])) <= 1)
    return abs(box["width"] * 3 - box["height"] * 4) <= 4 and centred


def check_full_screen(checks, base):
    """Alt+Return and the page's button go full screen and back; the picture stays 4:3 and centred."""
    browser = Browser()
    try:
        opened = open_page(browser, base, 1920, 1080)
        windowed_box = browser.evaluate(PICTURE_BOX_JS)
        alt = 1  # DevTools' modifier bit for Alt
        key(browser, "Enter", "Enter", 13, modifiers=alt)
        entered = bool(browser.wait_for("document.fullscreenElement !== null", SLOW_PAGE_S))
        wait_passes(browser, 18)  # the page has laid the picture out for the new room
        full_box = browser.evaluate(PICTURE_BOX_JS)
        mode_before = game_state(browser).get("mode")
        key(browser, "Enter", "Enter", 13, modifiers=alt)
        left = bool(browser.wait_for("document.fullscreenElement === null", SLOW_PAGE_S))
        checks.check("Alt+Return goes full screen and back, the game stays where it was",
                     opened and entered and left and game_state(browser).get("mode") == mode_before,
                     f"page ready {opened}, entered {entered}, left {left}")
        checks.check("in a 1920 x 1080 window and full screen the picture is 4:3 and centred",
                     picture_fits(windowed_box) and picture_fits(full_box) and full_box["fullScreen"] == "stage",
                     f"window {windowed_box}, full screen {full_box}")

        button = browser.evaluate("(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=button[0], y=button[1], button="left",
                         clickCount=1)
        by_button = bool(browser.wait_for("document.fullscreenElement !== null", SLOW_PAGE_S))
        checks.check("the page's Full screen button goes full screen", by_button)
    finally:
        browser.close()


# Taps an analyser onto the node through which SDL hands the game's sound to
# the browser, and follows the loudest sample it hears.
SOUND_TAP_JS = """(() => {
  const audio = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
  if (!audio) return false;
  const context = Module.SDL2.audioContext;
  const analyser = context.createAnalyser();
  analyser.fftSize = 2048;
  audio.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  window.kesmaruPeak = 0;
  setInterval(() => {
    analyser.getFloatTimeDomainData(samples);
    for (const v of samples) window.kesmaruPeak = Math.max(window.kesmaruPeak, Math.abs(v));
  }, 20);
  return true;
})()"""
AUDIO_STATE_JS = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
AUDIBLE = 0.01  # about -40 dB: the title music, not rounding noise


def check_sound(checks, base):
    """No sound before a gesture, and the game plays on; after the first click the mixer is heard."""
    browser = Browser()
    try:
        opened = open_page(browser, base)
        tapped = browser.evaluate(SOUND_TAP_JS)
        passes_before = game_state(browser).get("passes", 0)
        wait_passes(browser, 90)
        silent_state = browser.evaluate(AUDIO_STATE_JS)
        silent_peak = browser.evaluate("window.kesmaruPeak")
        passes_silent = game_state(browser).get("passes", 0)
        ended = browser.evaluate("window.kesmaruExit === undefined ? null : String(window.kesmaruExit)")
        checks.check("before any gesture the sound waits (suspended) and the game plays on silently",
                     opened and tapped and silent_state == "suspended" and silent_peak == 0 and
                     passes_silent - passes_before > 60 and ended is None,
                     f"page ready {opened}, tapped {tapped}, {silent_state}, peak {silent_peak}, "
                     f"{passes_silent - passes_before} passes, exit {ended}")

        canvas = browser.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=canvas[0], y=canvas[1], button="left", clickCount=1)
        running = bool(browser.wait_for(f"({AUDIO_STATE_JS}) === 'running'", SLOW_PAGE_S))
        heard = browser.wait_for(f"window.kesmaruPeak > {AUDIBLE} ? window.kesmaruPeak : 0", SLOW_PAGE_S)
        checks.check(f"after the first click the sound runs and the title music is heard (peak {heard or 0:.3f})",
                     running and bool(heard), f"running {running}, peak {browser.evaluate('window.kesmaruPeak')}")
    finally:
        browser.close()


def check_page_features(checks, base):
    check_opened_replays(checks, base)
    check_replay_download(checks, base)
    check_pad(checks, base)
    check_full_screen(checks, base)
    check_sound(checks, base)
