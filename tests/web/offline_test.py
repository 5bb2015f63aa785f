#!/usr/bin/env python3
"""The page installs and plays offline: Chromium finds nothing against installing it, the first visit costs at
most 2.5 MB transferred (compressed files, the wasm compiled as it streams), the second comes from the offline
worker; with the server stopped a reload plays a match and keeps the profile; a new build served is taken on
the launch after the one that fetched it. Prints the bytes and the times to a pressable Battle button.

usage: offline_test.py WEB_BUILD_FOLDER
"""
import gzip
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import web_test  # noqa: E402

WIDTH, HEIGHT = 390, 844
FIRST_VISIT_BUDGET = 2.5e6
MARK = '<meta name="grumbo-newer-build">'


def visit(page, browser, url, what):
    """Navigates and waits for a pressable Battle button: the milliseconds it took and the bytes that came
    over the network (answers from the offline worker cost nothing)."""
    browser.events.clear()
    browser.send("Page.navigate", {"url": url})
    page.wait(f"the Battle button ({what})", 120, page.battle_button)
    ms = browser.evaluate("performance.now()")
    browser.pump(0.5)
    sizes, from_worker = {}, set()
    for e in browser.events:
        if e.get("method") == "Network.responseReceived" and e["params"]["response"].get("fromServiceWorker"):
            from_worker.add(e["params"]["requestId"])
        elif e.get("method") == "Network.loadingFinished":
            sizes[e["params"]["requestId"]] = e["params"]["encodedDataLength"]
    network = sum(size for request, size in sizes.items() if request not in from_worker)
    return ms, network


def promise(browser, expression):
    answer = browser.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                               "returnByValue": True})
    return answer["result"].get("value")


def start_match(page):
    page.tap_object(page.battle_button())
    state = page.wait("the match to start", 60, lambda: (page.state() or {}).get("isMatchActive"))
    return state


def main():
    built = web_test.build_from_arguments(__doc__)
    for name in ("sw.js", "manifest.webmanifest", "grumbo.wasm.gz"):
        if not os.path.isfile(os.path.join(built, name)):
            web_test.skip(f"no {name} in {built} (run make web to renew the build)")
    checks = session.Checks()
    # A copy, so that the test can serve a newer build without touching the real one.
    folder = tempfile.mkdtemp(prefix="grumbo-page-")
    shutil.copytree(built, folder, dirs_exist_ok=True,
                    ignore=shutil.ignore_patterns("CMakeFiles", "src", "page", "*.ninja", ".ninja*", "*.json",
                                                  "CMakeCache.txt", "*.cmake"))
    server = session.Server(folder)
    port = server.port
    with session.Session(WIDTH, HEIGHT) as s:
        page, browser = s.page, s.browser
        try:
            browser.send("Network.enable")
            first_ms, first_bytes = visit(page, browser, server.url, "first visit")
            checks.expect(first_bytes <= FIRST_VISIT_BUDGET,
                          f"the first visit transfers {first_bytes / 1e6:.2f} MB (at most 2.5 MB)")
            streamed = not any("streaming compile failed" in line for line in browser.console())
            checks.expect(streamed, "the wasm is compiled as it streams")
            errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
            checks.expect(not errors, f"Chromium finds nothing against installing the page {errors or ''}")
            manifest = browser.send("Page.getAppManifest")
            checks.expect(not manifest.get("errors"), f"the manifest parses {manifest.get('errors') or ''}")
            page.wait("the offline worker to take the page", 60,
                      lambda: browser.evaluate("!!navigator.serviceWorker.controller"))

            second_ms, second_bytes = visit(page, browser, server.url, "second visit")
            checks.expect(second_bytes < 50e3,
                          f"the second visit comes from the offline copy ({second_bytes / 1e3:.1f} kB transferred)")

            start_match(page)
            count = page.prefs().get("MatchCount")
            checks.expect(count is not None and int(count) >= 1, f"the match is in the profile (MatchCount={count})")
            server.stop()
            visit(page, browser, server.url, "offline")
            kept = page.prefs().get("MatchCount")
            checks.expect(kept == count, f"offline, a reload keeps the profile (MatchCount {count}, then {kept})")
            checks.expect(bool(start_match(page)), "offline, a tap on Battle starts a match")

            # A newer build on the server: the launch that fetches it still plays the old one, the next runs it.
            with open(os.path.join(folder, "grumbo.html"), "rb") as f:
                html = f.read().replace(b"<title>", MARK.encode() + b"<title>", 1)
            with open(os.path.join(folder, "grumbo.html"), "wb") as f:
                f.write(html)
            for suffix in (".br", ".gz"):
                if os.path.exists(os.path.join(folder, "grumbo.html" + suffix)):
                    os.remove(os.path.join(folder, "grumbo.html" + suffix))
            with open(os.path.join(folder, "grumbo.html.gz"), "wb") as f:
                f.write(gzip.compress(html))
            with open(os.path.join(folder, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(worker.replace("var VERSION = '", "var VERSION = 'newer-"))
            server = session.Server(folder, port)
            newer = "!!document.querySelector('meta[name=grumbo-newer-build]')"
            visit(page, browser, server.url, "the launch that finds the newer build")
            checks.expect(not browser.evaluate(newer), "the launch that finds a newer build plays on with its own")
            page.wait("the newer worker to be installed", 60, lambda: promise(
                browser, "navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))"))
            browser.close_page(list(browser.sessions)[0])
            browser.open_page()
            page.resize(WIDTH, HEIGHT)
            browser.send("Network.enable")
            visit(page, browser, server.url, "the next launch")
            checks.expect(browser.evaluate(newer), "the next launch runs the newer build")
            print(f"figures: first visit {first_bytes / 1e6:.2f} MB transferred, Battle pressable after "
                  f"{first_ms:.0f} ms; second visit {second_bytes / 1e3:.1f} kB, {second_ms:.0f} ms "
                  f"(headless Chromium, SwiftShader, {WIDTH}x{HEIGHT}, 127.0.0.1)", flush=True)
        except Exception as e:  # noqa: BLE001 - every failure is reported with the page's last words
            checks.fail(e, browser)
        finally:
            server.stop()
            shutil.rmtree(folder, ignore_errors=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
