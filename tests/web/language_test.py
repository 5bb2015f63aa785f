#!/usr/bin/env python3
"""The page speaks the browser's language: with the browser's languages English first, or Chinese first, or
one with no table, the page's title, its loading words and the game's own texts come from that language's
table (Chinese when none has one), and the page remembers the game's language for its next first words.

usage: language_test.py WEB_BUILD_FOLDER
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 390, 844
# The browser's languages, and the table the page and the game speak from.
CASES = ((["en-US", "en"], "en"), (["zh-CN", "zh"], "zh"), (["sw-KE"], "zh"))


def table(code):
    with open(os.path.join(web_test.SOURCE_DIR, "assets", "texts", code + ".json"), encoding="utf-8") as f:
        return json.load(f)["texts"]


def one_language(checks, url, tags, code):
    texts = table(code)
    with session.Session(WIDTH, HEIGHT) as s:
        page, browser = s.page, s.browser
        try:
            browser.send("Page.addScriptToEvaluateOnNewDocument", {"source":
                         "Object.defineProperty(navigator, 'languages', { get: function () { return "
                         + json.dumps(tags) + "; } });"})
            browser.send("Page.navigate", {"url": url})
            first = page.wait("the page's first words", 30, lambda: browser.evaluate(
                "document.readyState !== 'loading' && [document.title, document.documentElement.lang, "
                "document.getElementById('status').textContent]"))
            checks.expect(first[0] == texts["game.title"] and first[1] == code,
                          f"{tags}: the page is titled {first[0]!r} in {first[1]!r}")
            checks.expect(first[2].startswith(texts["page.loading"]) or first[2] == "",
                          f"{tags}: the page says {first[2]!r} while it loads")
            page.wait("the Battle button", 90, page.battle_button)
            labels = [line.get("text") for line in page.ui_lines()]
            checks.expect(texts["board.battle"] in labels,
                          f"{tags}: the game shows {texts['board.battle']!r} on its Battle button")
            remembered = browser.evaluate("localStorage.getItem('grumbo-language')")
            checks.expect(remembered == code, f"{tags}: the page remembers {remembered!r} for the next visit")
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(f"{tags}: {e}", browser)


def main():
    folder = web_test.build_from_arguments(__doc__)
    server = session.Server(folder)
    checks = session.Checks()
    try:
        for tags, code in CASES:
            one_language(checks, server.url, tags, code)
    finally:
        server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
