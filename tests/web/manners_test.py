#!/usr/bin/env python3
"""A phone's manners, in a Chromium that plays sound only after a gesture as phones do: the game's audio waits
for the first touch and runs after it; a tap on Battle vibrates through navigator.vibrate; the screen is kept
awake (a wake lock) once the match runs; leaving the page for a second keeps the match, leaving it for more
than the kick-out's 5 seconds ends it, as on the desktop.

usage: manners_test.py WEB_BUILD_FOLDER
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 390, 844

# Records what the page asks of the phone; the real calls still run where the browser has them.
RECORDER = """
window.grumboAsked = { vibrate: [], wakeLock: 0 };
(function () {
  var vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
  navigator.vibrate = function (pattern) { window.grumboAsked.vibrate.push(pattern); return vibrate ? vibrate(pattern) : true; };
  var fake = { release: function () { return Promise.resolve(); }, addEventListener: function () {} };
  var wake = navigator.wakeLock;
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request: function (kind) {
    window.grumboAsked.wakeLock++;
    return wake ? wake.request(kind).catch(function () { return fake; }) : Promise.resolve(fake);
  } } });
})();
"""


def set_visible(browser, visible):
    """As when the person switches to another app and back: the page's visibility changes."""
    state = "visible" if visible else "hidden"
    browser.evaluate(f"Object.defineProperty(document, 'visibilityState', {{ configurable: true, get: () => '{state}' }});"
                     f"Object.defineProperty(document, 'hidden', {{ configurable: true, get: () => {str(not visible).lower()} }});"
                     "document.dispatchEvent(new Event('visibilitychange'))")


def main():
    folder = web_test.build_from_arguments(__doc__)
    checks = session.Checks()
    server = session.Server(folder)
    with session.Session(WIDTH, HEIGHT, autoplay=False) as s:
        page, browser = s.page, s.browser
        try:
            browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER})
            browser.send("Page.navigate", {"url": server.url})
            page.wait("the Battle button", 90, lambda: page.ui().get("StartBattleBtn"))
            audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
            before = browser.evaluate(audio)
            checks.expect(before == "suspended", f"no sound before the first touch (audio {before})")

            page.tap_object("StartBattleBtn")
            after = page.wait("the sound to start", 10, lambda: browser.evaluate(audio) == "running" and "running")
            checks.expect(after == "running", "the first touch starts the sound")
            page.wait("the match to start", 60, lambda: (page.state() or {}).get("isMatchActive"))
            asked = browser.evaluate("window.grumboAsked")
            checks.expect(len(asked["vibrate"]) >= 1, f"the tap vibrates the phone (navigator.vibrate {asked['vibrate']})")
            woke = page.wait("a wake lock", 10, lambda: browser.evaluate("window.grumboAsked.wakeLock"))
            checks.expect(woke >= 1, "the screen is kept awake during the match")

            set_visible(browser, False)
            time.sleep(1)
            set_visible(browser, True)
            time.sleep(1)
            checks.expect((page.state() or {}).get("isMatchActive"), "a second away keeps the match")
            set_visible(browser, False)
            time.sleep(6.5)
            set_visible(browser, True)
            ended = page.wait("the kick-out", 20, lambda: not (page.state() or {"isMatchActive": True})["isMatchActive"])
            checks.expect(ended, "more than 5 seconds away ends the match")
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(e, browser)
        finally:
            server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
