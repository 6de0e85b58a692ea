"""Headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe),
so that the tests need nothing beyond Debian's chromium and Python; the page's static server.
"""
import base64
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class PageServer:
    """tools/serve-web on 127.0.0.1 and a free port, for as long as the object lives."""

    def __init__(self, folder):
        self.dir = tempfile.mkdtemp(prefix="kagura-serve-")
        port_file = os.path.join(self.dir, "port")
        self.process = subprocess.Popen([os.path.join(ROOT, "tools", "serve-web"), folder, "--port", "0",
                                         "--quiet", "--port-file", port_file])
        deadline = time.time() + 20
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError("the page's server did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.url = "http://127.0.0.1:%d/" % int(f.read())

    def close(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium on PATH (tools/setup-deps --browser installs it)")


class Browser:
    """One Chromium with a profile of its own (kept across restarts: the save lives in it)."""

    def __init__(self, profile):
        self.profile = profile
        self.console = []          # (type, text) of every console call of the page
        self.events = {}
        self._next = 0
        self._replies = {}
        self._cond = threading.Condition()
        command = [find_chromium(), "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                   "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--mute-audio", "--hide-scrollbars",
                   "--enable-unsafe-swiftshader",
                   "--use-angle=swiftshader", "--disable-renderer-backgrounding", "--disable-dev-shm-usage",
                   "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows"]
        # Chromium's sandbox cannot start as root.
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        command.append("about:blank")
        read_fd, child_write = os.pipe()
        child_read, write_fd = os.pipe()
        # The protocol's pipe is the browser's descriptors 3 (its input) and 4 (its output).
        self.process = subprocess.Popen(command, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True,
                                        preexec_fn=lambda: (os.dup2(child_read, 3), os.dup2(child_write, 4)))
        os.close(child_read)
        os.close(child_write)
        self._in = os.fdopen(read_fd, "rb", buffering=0)
        self._out = os.fdopen(write_fd, "wb", buffering=0)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    # --- the protocol

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = self._in.read(1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._cond:
                    self._closed = True
                    self._cond.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                self._dispatch(json.loads(raw))

    def _dispatch(self, message):
        with self._cond:
            if "id" in message:
                self._replies[message["id"]] = message
            else:
                method = message.get("method")
                params = message.get("params", {})
                if method == "Runtime.consoleAPICalled":
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                    self.console.append((params.get("type"), text))
                elif method == "Runtime.exceptionThrown":
                    self.console.append(("exception", json.dumps(params.get("exceptionDetails", {}))[:2000]))
                self.events.setdefault(method, []).append(params)
            self._cond.notify_all()

    def send(self, method, params=None, session=True, timeout=60):
        with self._cond:
            self._next += 1
            ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self._out.write(json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cond:
            while ident not in self._replies:
                if getattr(self, "_closed", False):
                    raise RuntimeError("the browser went away during " + method)
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError(method)
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    # --- a page

    def open(self, width, height, touch, scale=1):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.target = target
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": touch})
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.width, self.height, self.touch = width, height, touch

    def go(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": True})

    def eval(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError("page: " + json.dumps(result["exceptionDetails"])[:1000])
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=120, step=0.1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.eval(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(step)
        raise TimeoutError("the page never had " + expression + "\nconsole:\n" + self.console_text())

    def console_text(self):
        return "\n".join("%s: %s" % c for c in self.console[-60:])

    def tap(self, x, y):
        """A finger's tap at page coordinates (a mouse click where the page has no touch)."""
        if self.touch:
            point = [{"x": x, "y": y, "id": 1}]
            self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            time.sleep(0.08)
            self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            # A mouse moves to where it clicks: SDL takes a click's place from the last motion.
            self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            time.sleep(0.05)
            for kind in ("mousePressed", "mouseReleased"):
                self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                       "clickCount": 1})
                time.sleep(0.08)

    def screenshot(self, path=None):
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return Picture(data)

    def kill(self):
        """As a crash or a closed laptop lid would end it: at once, nothing flushed."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
            self.process.wait(timeout=20)
        except Exception:
            self.kill()


class Picture:
    """A PNG decoded to rows of RGB (8-bit, RGB or RGBA, not interlaced: what Chromium writes)."""

    def __init__(self, data):
        assert data[:8] == b"\x89PNG\r\n\x1a\n"
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, color = struct.unpack(">IIBB", body[:10])
                assert depth == 8 and color in (2, 6), (depth, color)
                channels = 3 if color == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        raw = zlib.decompress(idat)
        stride = self.width * channels
        rows, prev = [], bytearray(stride)
        for y in range(self.height):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                if f == 1:
                    line[i] = (line[i] + a) & 255
                elif f == 2:
                    line[i] = (line[i] + b) & 255
                elif f == 3:
                    line[i] = (line[i] + ((a + b) >> 1)) & 255
                elif f == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(line))
            prev = line
        self.channels = channels
        self.rows = rows

    def pixel(self, x, y):
        row, i = self.rows[y], x * self.channels
        return row[i], row[i + 1], row[i + 2]


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)
