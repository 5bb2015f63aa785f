#!/usr/bin/env python3
"""The web build played in headless Chromium through its DevTools protocol: the Start pop-up appears, a tap
on the Battle button starts the countdown, a mouse drag moves the character, the arena's ground shows in a
screenshot, a save held up by a slow IndexedDB stops no frame, and a reload right after the match began keeps
the profile's MatchCount. Prints the time to the first interactive frame and the frame times of the match.

usage: browser_test.py WEB_BUILD_FOLDER ASSETS_FOLDER
"""
import base64
import json
import math
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 540, 960  # a portrait page of the canvas's shape: canvas units are twice its pixels
CANVAS = (1080.0, 1920.0)


def to_page(canvas_x, canvas_y):
    return canvas_x * WIDTH / CANVAS[0], canvas_y * HEIGHT / CANVAS[1]


def shade_of(pixel, colour):
    """The pixel is the colour lit brighter or darker (the same test as the desktop window tests)."""
    dot = sum(p * c for p, c in zip(pixel, colour))
    k = dot / max(sum(c * c for c in colour), 1e-4)
    return 0.45 < k < 1.35 and sum((p - k * c) ** 2 for p, c in zip(pixel, colour)) ** 0.5 < 0.07


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder, assets = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    web_test.web_build(folder)
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        web_test.skip("chromium is not installed (tools/install-web-deps.sh installs it)")
    with open(os.path.join(assets, "environments", "01_meadow.json")) as f:
        ground = hex_colour(json.load(f)["ground"])

    server = session.Server(folder)
    url = server.url
    profile = tempfile.mkdtemp(prefix="grumbo-chromium-")
    browser = cdp.Browser(chromium, profile, WIDTH, HEIGHT)
    failures = []

    def expect(ok, what):
        print(("ok:   " if ok else "FAIL: ") + what, flush=True)
        if not ok:
            failures.append(what)

    try:
        browser.open_page()
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 2})
        page = session.Page(browser, WIDTH, HEIGHT)
        browser.send("Page.navigate", {"url": url})

        start = page.wait("the Start pop-up", 90, lambda: page.ui().get("StartBattleBtn"))
        first_interactive_ms = browser.evaluate("performance.now()")
        expect(True, f"the Start pop-up shows its Battle button ({first_interactive_ms:.0f} ms after navigation)")

        x, y, w, h = start["rect"]
        tap = to_page(x + w / 2, y + h / 2)
        point = {"x": tap[0], "y": tap[1], "id": 1}
        browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        counted = set()

        def countdown_over():
            ui = page.ui()
            text = ui.get("ConnectingTxt", {}).get("text")
            if text:
                counted.add(text.strip())
            state = page.state()
            return state if state and state.get("isMatchActive") else None

        before = page.wait("the match to start after the countdown", 30, countdown_over)
        expect(any(t.isdigit() for t in counted) or "GO" in counted,
               f"a tap on Battle starts the countdown (seen: {sorted(counted)})")

        # The keyboard steers as the stick does: the up arrow held for a second runs the character forward.
        key = {"key": "ArrowUp", "code": "ArrowUp", "windowsVirtualKeyCode": 38, "nativeVirtualKeyCode": 38}
        browser.send("Input.dispatchKeyEvent", dict(key, type="rawKeyDown"))
        time.sleep(1.0)
        browser.send("Input.dispatchKeyEvent", dict(key, type="keyUp"))
        time.sleep(0.2)
        ran = page.state()
        forward = ran["playerPos"][2] - before["playerPos"][2]
        aside = ran["playerPos"][0] - before["playerPos"][0]
        expect(forward > 2.0 and abs(aside) < 0.3 * forward,
               f"the up arrow runs the character forward (by {forward:.2f}, {aside:.2f} aside)")
        before = ran

        # The mouse: press, drag right, hold; the stick steers the character to +x.
        cx, cy = WIDTH / 2, HEIGHT * 0.78
        browser.send("Input.dispatchMouseEvent",
                     {"type": "mousePressed", "x": cx, "y": cy, "button": "left", "buttons": 1, "clickCount": 1})
        for step in range(1, 9):
            browser.send("Input.dispatchMouseEvent",
                         {"type": "mouseMoved", "x": cx + step * 10, "y": cy, "button": "left", "buttons": 1})
            time.sleep(0.02)
        time.sleep(1.5)
        after = page.state()
        # The press takes its own position (not the Battle button's, where the last tap was): the stick's
        # base lies under it and the drag steers straight right, not down-right.
        moved = after["playerPos"][0] - before["playerPos"][0]
        across = after["playerPos"][2] - before["playerPos"][2]
        expect(moved > 2.0 and abs(across) < 0.3 * moved,
               f"a mouse drag to the right moves the character to +x (by {moved:.2f}, {across:.2f} across)")

        shot = base64.b64decode(browser.send("Page.captureScreenshot", {"format": "png"})["data"])
        sw, sh, rows = png.decode(shot)
        hits, samples = 0, 24
        for i in range(samples):
            a = 2 * math.pi * i / samples
            u, v = 0.5 + math.cos(a) * 0.2, 0.515 + math.sin(a) * 0.2 * 9 / 16
            if shade_of(rows[min(sh - 1, int(v * sh))][min(sw - 1, int(u * sw))], ground):
                hits += 1
        expect(hits >= samples // 2, f"the screenshot shows the arena's ground colour ({hits}/{samples} samples)")

        # The frame times of the match, from the page's animation frames (the mouse still held down).
        stamps = browser.send("Runtime.evaluate", {
            "expression": "new Promise(done => { const t = []; const f = s => { t.push(s); "
                          "t.length < 181 ? requestAnimationFrame(f) : done(t); }; requestAnimationFrame(f); })",
            "awaitPromise": True, "returnByValue": True}, timeout=60)["result"]["value"]
        gaps = sorted(b - a for a, b in zip(stamps, stamps[1:]))
        browser.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": cx + 80, "y": cy, "button": "left"})

        count = page.prefs().get("MatchCount")
        expect(count is not None and int(count) >= 1, f"the match is counted in the profile (MatchCount={count})")

        # A save holds up no frame: with IndexedDB answering 400 ms late, the game's frames go on while a save
        # is under way, and the save still ends.
        frames, saved = browser.send("Runtime.evaluate", {
            "expression": "new Promise(done => { const open = IDBFS.getDB, before = Module.browserStorage.saved; "
                          "IDBFS.getDB = (name, then) => setTimeout(() => open(name, then), 400); "
                          "const first = Browser.mainLoop.currentFrameNumber; _browser_storage_save(1); "
                          "setTimeout(() => { const frames = Browser.mainLoop.currentFrameNumber - first; "
                          "IDBFS.getDB = open; const start = performance.now(); const wait = () => "
                          "Module.browserStorage.saved > before ? done([frames, true]) : "
                          "performance.now() > start + 10000 ? done([frames, false]) : setTimeout(wait, 20); "
                          "wait(); }, 300); })",
            "awaitPromise": True, "returnByValue": True}, timeout=30)["result"]["value"]
        expect(frames >= 3 and saved, f"a slow save holds up no frame ({frames} frames in its first 300 ms, "
                                      f"{'saved' if saved else 'never saved'})")
        browser.send("Page.reload", {"ignoreCache": False})
        page.wait("the game after the reload", 90,
                  lambda: page.state() is not None and "MatchCount" in page.prefs())
        kept = page.prefs().get("MatchCount")
        expect(kept == count, f"a reload keeps the profile's MatchCount ({count} before, {kept} after)")

        print(f"figures: first interactive frame {first_interactive_ms:.0f} ms after navigation; match frame "
              f"median {statistics.median(gaps):.1f} ms, 95th percentile {gaps[int(len(gaps) * 0.95)]:.1f} ms "
              f"(headless Chromium, SwiftShader, {WIDTH}x{HEIGHT})", flush=True)
    except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
        failures.append(str(e))
        print(f"FAIL: {e}\n" + "\n".join(browser.console()[-20:]), flush=True)
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
