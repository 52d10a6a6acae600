# page_test.py -- the walk's page in headless Chromium: its frames against the headless
# runner's stored frame digests, the pointer, the map, the end, and pictures the user loads,
# photos among them against the runner and the desktop converter.
#
#   python3 page_test.py PAGE_FOLDER FRAME_LIST [unittest options]
#
# The photo tests use the native tools when the environment names them: MAZEWALK_RUNNER (the
# headless runner of the page's screen size), MAZEWALK_CONVERTER (mazewalk-picture) and
# MAZEWALK_WALK_SCRIPT (the script packed with the page); MAZEWALK_PAGE_PHOTOS is 1 when the
# page was built with photo conversion, 0 when without.
import base64
import hashlib
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import urllib.request
import zlib

sys.dont_write_bytecode = True  # nothing written into the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

PAGE_FOLDER = FRAME_LIST = None

# The canvas read back, pixel by pixel, against the last frame's palette indices through its
# display palette; the number of pixels that differ.
CANVAS_MISMATCHES = """(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const ix = window.mazewalk.lastIndices, pal = window.mazewalk.lastDisplay;
    let bad = 0;
    for (let i = 0; i < ix.length; i++) {
        const p = ix[i] * 3;
        if (rgba[4 * i] !== pal[p] || rgba[4 * i + 1] !== pal[p + 1] ||
            rgba[4 * i + 2] !== pal[p + 2] || rgba[4 * i + 3] !== 255) bad++;
    }
    return bad;
})()"""


def gif87a(width, height, colours, pixel, interlaced=False):
    """A GIF87a file: a global table of `colours` (RGB triples), pixel(x, y) indices, LZW
    codes of 9 bits with a clear code before every run of 250 literals; interlaced, the rows
    go in the four passes' order (every 8th from 0, every 8th from 4, every 4th from 2, every
    2nd from 1)."""
    table = bytearray(768)
    for i, c in enumerate(colours):
        table[3 * i:3 * i + 3] = bytes(c)
    out = bytearray(b"GIF87a" + bytes([width & 255, width >> 8, height & 255, height >> 8,
                                       0xF7, 0, 0]) + table)
    out += b"," + bytes([0, 0, 0, 0, width & 255, width >> 8, height & 255, height >> 8,
                         0x40 if interlaced else 0])
    rows = range(height)
    if interlaced:
        rows = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2))
                for y in range(start, height, step)]
    codes = []
    pixels = [pixel(x, y) for y in rows for x in range(width)]
    for i, p in enumerate(pixels):
        if i % 250 == 0:
            codes.append(256)
        codes.append(p)
    codes.append(257)
    bits, nbits, data = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 255)
    out.append(8)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out += bytes([len(block)]) + block
    out += b"\x00;"
    return bytes(out)


def png(width, height, pixel):
    """An 8-bit RGB PNG of pixel(x, y) triples."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def png_pixels(data):
    """Width, height and the RGB(A) rows of an 8-bit RGB or RGBA PNG, its filters undone."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6)
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    raw = zlib.decompress(idat)
    bpp = 3 if colour == 2 else 4
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def photo_pixel(width, height):
    """A photo-like picture: gradients in two channels, waves and a little noise in the third,
    more colours than the palette holds."""
    def pixel(x, y):
        noise = (x * 7919 + y * 104729) % 23
        return (x * 255 // (width - 1), y * 255 // (height - 1),
                max(0, min(255, int(128 + 90 * math.sin((x + 2 * y) / 13.0)) + noise - 11)))
    return pixel


def jpeg(width, height, pixel):
    """The same as a JPEG, through ImageMagick (None without it)."""
    convert = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else shutil.which("convert")
    if not convert:
        return None
    ppm = b"P6\n%d %d\n255\n" % (width, height) + bytes(
        c for y in range(height) for x in range(width) for c in pixel(x, y))
    return subprocess.run([convert, "ppm:-", "-quality", "90", "jpg:-"], input=ppm,
                          stdout=subprocess.PIPE, check=True).stdout


def raw_picture(data):
    """Width, height, palette (768 bytes) and indices of a .mur file."""
    w, h = data[0] << 8 | data[1], data[2] << 8 | data[3]
    return w, h, data[4:772], data[772:]


class PageTest(unittest.TestCase):
    def setUp(self):
        self.server, self.browser = cdp.page_session(self, PAGE_FOLDER)
        self.width, self.height = None, None

    def open(self, query=""):
        self.width, self.height = cdp.open_page(self.browser, self.server, query)

    def digest(self):
        return self.browser.evaluate("window.mazewalk.lastDigest").split()[1]

    def wait_new_frame(self, after):
        """Waits until a frame differing from digest `after` has been painted."""
        self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] !== '%s'" % after)
        # Two more animation frames: the input of the drain after it has been painted too.
        self.browser.evaluate("new Promise(r => requestAnimationFrame(() => "
                              "requestAnimationFrame(() => r(1))))")
        return self.digest()

    def mouse(self, kind, x, y, button="none", buttons=0):
        cdp.mouse(self.browser, self.width, kind, x, y, button, buttons)

    def click(self, x, y, button="left"):
        bit = 1 if button == "left" else 2
        self.mouse("mousePressed", x, y, button, bit)
        self.mouse("mouseReleased", x, y, button, 0)

    def stored_frames(self):
        with open(FRAME_LIST) as f:
            return [line.strip() for line in f if line.strip()]

    def keep_screenshot(self, name):
        """With MAZEWALK_SCREENSHOT_DIR set (tools/screenshots), the page as shown, saved as
        `name` there; called only where the canvas has just been found to be the runner's frame."""
        folder = os.environ.get("MAZEWALK_SCREENSHOT_DIR")
        if not folder:
            return
        width, height = self.browser.evaluate(
            "[innerWidth, Math.min(innerHeight, document.documentElement.scrollHeight)]")
        shot = self.browser.call("Page.captureScreenshot", format="png", clip={
            "x": 0, "y": 0, "width": width, "height": height, "scale": 1})["data"]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(base64.b64decode(shot))

    def test_scripted_walk_paints_the_runners_frames(self):
        self.open("?script=walk.script")
        self.browser.wait_for("window.mazewalk.ended", timeout=60)
        self.assertEqual(self.browser.evaluate("window.mazewalk.frames"), self.stored_frames())
        self.assertEqual(self.browser.evaluate(CANVAS_MISMATCHES), 0)
        self.assertEqual(self.browser.console_errors(), [])

    def test_walk_starts_when_its_packed_files_come_after_its_code(self):
        # The packed files (the default picture, the walk script) download beside the
        # program's code; on a slow network or a loaded machine they come after the code is
        # compiled. Each instance's download is held here until its code is instantiated.
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source="""
            window.instantiated = 0;
            for (const name of ['instantiate', 'instantiateStreaming']) {
                const real = WebAssembly[name];
                WebAssembly[name] = function () {
                    return real.apply(this, arguments)
                        .then((r) => { window.instantiated++; return r; });
                };
            }""")
        self.browser.call("Network.enable")
        self.browser.call("Network.setBypassServiceWorker", bypass=True)
        self.browser.call("Network.setCacheDisabled", cacheDisabled=True)
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*mazewalk.data*"}])
        self.browser.call("Page.navigate",
                          url=self.server.origin + "/index.html?script=walk.script")
        held, released, seen = [], 0, 0
        deadline = time.time() + cdp.LOADED_SECONDS
        ended = "window.mazewalk && window.mazewalk.ended"
        while time.time() < deadline and not self.browser.evaluate(ended):
            for e in self.browser.events[seen:]:
                if e.get("method") == "Fetch.requestPaused":
                    held.append(e["params"]["requestId"])
            seen = len(self.browser.events)
            # The k-th download goes on once k instances have their code.
            while released < min(len(held), self.browser.evaluate("window.instantiated")):
                self.browser.call("Fetch.continueRequest", requestId=held[released])
                released += 1
            time.sleep(0.05)
        self.assertGreaterEqual(released, 1)
        self.assertEqual(self.browser.evaluate("document.getElementById('status').textContent"),
                         "The walk has ended.")
        self.assertEqual(self.browser.evaluate("window.mazewalk.frames"), self.stored_frames())

    def test_title_click_steer_map_and_end(self):
        self.open()
        # Untouched, the page shows the title screen: the runner's frame 1 of the walk, before
        # its first input.
        title = self.stored_frames()[1].split()[1]
        self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] === '%s'" % title)
        self.assertEqual(self.browser.evaluate(CANVAS_MISMATCHES), 0)
        self.assertEqual(self.browser.console_errors(), [])
        self.keep_screenshot("web-page.png")
        cx, cy = self.width // 2, self.height // 2

        self.mouse("mouseMoved", cx, cy)
        self.click(cx, cy)
        still = self.wait_new_frame(title)  # the walk begins, standing still at the centre
        self.assertEqual(self.wait_new_frame("none"), still)
        self.mouse("mouseMoved", self.width - 20, cy)  # far right: the view turns
        turned = self.wait_new_frame(still)
        self.assertNotEqual(self.wait_new_frame(turned), turned)
        self.mouse("mouseMoved", cx, cy)
        view = self.wait_new_frame(turned)

        self.mouse("mousePressed", cx, cy, "left", 1)  # the map, while the left button is held
        mapped = self.wait_new_frame(view)
        self.mouse("mouseReleased", cx, cy, "left", 0)
        self.assertEqual(self.wait_new_frame(mapped), view)

        self.click(cx, cy, "right")
        self.browser.wait_for("window.mazewalk.ended")
        self.assertEqual(self.browser.evaluate("document.getElementById('status').textContent"),
                         "The walk has ended.")
        self.assertFalse(self.browser.evaluate("document.getElementById('again').hidden"))
        self.assertEqual(self.browser.console_errors(), [])

    def settled(self, presentations=6):
        """The digest once `presentations` more frames have been presented."""
        cdp.presented(self.browser, presentations)
        return self.digest()

    def touch(self, kind, *fingers, first=0):
        """A touch event for `fingers` (virtual-screen pixels of the canvas) numbered from
        `first`: those down or moved (touchStart, touchMove), or those lifted (touchEnd; none
        given: every finger)."""
        r = self.browser.evaluate("(() => { const r = document.getElementById('screen')"
                                  ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = r[2] / self.width
        points = [{"x": r[0] + (x + 0.5) * scale, "y": r[1] + (y + 0.5) * scale, "id": first + i}
                  for i, (x, y) in enumerate(fingers)]
        self.browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def test_touch_tap_steer_map_and_end(self):
        # The mouse's frames first: a click at the centre (the walk stands still), then the left
        # button held there (the map).
        self.open()
        cx, cy = self.width // 2, self.height // 2
        self.mouse("mouseMoved", cx, cy)
        title = self.settled()  # with the pointer at the centre
        self.click(cx, cy)
        still = self.settled()
        self.mouse("mousePressed", cx, cy, "left", 1)
        mapped = self.settled()
        self.assertEqual(len({title, still, mapped}), 3)

        # A fresh walk by touch gives the same frames.
        self.open()
        self.touch("touchStart", (cx, cy + 30))
        self.touch("touchMove", (cx, cy))
        self.assertEqual(self.settled(), title)  # a finger down is no click yet
        self.touch("touchEnd")
        self.assertEqual(self.settled(), still)  # the tap was the click
        self.touch("touchStart", (cx, cy))
        self.touch("touchStart", (cx, cy), (cx + 40, cy))
        self.assertEqual(self.settled(), mapped)  # two fingers: the map
        self.touch("touchEnd", (cx + 40, cy), first=1)
        self.assertEqual(self.settled(), still)  # one left: the view, at the finger
        self.touch("touchMove", (self.width - 20, cy))  # the finger far right: the view turns
        turned = self.settled(2)
        self.assertNotEqual(turned, still)
        self.assertNotEqual(self.settled(2), turned)
        self.touch("touchEnd")  # let go: the pointer is back at the centre, the walk stands
        stopped = self.settled()
        self.assertEqual(self.settled(), stopped)
        self.assertNotEqual(stopped, still)
        self.assertFalse(self.browser.evaluate("document.getElementById('end').hidden"))
        self.browser.evaluate("document.getElementById('end').click()")
        self.browser.wait_for("window.mazewalk.ended")
        self.assertTrue(self.browser.evaluate("document.getElementById('end').hidden"))
        self.assertEqual(self.browser.console_errors(), [])

    # The DevTools screenshot of the canvas's rectangle (base64 PNG), decoded as it is, against
    # the last frame's palette indices through its display palette at a zoom: the number of
    # device pixels that differ, or what is wrong with its size.
    SHOWN_MISMATCHES = """((data, zoom) => fetch('data:image/png;base64,' + data)
        .then((r) => r.blob())
        .then((blob) => createImageBitmap(blob, { colorSpaceConversion: 'none',
                                                 premultiplyAlpha: 'none' }))
        .then((shot) => {
            const c = document.getElementById('screen'), W = c.width, H = c.height;
            if (shot.width !== W * zoom || shot.height !== H * zoom)
                return 'shown at ' + shot.width + ' x ' + shot.height;
            const copy = new OffscreenCanvas(shot.width, shot.height).getContext('2d');
            copy.drawImage(shot, 0, 0);
            const rgba = copy.getImageData(0, 0, shot.width, shot.height).data;
            const ix = window.mazewalk.lastIndices, pal = window.mazewalk.lastDisplay;
            let bad = 0;
            for (let y = 0; y < shot.height; y++)
                for (let x = 0; x < shot.width; x++) {
                    const p = ix[Math.floor(y / zoom) * W + Math.floor(x / zoom)] * 3;
                    const q = 4 * (y * shot.width + x);
                    if (rgba[q] !== pal[p] || rgba[q + 1] !== pal[p + 1] ||
                        rgba[q + 2] !== pal[p + 2])
                        bad++;
                }
            return bad;
        }))"""

    # The rectangles of the walk and of every control shown: [id, left, top, width, height].
    RECTANGLES = """[...document.querySelectorAll('#screen, #controls button, #saved')]
        .filter((e) => getComputedStyle(e).display !== 'none' &&
                       getComputedStyle(e).visibility !== 'hidden')
        .map((e) => { const r = e.getBoundingClientRect();
                      return [e.id, r.left, r.top, r.width, r.height]; })"""

    def emulate(self, width, height, ratio, mobile):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=mobile)
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=mobile,
                          maxTouchPoints=5 if mobile else 1)
        # A phone's scroll bars lie over the page.
        self.browser.call("Emulation.setScrollbarsHidden", hidden=mobile)

    def shown(self):
        """The DevTools screenshot of the canvas's rectangle on screen."""
        # The rectangle is reported in CSS pixels rounded to 1/64: on the device pixels it
        # lies on.
        r = self.browser.evaluate("(() => { const r = document.getElementById('screen')"
                                  ".getBoundingClientRect(), d = devicePixelRatio;"
                                  " return [r.left, r.top, r.width, r.height].map((v) =>"
                                  " Math.round(v * d) / d); })()")
        self.browser.evaluate("new Promise(r => requestAnimationFrame(() => "
                              "requestAnimationFrame(() => r(1))))")
        return self.browser.call("Page.captureScreenshot", format="png", clip={
            "x": r[0], "y": r[1], "width": r[2], "height": r[3], "scale": 1})["data"]

    def test_page_on_phones_and_the_desktop(self):
        # Phones held upright and sideways (device pixel ratio 3), a phone of ratio 1, where
        # the 640 x 400 walk fits only scaled down, and a desktop window.
        title = self.stored_frames()[1].split()[1]
        status = "document.getElementById('status').textContent"
        for width, height, ratio, mobile in [(360, 640, 3, True), (640, 360, 3, True),
                                             (400, 700, 1, True), (1280, 800, 1, False)]:
            with self.subTest(screen="%dx%d@%d" % (width, height, ratio)):
                self.emulate(width, height, ratio, mobile)
                self.open()
                self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] === '%s'" % title)
                vw, vh, scrolled, inner = self.browser.evaluate(
                    "[document.documentElement.clientWidth, innerHeight,"
                    " document.documentElement.scrollWidth, innerWidth]")
                self.assertEqual((inner, vh), (width, height))
                self.assertLessEqual(scrolled, vw, "the page scrolls sideways")
                # Every control inside the window, tall enough for a thumb, off the walk.
                shown = self.browser.evaluate(self.RECTANGLES)
                walk = shown[0][1:]
                self.assertEqual(shown[0][0], "screen")
                self.assertGreater(len(shown), 5)
                for name, left, top, w, h in shown[1:]:
                    self.assertGreaterEqual(h, 44, name)
                    self.assertTrue(left >= 0 and top >= 0 and left + w <= vw + 0.01 and
                                    top + h <= vh + 0.01, "%s outside the window" % name)
                    self.assertTrue(left >= walk[0] + walk[2] or left + w <= walk[0] or
                                    top >= walk[1] + walk[3] or top + h <= walk[1],
                                    "%s over the walk" % name)
                zoom = self.browser.evaluate("window.mazewalk.zoom")
                if self.width <= width * ratio:
                    # A whole zoom in device pixels, at least half of what the window alone
                    # would allow, shown exactly: the runner's frame, each pixel a square.
                    most = min(width * ratio // self.width, height * ratio // self.height)
                    self.assertGreaterEqual(zoom, max(1, most // 2))
                    self.assertEqual(self.browser.evaluate(
                        "(%s)('%s', %d)" % (self.SHOWN_MISMATCHES, self.shown(), zoom)), 0)
                    if (width, height) == (360, 640):
                        self.keep_screenshot("web-phone.png")
                else:
                    self.assertEqual(zoom, 0)
                    self.assertAlmostEqual(walk[2], vw, delta=0.01)
                print("%dx%d@%d: zoom %d" % (width, height, ratio, zoom), file=sys.stderr)
                # A message moves nothing: the verdict on a picture that cannot be used.
                self.drop("broken.mur", b"\x00\x10\x00\x10 too short")
                self.browser.wait_for("%s.startsWith('broken.mur: ')" % status)
                self.assertEqual(self.browser.evaluate(self.RECTANGLES), shown)
                if mobile:
                    # A tap on the walk starts it; one finger far right turns the view.
                    cx, cy = self.width // 2, self.height // 2
                    self.touch("touchStart", (cx, cy))
                    self.touch("touchEnd")
                    still = self.wait_new_frame(title)
                    self.touch("touchStart", (self.width - 10, cy))
                    turned = self.wait_new_frame(still)
                    self.assertNotEqual(self.wait_new_frame(turned), turned)
                    self.touch("touchEnd")
                self.assertEqual(self.browser.console_errors(), [])

    def test_shared_links_from_another_server(self):
        # The walk's script on a second server: without Access-Control-Allow-Origin the page
        # says so and shows the title screen; with it, the walk plays.
        script = self.tool("MAZEWALK_WALK_SCRIPT")
        if not script:
            self.skipTest("no walk script to serve")
        folder = tempfile.mkdtemp(prefix="mazewalk-other-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(script, os.path.join(folder, "shared.script"))
        status = "document.getElementById('status').textContent"
        title = self.stored_frames()[1].split()[1]
        for allowed in (False, True):
            with self.subTest(allowed=allowed):
                other = cdp.Server(folder, {"Access-Control-Allow-Origin": "*"} if allowed else {})
                self.addCleanup(other.close)
                self.browser.events = []
                self.browser.call("Page.navigate", url="http://127.0.0.1:%d/index.html?script="
                                  "%s/shared.script" % (self.server.port, other.origin))
                if allowed:
                    self.browser.wait_for("window.mazewalk && window.mazewalk.ended", timeout=60)
                    self.assertEqual(self.browser.evaluate("window.mazewalk.frames"),
                                     self.stored_frames())
                    self.assertEqual(self.browser.console_errors(), [])
                else:
                    self.browser.wait_for("window.mazewalk && %s.includes('could not be used')"
                                          % status)
                    self.assertEqual(self.browser.evaluate(status),
                                     "%s/shared.script: could not be used: the server at %s does"
                                     " not let other pages read its files (CORS); serve them"
                                     " beside the page or with Access-Control-Allow-Origin"
                                     % (other.origin, other.origin))
                    self.browser.wait_for("window.mazewalk.lastDigest && window.mazewalk"
                                          ".lastDigest.split(' ')[1] === '%s'" % title)
                    self.assertFalse(self.browser.evaluate("window.mazewalk.ended"))
                    # The browser's own report of the refusal is the only error.
                    self.assertEqual([e for e in self.browser.console_errors()
                                      if "CORS" not in e and "Failed to load" not in e], [])

    def other_server(self):
        """A second server, which lets the page read its files, over a fresh folder: its
        folder, and /endless (an answer that never ends) and /slow (one that stops after a few
        bytes until the test ends)."""
        folder = tempfile.mkdtemp(prefix="mazewalk-other-")
        self.addCleanup(shutil.rmtree, folder, True)
        done = threading.Event()

        def endless(handler):
            handler.send_response(200)
            handler.send_header("Content-Type", "text/plain")
            handler.end_headers()
            while not done.is_set():
                handler.wfile.write(b"frame\n" * 10000)

        def slow(handler):
            handler.send_response(200)
            handler.send_header("Content-Type", "text/plain")
            handler.send_header("Content-Length", "100000")
            handler.end_headers()
            handler.wfile.write(b"frame\n")
            handler.wfile.flush()
            done.wait(120)

        server = cdp.Server(folder, {"Access-Control-Allow-Origin": "*"},
                            {"/endless": endless, "/slow": slow})
        self.addCleanup(server.close)
        self.addCleanup(done.set)
        return folder, server

    def test_hostile_links_and_names(self):
        folder, other = self.other_server()
        script = self.tool("MAZEWALK_WALK_SCRIPT")
        status = "document.getElementById('status').textContent"
        title = self.stored_frames()[1].split()[1]
        colours = [(0, 0, 0)] + [(i, 255 - i, (5 * i) & 255) for i in range(1, 200)]
        ring = lambda x, y: 1 + ((x - 32) ** 2 + (y - 24) ** 2) // 9 % 199  # noqa: E731
        rings = gif87a(64, 48, colours, ring)
        palette = bytearray(768)
        for i, c in enumerate(colours):
            palette[3 * i:3 * i + 3] = bytes(c)
        raw = (struct.pack(">HH", 64, 48) + bytes(palette) +
               bytes(ring(x, y) for y in range(48) for x in range(64)))
        walk = b""
        if script:
            with open(script, "rb") as f:
                walk = f.read()
        for where, data in [("a/pic.mur", raw), ("b/pic.mur", walk),
                            ("made", walk), ("image.mur", walk)]:
            os.makedirs(os.path.dirname(os.path.join(folder, where)), exist_ok=True)
            with open(os.path.join(folder, where), "wb") as f:
                f.write(data)

        def shared(query):
            self.browser.call("Page.navigate", url="http://127.0.0.1:%d/index.html?%s"
                              % (self.server.port, query.replace("OTHER", other.origin)))

        # Answers without end, and addresses that are none: the reason, over the title screen.
        for query, message in [
                ("script=OTHER/endless", "larger than the 16777216 bytes the page takes for a"
                 " script"),
                ("script=OTHER/b/pic.mur&picture=OTHER/endless", "larger than the 134218500"
                 " bytes the page takes for a picture"),
                ("script=/dyn/file/%25E0%25A4%25A.script", "the last part of the address is not"
                 " valid percent-encoding"),
                ("picture=http://[x", "not an address the page can fetch")]:
            with self.subTest(query=query):
                shared(query)
                self.browser.wait_for("window.mazewalk && window.mazewalk.lastDigest &&"
                                      " window.mazewalk.lastDigest.split(' ')[1] === '%s'"
                                      % title, timeout=60)
                self.assertTrue(self.browser.evaluate(status).endswith(
                    ": could not be used: " + message), self.browser.evaluate(status))
        # A slow answer shows what is being fetched while it comes.
        shared("script=OTHER/slow")
        self.browser.wait_for("window.mazewalk && %s.startsWith('Fetching the script %s/slow"
                              "\u2026')" % (status, other.origin))
        if not script:
            self.skipTest("no walk script to serve")
        # Scripts and pictures of any names stay apart: a script named as the packed picture,
        # or as the folder of the walk's GIF, and a script and a picture of one name.
        for query in ("script=OTHER/image.mur", "script=OTHER/made"):
            with self.subTest(query=query):
                shared(query)
                self.browser.wait_for("window.mazewalk && window.mazewalk.ended", timeout=60)
                self.assertEqual(self.browser.evaluate("window.mazewalk.frames"),
                                 self.stored_frames())
        shared("script=OTHER/b/pic.mur&picture=OTHER/a/pic.mur")
        self.browser.wait_for("window.mazewalk && window.mazewalk.ended", timeout=60)
        frames = self.browser.evaluate("window.mazewalk.frames")
        self.assertGreater(len(frames), 100)
        runner = self.runner_frames(raw, "pic.mur")
        if runner is not None:
            self.assertEqual(frames, runner)
        # A picture of a long name walks, handed to the demo under a short one and offered
        # under its own.
        long_name = ("Screenshot 2024-01-04 at 10.15.32 - holiday in the mountains with family"
                     " (edited).gif")
        self.assertGreaterEqual(len(long_name), 80)
        for how in ("drop", "address"):
            with self.subTest(how=how):
                if how == "drop":
                    self.open("?script=walk.script")
                    self.drop(long_name, rings)
                else:
                    with open(os.path.join(folder, long_name), "wb") as f:
                        f.write(rings)
                    shared("script=walk.script&picture=OTHER/" +
                           urllib.parse.quote(long_name))
                self.browser.wait_for("window.mazewalk && window.mazewalk.ended &&"
                                      " window.mazewalk.frames.length > 100", timeout=60)
                self.assertEqual(self.browser.evaluate(
                    "document.getElementById('download').download"), long_name)
                runner = self.runner_frames(rings, "picture.gif")
                if runner is not None:
                    self.assertEqual(self.browser.evaluate("window.mazewalk.frames"), runner)

    def test_pictures_beyond_the_converters_limits(self):
        # A GIF87a and a raw picture whose headers declare more pixels than the converter
        # takes, and photos (where the page converts them) beyond its pixels or its decoder's
        # memory: refused with the converter's message, naming the page's own limit, before
        # anything is decoded.
        self.open()
        pixels = " pixels, more than the limit of 134217728 (the most the page takes)"
        tiny = (b"GIF87a" + struct.pack("<HHBBB", 46000, 46000, 0, 0, 0) + b"," +
                struct.pack("<HHHHB", 0, 0, 46000, 46000, 0) + b"\x02\x02\x4c\x01\x00;")

        def png_header(width, height, depth):
            header = struct.pack(">IIBBBBB", width, height, depth, 0, 0, 0, 0)  # grey
            return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + header +
                    struct.pack(">I", zlib.crc32(b"IHDR" + header)))
        cases = [("huge.gif", tiny, "46000 x 46000" + pixels),
                 ("huge.mur", struct.pack(">HH", 30000, 30000) + bytes(800),
                  "30000 x 30000" + pixels)]
        if self.photos():
            # Grey, as the reader refuses colour this large for its own reason first; then
            # within the pixels, at 16 bits a sample (8 bytes a pixel) beyond the memory.
            cases += [("huge.png", png_header(12000, 12000, 8), "12000 x 12000" + pixels),
                      ("deep.png", png_header(6000, 6000, 16), "6000 x 6000 at 8 bytes a pixel"
                       " needs 288000000 bytes, more than the limit of 268435456 (the most the"
                       " page takes)")]
        status = "document.getElementById('status').textContent"
        for name, data, message in cases:
            with self.subTest(name=name):
                self.drop(name, data)
                self.browser.wait_for("%s.startsWith('%s: ')" % (status, name))
                self.assertEqual(self.browser.evaluate(status), "%s: %s" % (name, message))
                self.assertEqual(self.browser.evaluate("window.mazewalk.starts"), 1)
        self.assertEqual(self.browser.console_errors(), [])

    def test_page_folder_holds_its_list_and_no_debug_information(self):
        listed = os.environ.get("MAZEWALK_PAGE_FILES")
        if not listed:
            self.skipTest("no list of the page's files named")
        with open(listed) as f:
            files = sorted(line.strip() for line in f if line.strip())
        held = sorted(os.path.relpath(os.path.join(top, name), PAGE_FOLDER)
                      for top, _, names in os.walk(PAGE_FOLDER) for name in names)
        self.assertEqual(held, files)
        # The WebAssembly's sections: no custom section of DWARF (.debug_*).
        with open(os.path.join(PAGE_FOLDER, "mazewalk.wasm"), "rb") as f:
            wasm = f.read()
        self.assertEqual(wasm[:4], b"\0asm")

        def leb(at):
            value, shift = 0, 0
            while True:
                byte = wasm[at]
                value |= (byte & 127) << shift
                at, shift = at + 1, shift + 7
                if byte < 128:
                    return value, at
        custom, at = [], 8
        while at < len(wasm):
            kind = wasm[at]
            size, body = leb(at + 1)
            if kind == 0:
                length, name = leb(body)
                custom.append(wasm[name:name + length].decode())
            at = body + size
        self.assertEqual([name for name in custom if name.startswith(".debug")], [])

    def test_make_web_on_a_port_that_is_taken(self):
        serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                             "serve-page")
        run = subprocess.run([sys.executable, serve, PAGE_FOLDER, str(self.server.port)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, b"")
        lines = run.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("port %d" % self.server.port, lines[0])
        self.assertIn("WEB_PORT", lines[0])

    def test_installable_offline_and_updated(self):
        # A copy of the page's folder, for a new build to be made in.
        cmake = os.environ.get("MAZEWALK_CMAKE") or shutil.which("cmake")
        listed = os.environ.get("MAZEWALK_PAGE_FILES")
        if not cmake or not listed:
            self.skipTest("no cmake or no list of the page's files to make a new build with")
        copy = os.path.join(tempfile.mkdtemp(prefix="mazewalk-page-"), "page")
        self.addCleanup(shutil.rmtree, os.path.dirname(copy), True)
        shutil.copytree(PAGE_FOLDER, copy)
        server = cdp.Server(copy)
        self.addCleanup(server.close)
        home = "http://127.0.0.1:%d/" % server.port
        title = self.stored_frames()[1].split()[1]
        showing_title = ("window.mazewalk && window.mazewalk.lastDigest &&"
                         " window.mazewalk.lastDigest.split(' ')[1] === '%s'" % title)
        caches = "caches.keys()"

        # One load: a service worker controls the page, which the browser can install.
        self.browser.call("Page.navigate", url=home)
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        self.assertEqual(self.browser.call("Page.getInstallabilityErrors")
                         ["installabilityErrors"], [])
        first = self.browser.evaluate(caches)
        self.assertEqual(len(first), 1)

        # Without a network: the title screen, and a scripted walk to the runner's frames.
        self.browser.call("Network.enable")
        self.browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                          downloadThroughput=-1, uploadThroughput=-1)
        self.browser.call("Page.reload")
        self.browser.wait_for(showing_title, timeout=60)
        self.browser.call("Page.navigate", url=home + "index.html?script=walk.script")
        self.browser.wait_for("window.mazewalk && window.mazewalk.ended", timeout=60)
        self.assertEqual(self.browser.evaluate("window.mazewalk.frames"), self.stored_frames())
        self.browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                          downloadThroughput=-1, uploadThroughput=-1)

        # A new build served: taken after a reload, its cache alone kept.
        with open(os.path.join(copy, "index.html")) as f:
            page = f.read()
        with open(os.path.join(copy, "index.html"), "w") as f:
            f.write(page.replace("<head>", '<head><meta name="build" content="next">', 1))
        subprocess.run([cmake, "-DPAGE=" + copy, "-DFILES=" + listed,
                        "-DTEMPLATE=" + os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "..", "..", "kernel", "web", "sw.js"),
                        "-P", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                           "..", "kernel", "web", "worker.cmake")], check=True)
        self.browser.call("Page.navigate", url=home)
        self.browser.wait_for("window.mazewalk && document.getElementById('status').textContent"
                              ".startsWith('A new version of the page is ready')", timeout=60)
        # The old build's cache goes once the new worker has taken over.
        self.browser.wait_for("caches.keys().then((names) => names.length === 1 &&"
                              " names[0] !== '%s')" % first[0])
        self.browser.call("Page.reload")
        self.browser.wait_for(showing_title, timeout=60)
        self.assertTrue(self.browser.evaluate("!!document.querySelector('meta[name=build]')"))
        self.assertEqual(self.browser.console_errors(), [])

    def downloads(self):
        return cdp.downloads(self, self.browser)

    def downloaded(self, folder, name, timeout=30):
        return cdp.downloaded(folder, name, timeout)

    def key(self, code, key, vk):
        for kind in ("rawKeyDown", "keyUp"):
            self.browser.call("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                              windowsVirtualKeyCode=vk)

    FULL = "document.fullscreenElement === document.getElementById('stage')"
    ZOOM = """(() => { const c = document.getElementById('screen'),
                             r = c.getBoundingClientRect();
        return [r.width / c.width, r.height / c.height, innerWidth, innerHeight]; })()"""

    def test_full_screen_keeps_a_whole_zoom(self):
        folder = self.downloads()
        self.open()
        # F11 and the button go into full screen, F11 out of it (the button is not on the
        # full screen; the browser's own ways leave it too); the zoom stays whole, the largest
        # that fits the screen there.
        for how in ("F11", "button"):
            with self.subTest(how=how):
                for full in (True, False):
                    if how == "F11" or not full:
                        self.key("F11", "F11", 122)
                    else:
                        # A click, for the user's gesture the browser asks for.
                        r = self.browser.evaluate("(() => { const r = document.getElementById("
                                                  "'fullscreen').getBoundingClientRect();"
                                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                        for kind in ("mousePressed", "mouseReleased"):
                            self.browser.call("Input.dispatchMouseEvent", type=kind, x=r[0],
                                              y=r[1], button="left", clickCount=1)
                    self.browser.wait_for(self.FULL if full else "!document.fullscreenElement")
                    self.browser.evaluate("new Promise(r => requestAnimationFrame(() => r(1)))")
                    zx, zy, w, h = self.browser.evaluate(self.ZOOM)
                    self.assertEqual(zx, zy)
                    self.assertEqual(zx, int(zx))
                    # In full screen the largest that fits the screen; outside it the zoom
                    # the page's layout chose (the phone test checks it).
                    self.assertEqual(zx, max(1, min(w // self.width, h // self.height)) if full
                                     else self.browser.evaluate("window.mazewalk.zoom"))
                    if full:
                        # The walk in the middle of a black screen.
                        stage, screen = self.browser.evaluate(
                            "['stage', 'screen'].map((id) => { const r = document."
                            "getElementById(id).getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })")
                        self.assertEqual(stage, [0, 0, w, h])
                        self.assertEqual([screen[0] * 2 + screen[2], screen[1] * 2 + screen[3]],
                                         [w, h])
        # Escape in full screen is the browser's, to leave it: the walk goes on.
        self.key("F11", "F11", 122)
        self.browser.wait_for(self.FULL)
        self.key("Escape", "Escape", 27)
        self.settled()
        # The walk went on meanwhile, and neither key reached it: its recording has none.
        self.assertTrue(self.browser.evaluate("window.mazewalk.running"))
        self.click_button("recording")
        self.assertNotIn("key", self.downloaded(folder, "mazewalk-walk.script").decode())
        self.assertEqual(self.browser.console_errors(), [])

    def test_escape_ends_the_walk_and_the_screenshot(self):
        folder = self.downloads()
        self.open()
        cx, cy = self.width // 2, self.height // 2
        self.mouse("mouseMoved", cx, cy)
        self.click(cx, cy)
        self.mouse("mouseMoved", cx, cy - 40)  # walking: every frame differs
        self.settled()
        # The screenshot is the frame shown when it was taken, through its display palette.
        shown = self.browser.evaluate(
            "(() => { const s = window.mazewalk; s.shot = [Array.from(s.lastIndices),"
            " Array.from(s.lastDisplay)]; document.getElementById('screenshot').click();"
            " return s.shot; })()")
        width, height, bpp, rows = png_pixels(self.downloaded(folder, "mazewalk-1.png"))
        self.assertEqual((width, height), (self.width, self.height))
        indices, display = shown
        expected = [bytes(display[3 * i:3 * i + 3]) + (b"\xff" if bpp == 4 else b"")
                    for i in indices]
        got = [row[x * bpp:(x + 1) * bpp] for row in rows for x in range(width)]
        self.assertEqual(sum(a != b for a, b in zip(got, expected)), 0)
        self.assertGreater(len(set(indices)), 8)
        # Escape outside full screen ends the walk.
        self.key("Escape", "Escape", 27)
        self.browser.wait_for("window.mazewalk.ended")
        self.assertEqual(self.browser.console_errors(), [])

    def click_button(self, name):
        self.browser.evaluate("document.getElementById('%s').click()" % name)

    def test_shared_walk_replays_as_the_runner_plays_it(self):
        runner = self.tool("MAZEWALK_RUNNER")
        if not runner:
            self.skipTest("no headless runner to replay with")
        folder = self.downloads()
        self.open()
        colours = [(0, 0, 0)] + [(i, (3 * i) & 255, 255 - i) for i in range(1, 200)]
        self.choose("rings.gif", gif87a(96, 80, colours,
                                        lambda x, y: 1 + ((x - 48) ** 2 + (y - 40) ** 2) // 40 % 199))
        self.browser.wait_for("window.mazewalk.starts === 2 && window.mazewalk.running")
        # A walk by mouse, keys and touch: out of the title, a turn, forward, the map in
        # another scale, back, and the End control.
        cx, cy = self.width // 2, self.height // 2
        self.mouse("mouseMoved", cx, cy)
        self.click(cx, cy)
        self.settled(2)
        self.mouse("mouseMoved", self.width - 30, cy)
        self.settled(10)
        self.mouse("mouseMoved", cx, cy - 50)
        self.settled(20)
        self.touch("touchStart", (cx, cy), (cx + 30, cy))
        self.settled(3)
        self.key("Digit3", "3", 51)
        self.settled(3)
        self.touch("touchEnd")
        self.settled(3)
        self.click_button("end")
        self.browser.wait_for("window.mazewalk.ended")
        frames = self.browser.evaluate("window.mazewalk.frames")
        self.assertGreater(len(frames), 40)

        self.click_button("recording")
        script = self.downloaded(folder, "mazewalk-walk.script").decode()
        self.assertIn("#@ picture rings.gif\n", script)
        self.browser.evaluate("document.getElementById('download').click()")
        picture = self.downloaded(folder, "rings.gif")
        self.assertEqual(picture[:6], b"GIF87a")
        gif = None
        if not self.browser.evaluate("document.getElementById('gif').hidden"):
            self.click_button("gif")
            gif = self.downloaded(folder, "mazewalk-walk.gif")
        if os.environ.get("MAZEWALK_PAGE_GIF") == "1":
            self.assertIsNotNone(gif, "the page offers no GIF")
        # The runner replays the recording beside its picture: the page's frames, and the GIF
        # the page made, byte for byte.
        run = subprocess.run([runner, "--script", "mazewalk-walk.script", "--digests",
                              "runner.txt"] + (["--gif", "runner.gif"] if gif else []),
                             cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        with open(os.path.join(folder, "runner.txt")) as f:
            self.assertEqual(frames, [line.strip() for line in f if line.strip()])
        if gif is not None:
            with open(os.path.join(folder, "runner.gif"), "rb") as f:
                self.assertTrue(f.read() == gif, "the page's GIF differs from the runner's")

        # Shared as a link, the recording and its picture play on the page as they did.
        shared, other = self.other_server()
        for name in ("mazewalk-walk.script", "rings.gif"):
            shutil.copy(os.path.join(folder, name), shared)
        self.browser.call("Page.navigate", url="http://127.0.0.1:%d/index.html?script=%s/"
                          "mazewalk-walk.script&picture=%s/rings.gif"
                          % (self.server.port, other.origin, other.origin))
        self.browser.wait_for("window.mazewalk && window.mazewalk.ended", timeout=60)
        self.assertEqual(self.browser.evaluate("window.mazewalk.frames"), frames)
        self.assertEqual(self.browser.console_errors(), [])

    # Animation frames at 240 a second, as a fast display gives them, counted.
    FAST_DISPLAY = """(() => {
        window.animationFrames = 0;
        window.requestAnimationFrame = (callback) => setTimeout(() => {
            window.animationFrames += 1;
            callback(performance.now());
        }, 1000 / 240);
    })()"""

    def test_pace_is_sixty_frames_a_second_on_a_fast_display(self):
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=self.FAST_DISPLAY)
        self.open()
        sample = ("[performance.now(), window.animationFrames,"
                  " +window.mazewalk.lastDigest.split(' ')[0]]")
        # The title screen presents on and on; the walk itself, once clicked into, too. In T
        # seconds of the page's own clock (read with the counts in one step) at most 60 T + 2
        # presentations, whatever the load. A busy machine also slows the fast display itself,
        # which then offers too few frames to tell: intervals are sampled until one where it
        # offered at least twice the most allowed (for cdp.LOADED_SECONDS at most), and each
        # one keeps to the bound.
        for phase in ("title", "walk"):
            with self.subTest(phase=phase):
                if phase == "walk":
                    self.click(self.width // 2, self.height // 2)
                deadline = time.time() + cdp.LOADED_SECONDS
                while True:
                    t0, a0, k0 = self.browser.evaluate(sample)
                    time.sleep(2)
                    t1, a1, k1 = self.browser.evaluate(sample)
                    seconds = (t1 - t0) / 1000
                    offered, presented, most = a1 - a0, k1 - k0, 60 * seconds + 2
                    print("%s: %d animation frames and %d presentations in %.2f s"
                          % (phase, offered, presented, seconds), file=sys.stderr)
                    self.assertLessEqual(presented, most)
                    if offered >= 2 * most:
                        break
                    self.assertLess(time.time(), deadline,
                                    "the fast display never offered twice 60 frames a second")
        self.assertEqual(self.browser.console_errors(), [])

    def photos(self):
        """Whether the page was built with photo conversion (its licence line says so)."""
        return self.browser.evaluate("!!document.getElementById('licence')")

    def drop(self, name, data):
        self.browser.evaluate("(%s)('%s', '%s')" % (self.DROP, name,
                                                     base64.b64encode(data).decode()))

    def choose(self, name, data):
        folder = tempfile.mkdtemp(prefix="mazewalk-picture-")
        self.addCleanup(lambda: (os.remove(path), os.rmdir(folder)))
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        document = self.browser.call("DOM.getDocument")
        node = self.browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"],
                                 selector="#picture")
        self.browser.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])

    def test_loaded_pictures(self):
        self.open()
        colours = [(0, 0, 0), (250, 10, 10), (10, 250, 10)]
        good = gif87a(64, 64, colours, lambda x, y: 1 + ((x // 8 + y // 8) & 1))
        status = "document.getElementById('status').textContent"
        # A file the decoder refuses: its message on the page, the walk goes on as it was. A
        # page that converts photos takes a GIF89a; a signature of neither kind is refused by
        # the image reader then.
        wrong = (("odd.gif", b"GIF88a" + good[6:], "unknown image type") if self.photos()
                 else ("old.gif", b"GIF89a" + good[6:], "not a GIF file (GIF87a)"))
        for name, data, message in [wrong, ("cut.gif", good[:len(good) // 2], "corrupt GIF file")]:
            with self.subTest(name=name):
                before = self.browser.evaluate("window.mazewalk.lastDigest")
                self.choose(name, data)
                self.browser.wait_for("%s.startsWith('%s: ')" % (status, name))
                self.assertIn(message.lower(), self.browser.evaluate(status).lower())
                self.assertTrue(self.browser.evaluate("window.mazewalk.running"))
                # The same instance paints on: its presentations keep counting up.
                k = int(before.split()[0])
                self.browser.wait_for("+window.mazewalk.lastDigest.split(' ')[0] > %d" % k)
        # A good one: the demo starts again with it, its colours in the display palette.
        self.choose("checks.gif", good)
        self.browser.wait_for("%s === '' && window.mazewalk.running" % status)
        self.click(self.width // 2, self.height // 2)
        self.browser.wait_for("(() => { const p = window.mazewalk.lastDisplay;"
                              " return p[3] === 250 && p[4] === 10 && p[7] === 250; })()")
        self.assertEqual(self.browser.console_errors(), [])

    def test_scripts_that_cannot_be_played(self):
        # A script the server does not have: its answer on the page, and the title screen of a
        # walk of one's own. A file that is no script (the packed picture): the parser's line
        # on the page, no walk. No error in the console.
        status = "document.getElementById('status').textContent"
        title = self.stored_frames()[1].split()[1]
        for name, message, walks in [
                ("missing.script", "missing.script: could not be used: the server answered 404"
                 " File not found", True),
                ("image.mur", "The test script could not be played: image.mur:1: ", False)]:
            with self.subTest(name=name):
                self.browser.call("Page.navigate", url="http://127.0.0.1:%d/index.html?script=%s"
                                  % (self.server.port, name))
                self.browser.wait_for("window.mazewalk && %s.startsWith('%s')" % (status, message))
                if walks:
                    self.browser.wait_for("window.mazewalk.lastDigest && window.mazewalk"
                                          ".lastDigest.split(' ')[1] === '%s'" % title)
                else:
                    self.assertFalse(self.browser.evaluate("window.mazewalk.running"))
                    self.assertIsNone(self.browser.evaluate("window.mazewalk.lastDigest"))
                # The page asks the server for a script it does not pack: the browser reports
                # missing.script's absence (the console's record goes on over both cases).
                errors = [e for e in self.browser.console_errors() if "404" not in e]
                self.assertEqual(errors, [])

    # Every digest the page records, and a hook run at each paint, while the instance that
    # painted is still running (before it hands control back to the browser).
    WATCH_PAINTS = """(() => {
        const s = window.mazewalk;
        let last = s.lastDigest;
        Object.defineProperty(s, 'lastDigest', { configurable: true, get: () => last,
            set: (line) => { last = line; if (s.onPaint) s.onPaint(line); } });
        return 1;
    })()"""

    # Drops a file named `name` holding the bytes of base64 `data` onto the page.
    DROP = """((name, data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const files = new DataTransfer();
        files.items.add(new File([bytes], name));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files,
                                                             bubbles: true, cancelable: true }));
    })"""

    def test_picture_chosen_while_the_demo_decodes_its_own(self):
        # A large interlaced picture: the demo presents its loading messages (and gives the
        # browser its turn) while the decoder holds its file buffer and pixel block.
        colours = [(0, 0, 0)] + [(i, 255 - i, (7 * i) & 255) for i in range(1, 255)]
        big = gif87a(640, 400, colours, lambda x, y: 1 + (x * 7 + y * 13 + (x * y) % 31) % 250,
                     interlaced=True)
        cut = base64.b64encode(big[:len(big) * 3 // 4]).decode()
        status = "document.getElementById('status').textContent"

        def scripted_walk(interfere):
            """The scripted walk over `big`, its frames; with `interfere`, a damaged copy is
            dropped at the first presentation of the walk's loading."""
            self.open("?script=walk.script")
            self.browser.evaluate(self.WATCH_PAINTS)
            if interfere:
                self.browser.evaluate(
                    "window.mazewalk.onPaint = (line) => { if (line.startsWith('000000 ')) {"
                    " window.mazewalk.onPaint = null; (%s)('cut.gif', '%s'); } }"
                    % (self.DROP, cut))
            self.choose("big.gif", big)
            # The second walk of the page is the one over `big`; the verdict on the dropped
            # file shows while it walks, before the end is announced on the same line.
            if interfere:
                self.browser.wait_for("%s.startsWith('cut.gif: ')" % status)
                self.assertIn("corrupt gif file", self.browser.evaluate(status).lower())
            self.browser.wait_for("window.mazewalk.starts === 2 && window.mazewalk.ended",
                                  timeout=60)
            self.assertEqual(self.browser.console_errors(), [])
            return self.browser.evaluate("window.mazewalk.frames")

        alone = scripted_walk(False)
        # The walk went through its loading messages and on to the walk over the picture.
        self.assertGreater(len(alone), 4)
        self.assertEqual(self.browser.evaluate("window.mazewalk.lastDisplay[3 * 7]"), 7)
        # Dropped mid-load, the damaged copy is refused with the decoder's message, and the
        # walk it came in on paints exactly the frames it paints alone.
        self.assertEqual(scripted_walk(True), alone)

    # The converted picture the page offers, fetched from its link.
    DOWNLOADED = """(() => fetch(document.getElementById('download').href)
        .then((r) => r.arrayBuffer()).then((buffer) => {
            const bytes = new Uint8Array(buffer);
            let text = '';
            for (let i = 0; i < bytes.length; i += 32768)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
            return btoa(text);
        }))()"""

    def tool(self, variable):
        path = os.environ.get(variable, "")
        return path if path and os.path.exists(path) else None

    def runner_frames(self, mur, name):
        """The runner's frame digests of the packed walk script over the picture `mur`, given
        under `name`, as the page gave it."""
        runner, script = self.tool("MAZEWALK_RUNNER"), self.tool("MAZEWALK_WALK_SCRIPT")
        if not runner or not script:
            return None
        folder = tempfile.mkdtemp(prefix="mazewalk-runner-")
        try:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(mur)
            subprocess.run([runner, "--script", script, "--digests", "digests.txt", "--",
                            name], cwd=folder, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(folder, "digests.txt")) as f:
                return [line.strip() for line in f if line.strip()]
        finally:
            shutil.rmtree(folder)

    def converted_on_the_desktop(self, name, data, size):
        """mazewalk-picture's .mur of the same file (resampled to `size` when the page fitted
        it), or its failure line; None without the converter."""
        converter = self.tool("MAZEWALK_CONVERTER")
        if not converter:
            return None
        folder = tempfile.mkdtemp(prefix="mazewalk-converter-")
        try:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
            command = [converter, name, "out.mur"] + (["--size", "%dx%d" % size] if size else [])
            run = subprocess.run(command, cwd=folder, stderr=subprocess.PIPE)
            if run.returncode != 0:
                return run.stderr.decode()
            with open(os.path.join(folder, "out.mur"), "rb") as f:
                return f.read()
        finally:
            shutil.rmtree(folder)

    def test_photos_walk_as_their_downloads_do(self):
        if not self.photos_built():
            self.skipTest("the page was built without photo conversion")
        small = photo_pixel(300, 200)
        gif_colours = [(0, 0, 0)] + [((i * 37) & 255, (i * 91) & 255, i) for i in range(1, 256)]
        cases = [
            # Larger than 1024 x 1024 allows: fitted to 1024 x 652 first.
            ("photo.png", png(1100, 700, photo_pixel(1100, 700)), "choose", (1024, 652), True),
            ("photo.jpg", jpeg(300, 200, small), "choose", (300, 200), False),
            ("anim.gif", b"GIF89a" + gif87a(160, 120, gif_colours,
                                            lambda x, y: (x * 3 + y * 5) % 255 + 1)[6:],
             "drop", (160, 120), False),
        ]
        status = "document.getElementById('status').textContent"
        for name, data, how, size, fitted in cases:
            with self.subTest(name=name):
                if data is None:
                    self.skipTest("no ImageMagick to make the JPEG with")
                self.open("?script=walk.script")
                (self.choose if how == "choose" else self.drop)(name, data)
                self.browser.wait_for("window.mazewalk.starts === 2 && window.mazewalk.ended",
                                      timeout=120)
                self.assertEqual(self.browser.console_errors(), [])
                self.assertEqual(self.browser.evaluate(status), "The walk has ended.")
                frames = self.browser.evaluate("window.mazewalk.frames")
                self.assertGreater(len(frames), 100)
                self.assertEqual(self.browser.evaluate(
                    "document.getElementById('download').download"),
                    name.rsplit(".", 1)[0] + ".mur")
                mur = base64.b64decode(self.browser.evaluate(self.DOWNLOADED))
                w, h, palette, indices = raw_picture(mur)
                self.assertEqual((w, h), size)
                self.assertEqual(len(indices), w * h)
                # The walk's reserved entries: 0 black, 255 white, 200 the pointer's grey, which
                # no pixel uses.
                self.assertEqual(palette[0:3] + palette[765:768] + palette[600:603],
                                 bytes([0, 0, 0, 255, 255, 255, 224, 224, 224]))
                self.assertFalse({0, 200, 255} & set(indices))
                # The walk over the download paints what the page painted.
                runner = self.runner_frames(mur, name.rsplit(".", 1)[0] + ".mur")
                if runner is not None:
                    self.assertEqual(frames, runner)
                    # The canvas shows the last of them.
                    self.assertEqual(self.browser.evaluate(CANVAS_MISMATCHES), 0)
                    if name == "photo.png":
                        self.keep_screenshot("web-photo.png")
                # The desktop converter makes the same picture, wherever the two builds'
                # floating point agrees.
                desktop = self.converted_on_the_desktop(name, data, size if fitted else None)
                if desktop is not None:
                    self.assertIsInstance(desktop, bytes, desktop)
                    self.assertEqual(len(desktop), len(mur))
                    dw, dh, dpalette, dindices = raw_picture(desktop)
                    self.assertEqual((dw, dh), (w, h))
                    self.assertEqual(dpalette[0:3] + dpalette[765:768] + dpalette[600:603],
                                     palette[0:3] + palette[765:768] + palette[600:603])
                    same_indices = sum(a == b for a, b in zip(indices, dindices))
                    entries = [(palette[3 * k:3 * k + 3], dpalette[3 * k:3 * k + 3])
                               for k in range(256)]
                    same_entries = sum(a == b for a, b in entries)
                    # Where they part (the quantizer's sums in another order, a sort's ties),
                    # both are renditions of one picture: the colours shown stay close.
                    shown = sum(abs(palette[3 * a + c] - dpalette[3 * b + c])
                                for a, b in zip(indices, dindices) for c in range(3))
                    shown /= 3.0 * len(indices)
                    print("%s: %d x %d, indices equal %d of %d, palette entries equal %d of 256,"
                          " shown colours differ by %.3f a channel" % (
                              name, w, h, same_indices, len(indices), same_entries, shown),
                          file=sys.stderr)
                    self.assertLess(shown, 8.0)

    def photos_built(self):
        """Whether the page converts photos; the build says whether it should
        (MAZEWALK_PAGE_PHOTOS), so that a page that lost them fails rather than skips."""
        self.open()
        built = self.photos()
        expected = os.environ.get("MAZEWALK_PAGE_PHOTOS")
        if expected is not None:
            self.assertEqual(built, expected == "1", "photo conversion in the page")
        return built

    def test_damaged_photo_shows_the_readers_reason(self):
        if not self.photos_built():
            self.skipTest("the page was built without photo conversion")
        whole = png(64, 48, photo_pixel(64, 48))
        cut = whole[:len(whole) // 2]
        status = "document.getElementById('status').textContent"
        before = self.browser.evaluate("window.mazewalk.lastDigest")
        self.choose("broken.png", cut)
        self.browser.wait_for("%s.startsWith('broken.png: ')" % status)
        shown = self.browser.evaluate(status)
        self.assertRegex(shown, r"^broken\.png: cannot read \([^)]+\)$")
        # The desktop converter gives the same reason for the same file.
        desktop = self.converted_on_the_desktop("broken.png", cut, None)
        if desktop is not None:
            self.assertEqual(desktop, "mazewalk-picture: " + shown + "\n")
        # The walk goes on in the same instance, and nothing is offered.
        self.assertTrue(self.browser.evaluate("window.mazewalk.running"))
        k = int(before.split()[0])
        self.browser.wait_for("+window.mazewalk.lastDigest.split(' ')[0] > %d" % k)
        self.assertTrue(self.browser.evaluate("document.getElementById('saved').hidden"))
        self.assertEqual(self.browser.console_errors(), [])

    def test_licence_names_the_source_served_beside_the_page(self):
        if not self.photos_built():
            self.skipTest("the page was built without photo conversion")
        links = self.browser.evaluate(
            "[...document.querySelectorAll('#licence a')].map((a) => a.getAttribute('href'))")
        self.assertIn("https://www.gnu.org/licenses/gpl-3.0.html", links)
        self.assertIn("GPL, version 3 or later",
                      self.browser.evaluate("document.getElementById('licence').textContent"))
        served = {}
        for link in links:
            if link.startswith("source/"):
                with urllib.request.urlopen("http://127.0.0.1:%d/%s"
                                            % (self.server.port, link)) as r:
                    served[link[len("source/"):]] = r.read()
        self.assertIn("GNU GENERAL PUBLIC LICENSE", served.pop("COPYRIGHT.txt").decode())
        # The package's description and every archive it lists, with the sums it gives.
        dsc = [name for name in served if name.endswith(".dsc")]
        self.assertEqual(len(dsc), 1)
        text = served.pop(dsc[0]).decode()
        self.assertIn("Source: libimagequant", text)
        listed = text.split("Checksums-Sha256:")[1].split("\n")[1:]
        sums = {}
        for line in listed:
            if not line.startswith(" "):
                break
            digest, _, name = line.split()
            sums[name] = digest
        self.assertEqual(sorted(sums), sorted(served))
        for name, data in served.items():
            self.assertEqual(hashlib.sha256(data).hexdigest(), sums[name], name)


def each_in_a_process_of_its_own():
    """Runs every test of PageTest in a Python process of its own, one after another, so that
    nothing a test leaves running (a server's thread, a browser's last process) costs the next
    one its share of a small machine; the status is 1 if any failed."""
    names = unittest.TestLoader().getTestCaseNames(PageTest)
    failed = []
    for name in names:
        run = subprocess.run([sys.executable, os.path.abspath(__file__), PAGE_FOLDER, FRAME_LIST,
                              "PageTest." + name])
        if run.returncode != 0:
            failed.append(name)
    print("page_test: %d tests, %d failed%s" % (len(names), len(failed),
                                                 (": " + " ".join(failed)) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    PAGE_FOLDER, FRAME_LIST = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 3:
        sys.exit(each_in_a_process_of_its_own())
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
