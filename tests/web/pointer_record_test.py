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
import unittest

sys.dont_write_bytecode = True  # nothing written into the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

PAGE_FOLDER = None


class PointerAndRecording(unittest.TestCase):
    def setUp(self):
        self.server, self.browser = cdp.page_session(self, PAGE_FOLDER)
        self.width, self.height = cdp.open_page(self.browser, self.server)

    def mouse(self, kind, x, y, button="none", buttons=0):
        cdp.mouse(self.browser, self.width, kind, x, y, button, buttons)

    def settled(self, presentations):
        return cdp.presented(self.browser, presentations)

    def recording(self):
        """The recording as the page's button downloads it now, into a folder of its own."""
        folder = cdp.downloads(self, self.browser)
        self.browser.evaluate("document.getElementById('recording').click()")
        return cdp.downloaded(folder, "mazewalk-walk.script", what="recording").decode()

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
