# cdp.py -- a static server, a headless Chromium and a minimal DevTools-protocol client, for
# the page tests, with the steps they share on the walk's page: only the Python standard
# library.
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request

# The least any wait of the page tests allows: what a page on two loaded cores may take.
LOADED_SECONDS = 300


class Server:
    """Serves `folder` on 127.0.0.1 at a free port until close(), with `headers` added to every
    answer; `routes` maps a path to a function that answers it in place of a file (given the
    request handler)."""

    def __init__(self, folder, headers=None, routes=None):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.httpd.extra_headers = dict(headers or {})
        self.httpd.routes = dict(routes or {})
        self.port = self.httpd.server_address[1]
        self.origin = "http://127.0.0.1:%d" % self.port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def do_GET(self):
        route = self.server.routes.get(self.path.split("?")[0])
        if route:
            try:
                route(self)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the page stopped reading
            return
        super().do_GET()

    def end_headers(self):
        for name, value in self.server.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


class Browser:
    """A headless Chromium with a fresh profile, and one page attached over DevTools."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="mazewalk-chromium-")
        args = [shutil.which("chromium") or "/usr/bin/chromium", "--headless", "--disable-gpu",
                "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio",
                "--force-color-profile=srgb",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=800,700", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port = None
        deadline = time.time() + LOADED_SECONDS
        while time.time() < deadline:
            line = self.process.stderr.readline().decode(errors="replace")
            if not line and self.process.poll() is not None:
                break
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                port = int(m.group(1))
                break
        if port is None:
            self.close()
            raise RuntimeError("chromium did not start")
        # Keep reading stderr so that the browser never blocks on a full pipe.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as r:
            pages = [t for t in json.load(r) if t["type"] == "page"]
        self.ws = WebSocket(pages[0]["webSocketDebuggerUrl"])
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30):
        # A retry until a deadline: it returns as soon as the expression holds, so the deadline
        # is generous (at least LOADED_SECONDS) for a page starved of CPU on a loaded machine.
        deadline = time.time() + max(timeout, LOADED_SECONDS)
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + expression)

    def console_errors(self):
        self.evaluate("0")  # collects the events sent so far
        errors = []
        for e in self.events:
            if e.get("method") == "Runtime.exceptionThrown":
                errors.append(str(e["params"]["exceptionDetails"]))
            elif e.get("method") == "Runtime.consoleAPICalled" and e["params"]["type"] == "error":
                errors.append(str(e["params"]["args"]))
            elif e.get("method") == "Log.entryAdded" and e["params"]["entry"]["level"] == "error":
                errors.append(e["params"]["entry"]["text"])
        return errors

    def close(self):
        if getattr(self, "ws", None):
            self.ws.sock.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def page_session(test, folder):
    """A server of `folder` and a browser with the runtime, the log and the page's events on,
    both closed when `test` (a unittest.TestCase) ends."""
    server = Server(folder)
    test.addCleanup(server.close)
    browser = Browser()
    test.addCleanup(browser.close)
    browser.call("Runtime.enable")
    browser.call("Log.enable")
    browser.call("Page.enable")
    return server, browser


def open_page(browser, server, query=""):
    """The server's index.html with `query`, once its first frame is painted; the canvas's
    width and height."""
    browser.call("Page.navigate", url="%s/index.html%s" % (server.origin, query))
    browser.wait_for("window.mazewalk && window.mazewalk.lastDigest !== null")
    return browser.evaluate(
        "[document.getElementById('screen').width, document.getElementById('screen').height]")


def mouse(browser, width, kind, x, y, button="none", buttons=0):
    """A mouse event at virtual-screen pixel (x, y) of a canvas `width` pixels wide, which may
    lie outside the canvas."""
    r = browser.evaluate("(() => { const r = document.getElementById('screen')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
    scale = r[2] / width
    browser.call("Input.dispatchMouseEvent", type=kind, x=r[0] + (x + 0.5) * scale,
                 y=r[1] + (y + 0.5) * scale, button=button, buttons=buttons,
                 clickCount=1 if kind != "mouseMoved" else 0)


def presented(browser, presentations):
    """The frame count once `presentations` more frames have been presented."""
    k = int(browser.evaluate("window.mazewalk.lastDigest").split()[0])
    browser.wait_for("+window.mazewalk.lastDigest.split(' ')[0] >= %d" % (k + presentations))
    return k + presentations


def downloads(test, browser):
    """A fresh folder the page's downloads go to, removed when `test` ends."""
    folder = tempfile.mkdtemp(prefix="mazewalk-downloads-")
    test.addCleanup(shutil.rmtree, folder, True)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
    return folder


def downloaded(folder, name, timeout=30, what=None):
    """The bytes of the download `name` in `folder` once it is complete; `what` names it in
    the failure (the download and its name by default)."""
    path = os.path.join(folder, name)
    deadline = time.time() + max(timeout, LOADED_SECONDS)
    while time.time() < deadline:
        if os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(folder)):
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.1)
    raise AssertionError("no %s in %s" % (what or "download " + name, os.listdir(folder)))


class WebSocket:
    """Just enough of RFC 6455 for DevTools: masked text frames out, whole messages in."""

    def __init__(self, url):
        m = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        self.sock = socket.create_connection((m.group(1), int(m.group(2))))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%s\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n"
                           % (m.group(3), m.group(1), m.group(2), key)).encode())
        response = b""
        while b"\r\n\r\n" not in response:
            response += self.sock.recv(1)
        if b" 101 " not in response.split(b"\r\n")[0]:
            raise RuntimeError("websocket refused: %r" % response)

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        n = len(data)
        if n < 126:
            header.append(0x80 | n)
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _exact(self, n):
        out = bytearray()
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise RuntimeError("websocket closed")
            out += chunk
        return bytes(out)

    def receive(self):
        message = bytearray()
        while True:
            b0, b1 = self._exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._exact(8))[0]
            payload = self._exact(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise RuntimeError("websocket closed by the browser")
            if opcode >= 8:
                continue  # ping or pong
            message += payload
            if b0 & 0x80:
                return message.decode()
