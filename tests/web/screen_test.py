#!/usr/bin/env python3
"""The page fills phone and window screens of every shape: at each size the screenshot has no bar of the page's
background colour, the game's canvas takes the screen's shape (1080 wide or 1920 tall, grown along the other
side), and every button of the interface lies inside the screen's safe area. With a notch and a home bar
emulated, the buttons keep clear of both. Screenshots go to SAVE_FOLDER when one is named.

usage: screen_test.py WEB_BUILD_FOLDER [SAVE_FOLDER]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

SIZES = ((360, 800), (390, 844), (412, 915), (768, 1024), (1280, 720))
# A page colour the game never draws, so that any of it in a screenshot is a bar; and the black that a canvas
# not drawn to the edge leaves.
BARS = ((1.0, 0.0, 1.0), (0.0, 0.0, 0.0))
NOTCH = {"top": 47, "bottom": 34}  # a phone's status bar with its notch, and its home bar


def expected_canvas(width, height):
    aspect = width / height
    return max(1080.0, round(1920.0 * aspect)), max(1920.0, round(1080.0 / aspect))


def is_bar(pixel):
    return any(sum(abs(a - b) for a, b in zip(pixel, bar)) < 0.03 for bar in BARS)


def bar_pixels(rows, width, height):
    """Pixels of a bar's colour along the four edges (three pixels deep)."""
    near = 0
    for y in list(range(3)) + list(range(height - 3, height)):
        near += sum(1 for p in rows[y] if is_bar(p))
    for y in range(height):
        near += sum(1 for x in (0, 1, 2, width - 3, width - 2, width - 1) if is_bar(rows[y][x]))
    return near


def buttons_outside(lines, canvas):
    """Buttons whose rectangle leaves the canvas, which is the safe area (one canvas unit of slack)."""
    w, h = canvas
    out = []
    for o in lines:
        if o.get("button") and "rect" in o:
            x, y, rw, rh = o["rect"]
            if x < -1 or y < -1 or x + rw > w + 1 or y + rh > h + 1:
                out.append(f"{o['name']} {[round(v) for v in o['rect']]}")
    return out


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    folder = os.path.abspath(sys.argv[1])
    save = sys.argv[2] if len(sys.argv) == 3 else None
    web_test.web_build(folder)
    checks = session.Checks()
    server = session.Server(folder)
    width, height = SIZES[0]
    with session.Session(width, height) as s:
        page, browser = s.page, s.browser
        try:
            browser.send("Page.navigate", {"url": server.url})
            page.wait("the Start pop-up", 90, lambda: page.ui().get("StartBattleBtn"))
            browser.evaluate("document.documentElement.style.background = document.body.style.background = "
                             "'rgb(255, 0, 255)'")
            for width, height, notch in [(w, h, False) for w, h in SIZES] + [(390, 844, True)]:
                page.resize(width, height, mobile=width < height)
                if notch:
                    browser.send("Emulation.setSafeAreaInsetsOverride", {"insets": NOTCH})
                safe_h = height - (NOTCH["top"] + NOTCH["bottom"] if notch else 0)
                want = expected_canvas(width, safe_h)
                name = f"{width}x{height}" + (" with a notch" if notch else "")

                def laid_out():
                    size = page.canvas_size()
                    return size if size and abs(size[0] - want[0]) <= 1 and abs(size[1] - want[1]) <= 1 else None

                try:
                    canvas = page.wait(f"the canvas at {name}", 20, laid_out)
                except AssertionError:
                    canvas = page.canvas_size()
                checks.expect(laid_out() is not None,
                              f"{name}: the canvas grows to the safe area's shape ({canvas}, wanted {want})")
                time.sleep(0.5)  # a few frames drawn at the new size
                data, (sw, sh, rows) = page.screenshot()
                if save:
                    os.makedirs(save, exist_ok=True)
                    with open(os.path.join(save, f"{width}x{height}{'-notch' if notch else ''}.png"), "wb") as f:
                        f.write(data)
                checks.expect((sw, sh) == (width, height), f"{name}: the screenshot is {sw}x{sh}")
                bars = bar_pixels(rows, sw, sh)
                checks.expect(bars == 0, f"{name}: no bar of the page's colour at the edges ({bars} pixels)")
                lines = page.ui_lines()
                outside = buttons_outside(lines, canvas)
                count = sum(1 for o in lines if o.get("button"))
                checks.expect(count > 0 and not outside,
                              f"{name}: all {count} buttons lie inside the safe area {outside or ''}")
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(e, browser)
        finally:
            server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
