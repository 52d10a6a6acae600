# pointer_record_test.py -- the page's pointer past the canvas and its recording taken more
# than once, in headless Chromium, the recordings replayed by the headless runner.
#
#   python3 pointer_record_test.py PAGE_FOLDER [unittest options]
#
# MAZEWALK_RUNNER names the headless runner of the page's screen size; without it the replay
# test is skipped.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

PAGE_FOLDER = None


class PointerAndRecording(unittest.TestCase):
    def setUp(self):
        self.server = cdp.Server(PAGE_FOLDER)
        self.addCleanup(self.server.close)
        self.browser = cdp.Browser()
        self.addCleanup(self.browser.close)
        self.browser.call("Runtime.enable")
        self.browser.call("Page.enable")
        self.browser.call("Page.navigate", url="http://127.0.0.1:%d/index.html" % self.server.port)
        self.browser.wait_for("window.mazewalk && window.mazewalk.lastDigest !== null")
        self.width, self.height = self.browser.evaluate(
            "[document.getElementById('screen').width, document.getElementById('screen').height]")

    def mouse(self, kind, x, y, button="none", buttons=0):
        """A mouse event at virtual-screen pixel (x, y), which may lie outside the canvas."""
        r = self.browser.evaluate("(() => { const r = document.getElementById('screen')"
                                  ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = r[2] / self.width
        self.browser.call("Input.dispatchMouseEvent", type=kind, x=r[0] + (x + 0.5) * scale,
                          y=r[1] + (y + 0.5) * scale, button=button, buttons=buttons,
                          clickCount=1 if kind != "mouseMoved" else 0)

    def settled(self, presentations):
        """The frame count once `presentations` more frames have been presented."""
        k = int(self.browser.evaluate("window.mazewalk.lastDigest").split()[0])
        self.browser.wait_for("+window.mazewalk.lastDigest.split(' ')[0] >= %d"
                              % (k + presentations))
        return k + presentations

    def recording(self):
        """The recording as the page's button downloads it now, into a folder of its own."""
        folder = tempfile.mkdtemp(prefix="mazewalk-recording-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
        self.browser.evaluate("document.getElementById('recording').click()")
        path = os.path.join(folder, "mazewalk-walk.script")
        deadline = time.time() + cdp.LOADED_SECONDS
        while time.time() < deadline:
            if os.path.exists(path) and not any(f.endswith(".crdownload")
                                                for f in os.listdir(folder)):
                with open(path) as f:
                    return f.read()
            time.sleep(0.1)
        raise AssertionError("no recording in %s" % os.listdir(folder))

    def test_a_drag_below_the_canvas_stays_on_the_last_row(self):
        cx, cy = self.width // 2, self.height // 2
        self.mouse("mouseMoved", cx, cy)
        self.mouse("mousePressed", cx, cy, "left", 1)
        self.mouse("mouseReleased", cx, cy, "left", 0)
        self.settled(2)
        # The left button held (the map) and dragged out of the canvas's bottom edge.
        self.mouse("mousePressed", cx, cy, "left", 1)
        for y in (cy + 40, self.height - 1, self.height + 5, self.height + 30):
            self.mouse("mouseMoved", cx + 7, y, "left", 1)
            self.settled(1)
        self.mouse("mouseReleased", cx + 7, self.height + 30, "left", 0)
        self.settled(2)
        script = self.recording()
        rows = [int(m.group(2)) for m in re.finditer(r"^(move|ldown|lup) \d+ (\d+)", script, re.M)]
        self.assertTrue(rows, script)
        self.assertEqual(max(rows), self.height - 1, script)
        self.assertIn("move %d %d" % (cx + 7, self.height - 1), script)
        self.assertIn("lup\n", script.split("move %d %d" % (cx + 7, self.height - 1))[-1])

    def test_a_recording_taken_twice_replays_to_the_walks_last_frame(self):
        runner = os.environ.get("MAZEWALK_RUNNER")
        if not runner or not os.access(runner, os.X_OK):
            self.skipTest("no headless runner to replay with (MAZEWALK_RUNNER)")
        cx, cy = self.width // 2, self.height // 2
        self.mouse("mouseMoved", cx, cy)
        self.mouse("mousePressed", cx, cy, "left", 1)
        self.mouse("mouseReleased", cx, cy, "left", 0)
        self.mouse("mouseMoved", self.width - 30, cy)
        self.settled(10)
        first = self.recording()  # mid-walk
        self.mouse("mouseMoved", cx, cy - 50)
        self.settled(15)
        self.mouse("mousePressed", cx, cy, "left", 1)
        self.settled(3)
        self.mouse("mouseReleased", cx, cy, "left", 0)
        self.mouse("mouseMoved", 20, cy)
        shown = self.settled(10)
        second = self.recording()
        self.assertTrue(second.startswith(first.rsplit("frame", 1)[0]), "the first recording "
                        "is not where the second begins")
        frames = self.browser.evaluate("window.mazewalk.frames")
        folder = tempfile.mkdtemp(prefix="mazewalk-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name, text in (("first.script", first), ("second.script", second)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
            digests = os.path.join(folder, name + ".txt")
            run = subprocess.run([runner, "--script", name, "--digests", digests], cwd=folder,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr.decode())
            with open(digests) as f:
                replayed = [line.strip() for line in f if line.strip()]
            self.assertEqual(replayed, frames[:len(replayed)], name)
            if name == "second.script":
                self.assertGreaterEqual(len(replayed), shown, "the replay stops short")


if __name__ == "__main__":
    PAGE_FOLDER = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:])
