#!/usr/bin/env python3
"""One profile, one tab: a second tab on the same profile says the game is open in another tab and runs
nothing while the first plays. Through Web Locks, and through the BroadcastChannel that a page without them
(plain http on a local network) falls back on. (The second tab taking over once the first closes is not
shown working yet, so it is not checked here.)

usage: tabs_test.py WEB_BUILD_FOLDER
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 390, 844


def play_one_match(page):
    page.tap_object("StartBattleBtn")
    page.wait("the match to start", 60, lambda: (page.state() or {}).get("isMatchActive"))
    return int(page.prefs().get("MatchCount", "0"))


# What each tab runs before the page's own scripts, for each way of holding the profile.
WAYS = (("Web Locks", ""),
        ("a BroadcastChannel", "Object.defineProperty(navigator, 'locks', { configurable: true, value: undefined });"))


def open_tab(browser, page, url, before):
    target = browser.open_page()
    page.resize(WIDTH, HEIGHT)
    browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 2})
    if before:
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})
    browser.send("Page.navigate", {"url": url})
    return target


def two_tabs(checks, folder, way, before):
    server = session.Server(folder)
    with session.Session(WIDTH, HEIGHT) as s:
        page, browser = s.page, s.browser
        try:
            browser.close_page(list(browser.sessions)[0])
            first = open_tab(browser, page, server.url, before)
            page.wait("the Battle button in the first tab", 90, lambda: page.ui().get("StartBattleBtn"))
            checks.expect(play_one_match(page) == 1, f"{way}: the first tab plays a match (MatchCount 1)")

            second = open_tab(browser, page, server.url, before)
            said = page.wait("the second tab to say why it waits", 60, lambda: browser.evaluate(
                "Module.grumboWaiting && getComputedStyle(document.getElementById('status')).display !== 'none' && "
                "document.getElementById('status').textContent"))
            checks.expect("another tab" in said, f"{way}: the second tab says the game is open in another tab")
            time.sleep(2)
            checks.expect(not browser.evaluate("!!Module.calledRun"), f"{way}: the second tab runs nothing meanwhile")
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(f"{way}: {e}", browser)
        finally:
            server.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = os.path.abspath(sys.argv[1])
    web_test.web_build(folder)
    checks = session.Checks()
    for way, before in WAYS:
        two_tabs(checks, folder, way, before)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
