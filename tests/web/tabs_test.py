#!/usr/bin/env python3
"""One profile, one tab: a second tab on the same profile says the game is open in another tab and runs
nothing while the first plays; once the first closes, the second starts from what the first saved, and the
matches of both are counted (MatchCount 2 after one match in each). Through Web Locks, and through the
BroadcastChannel that a page without them (plain http on a local network) falls back on.

usage: tabs_test.py WEB_BUILD_FOLDER
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 390, 844


def play_one_match(page):
    page.tap_object(page.battle_button())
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
            page.wait("the Battle button in the first tab", 90, page.battle_button)
            checks.expect(play_one_match(page) == 1, f"{way}: the first tab plays a match (MatchCount 1)")

            second = open_tab(browser, page, server.url, before)
            said = page.wait("the second tab to say why it waits", 60, lambda: browser.evaluate(
                "Module.grumboWaiting && getComputedStyle(document.getElementById('status')).display !== 'none' && "
                "document.getElementById('status').textContent"))
            language = browser.evaluate("document.documentElement.lang")
            with open(os.path.join(web_test.SOURCE_DIR, "assets", "texts", language + ".json"), encoding="utf-8") as f:
                waiting = json.load(f)["texts"]["page.otherTab"]
            checks.expect(said == waiting, f"{way}: the second tab says the game is open in another tab ({said!r})")
            time.sleep(2)
            checks.expect(not browser.evaluate("!!Module.calledRun"), f"{way}: the second tab runs nothing meanwhile")

            browser.close_page(first)
            browser.use(second)
            browser.send("Page.bringToFront")  # the tab left is the one shown, whose frames run
            page.wait("the second tab to start once the first closed", 90, page.battle_button)
            before_count = int(page.prefs().get("MatchCount", "0"))
            checks.expect(before_count == 1,
                          f"{way}: the second tab starts from the first one's profile (MatchCount {before_count})")
            after = play_one_match(page)
            checks.expect(after == 2, f"{way}: both tabs' matches are counted (MatchCount {after})")
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(f"{way}: {e}", browser)
        finally:
            server.stop()


def main():
    folder = web_test.build_from_arguments(__doc__)
    checks = session.Checks()
    for way, before in WAYS:
        two_tabs(checks, folder, way, before)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
