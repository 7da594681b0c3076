"""A headless Chromium driven over its DevTools pipe (no extra Python packages).

Chromium started with --remote-debugging-pipe reads commands on its file
descriptor 3 and writes answers and events on 4, each a JSON object ended by
a NUL byte. This opens one page and offers what the page checks need:
evaluate JavaScript, press keys.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]

# DOM key names and codes of the keys the checks press.
KEYS = {
    "z": ("z", "KeyZ", 90), "x": ("x", "KeyX", 88), "Escape": ("Escape", "Escape", 27),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40), "ArrowUp": ("ArrowUp", "ArrowUp", 38),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowRight": ("ArrowRight", "ArrowRight", 39),
}


def chromium_binary():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit("Debian's chromium is not installed (apt-get install chromium)")


def _is_open(fd):
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False


class Browser:
    def __init__(self):
        self.profile = tempfile.TemporaryDirectory(prefix="kesmaru-chromium-")
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        command = [chromium_binary(), *FLAGS, f"--user-data-dir={self.profile.name}", "--remote-debugging-pipe",
                   "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")

        def hand_over():  # the child's descriptors 3 and 4 are the pipe's ends
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        # Descriptors 3 and 4 must outlive the closing of inherited ones, which
        # comes after hand_over.
        keep = {to_chrome_r, from_chrome_w} | {fd for fd in (3, 4) if _is_open(fd)}
        self.process = subprocess.Popen(command, pass_fds=sorted(keep), preexec_fn=hand_over,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True, browser=True)[
            "sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            written = os.write(self.to_chrome, data)
            data = data[written:]

    def _receive(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from Chromium")
            chunk = os.read(self.from_chrome, 1 << 20)
            if not chunk:
                raise ConnectionError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, timeout=120, browser=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not browser:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            answer = self._receive(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})

    def evaluate(self, expression, timeout=120):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout_s, interval_s=0.05):
        """Polls a JavaScript expression until it is truthy; its value, or None at the timeout."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(interval_s)
        return None

    def open(self, url):
        self.call("Page.navigate", url=url)

    def key(self, key, down):
        """Puts a key down or lets it up; the page has had the event when this returns."""
        name, code, key_code = KEYS[key]
        self.call("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", key=name, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def close(self):
        try:
            self.call("Browser.close", browser=True, timeout=10)
        except (RuntimeError, TimeoutError, ConnectionError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_chrome)
        os.close(self.from_chrome)
        self.profile.cleanup()
