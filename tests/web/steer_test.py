# steer_test.py -- the page steered without a mouse, in headless Chromium: a walk by the
# keyboard alone and one by a gamepad alone (a stand-in navigator.getGamepads), each recorded
# and replayed by the headless runner to the page's frames.
#
#   python3 steer_test.py PAGE_FOLDER FRAME_LIST [unittest options]
#
# MAZEWALK_RUNNER names the headless runner of the page's screen size, MAZEWALK_DEFAULT_PICTURE
# the picture packed with the page; without the runner the replays are skipped.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402

# A gamepad of the standard layout whose state the test sets in window.pad: connected, the
# axes (left stick x, y first) and the buttons held by number (0 south, 8 back, 9 start).
STAND_IN_GAMEPAD = """(() => {
    window.pad = { connected: false, axes: [0, 0, 0, 0], held: {} };
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => {
        const p = window.pad;
        if (!p.connected) return [null, null, null, null];
        const buttons = [];
        for (let i = 0; i < 17; i++)
            buttons.push({ pressed: !!p.held[i], touched: !!p.held[i], value: p.held[i] ? 1 : 0 });
        return [{ id: 'stand-in', index: 0, connected: true, mapping: 'standard',
                  axes: p.axes.slice(), buttons: buttons, timestamp: performance.now() },
                null, null, null];
    } });
})()"""


class SteerTest(unittest.TestCase):
    setUp = page_test.PageTest.setUp
    open = page_test.PageTest.open
    digest = page_test.PageTest.digest
    settled = page_test.PageTest.settled
    downloads = page_test.PageTest.downloads
    downloaded = page_test.PageTest.downloaded
    click_button = page_test.PageTest.click_button
    tool = page_test.PageTest.tool

    def key(self, kind, code, key, vk):
        self.browser.call("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                          windowsVirtualKeyCode=vk)

    def press(self, code, key, vk):
        self.key("rawKeyDown", code, key, vk)

    def release(self, code, key, vk):
        self.key("keyUp", code, key, vk)

    def title(self):
        with open(page_test.FRAME_LIST) as f:
            title = [line.strip() for line in f if line.strip()][1].split()[1]
        self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] === '%s'" % title)
        return title

    def replayed(self, folder):
        """The recording of the walk that ended, replayed by the runner beside the default
        picture: its frame digests against the page's, and the recording's lines."""
        runner = self.tool("MAZEWALK_RUNNER")
        frames = self.browser.evaluate("window.mazewalk.frames")
        self.click_button("recording")
        script = self.downloaded(folder, "mazewalk-walk.script").decode()
        if not runner:
            self.skipTest("no headless runner to replay with")
        beside = tempfile.mkdtemp(prefix="mazewalk-steer-")
        self.addCleanup(shutil.rmtree, beside, True)
        shutil.copy(os.environ["MAZEWALK_DEFAULT_PICTURE"], beside)
        run = subprocess.run([runner, "--script", os.path.join(folder, "mazewalk-walk.script"),
                              "--digests", "runner.txt"], cwd=beside,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        with open(os.path.join(beside, "runner.txt")) as f:
            self.assertEqual(frames, [line.strip() for line in f if line.strip()])
        lines = [line for line in script.splitlines() if line and not line.startswith("#")]
        return frames, lines

    def moves(self, lines):
        return [tuple(int(v) for v in line.split()[1:3]) for line in lines
                if line.startswith("move")]

    def test_a_walk_by_the_keyboard_alone(self):
        folder = self.downloads()
        self.open()
        title = self.title()
        w, h = self.width, self.height
        sx, sy = w // 320, h // 200
        self.press("Enter", "Enter", 13)
        self.release("Enter", "Enter", 13)
        self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] !== '%s'" % title)
        start = self.settled(3)
        self.press("ArrowUp", "ArrowUp", 38)
        self.settled(20)
        self.press("KeyD", "d", 68)  # a turn while walking
        self.settled(10)
        self.release("KeyD", "d", 68)
        self.release("ArrowUp", "ArrowUp", 38)
        walked = self.settled(3)
        self.assertEqual(self.settled(3), walked, "every key let go: the walk stands still")
        self.assertNotEqual(walked, start)
        self.press("Space", " ", 32)
        mapped = self.settled(3)
        self.assertNotEqual(mapped, walked)
        self.press("Digit3", "3", 51)
        self.release("Digit3", "3", 51)
        self.settled(3)
        self.release("Space", " ", 32)
        self.assertEqual(self.settled(3), walked, "Space let go: the view again")
        self.press("ShiftLeft", "Shift", 16)
        self.press("ArrowLeft", "ArrowLeft", 37)
        self.settled(8)
        self.release("ArrowLeft", "ArrowLeft", 37)
        self.release("ShiftLeft", "Shift", 16)
        self.settled(3)
        self.press("Escape", "Escape", 27)
        self.browser.wait_for("window.mazewalk.ended")

        frames, lines = self.replayed(folder)
        self.assertGreater(len(set(frames)), 30)
        # The pointer went only where the keys put it, and no steering key reached the walk:
        # the only keys are the digit's.
        cx, cy = w // 2, h // 2
        self.assertEqual(self.moves(lines), [(cx, cy - 50 * sy), (cx + 64 * sx, cy - 50 * sy),
                                             (cx, cy - 50 * sy), (cx, cy),
                                             (cx - 128 * sx, cy), (cx, cy)])
        self.assertEqual([line for line in lines if line.startswith("key")],
                         ["keydown 51", "keyup 51"])
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_walk_by_a_gamepad_alone(self):
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=STAND_IN_GAMEPAD)
        folder = self.downloads()
        self.open()
        title = self.title()
        w, h = self.width, self.height
        sx, sy = w // 320, h // 200
        pad = lambda state: self.browser.evaluate("Object.assign(window.pad, %s), 1" % state)
        pad("{ connected: true }")
        self.settled(3)
        pad("{ held: { 9: true } }")  # start
        self.browser.wait_for("window.mazewalk.lastDigest.split(' ')[1] !== '%s'" % title)
        pad("{ held: {} }")
        start = self.settled(3)
        self.assertEqual(self.settled(3), start, "a stick at rest: the walk stands still")
        pad("{ axes: [0.1, -1, 0, 0] }")  # full speed ahead, no turn within the dead zone
        self.settled(15)
        pad("{ axes: [0.6, -0.5, 0, 0] }")
        self.settled(10)
        pad("{ axes: [0, 0, 0, 0], held: { 0: true } }")  # south holds the map
        mapped = self.settled(3)
        self.assertEqual(self.settled(3), mapped)
        pad("{ held: {} }")
        walked = self.settled(3)
        self.assertNotEqual(walked, start)
        pad("{ axes: [-1, 0, 0, 0] }")
        self.settled(5)
        pad("{ connected: false }")  # unplugged while turning: the pointer back to the middle
        turned = self.settled(3)
        self.assertEqual(self.settled(3), turned)
        pad("{ connected: true, axes: [0, 0, 0, 0], held: { 8: true } }")  # back ends the walk
        self.browser.wait_for("window.mazewalk.ended")

        frames, lines = self.replayed(folder)
        self.assertGreater(len(set(frames)), 20)
        cx, cy = w // 2, h // 2

        def offset(v, full):  # the dead zone and the proportion, as the steering takes them
            a = min(32767, abs(round(v * 32767)))
            o = 0 if a <= 4915 else (a - 4915) * full // (32767 - 4915)
            return -o if v < 0 else o
        self.assertEqual(self.moves(lines),
                         [(cx, cy - 99 * sy),
                          (cx + offset(0.6, 128 * sx), cy + offset(-0.5, 99 * sy)),
                          (cx, cy), (cx - 128 * sx, cy), (cx, cy)])
        self.assertFalse([line for line in lines if line.startswith("key")])
        self.assertIn("close", lines)
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == "__main__":
    page_test.PAGE_FOLDER, page_test.FRAME_LIST = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
