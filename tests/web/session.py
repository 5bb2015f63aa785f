"""What the browser tests share: the web build served as `make web-serve` serves it (compressed copies and
all), a headless Chromium on a fresh profile, and a page of the game read through the build's hooks."""
import base64
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "web"))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402
import web_test  # noqa: E402

CANVAS_WIDTH = 1080.0  # the authored canvas is 1080 wide; a taller or wider screen grows the other side


class Server:
    """The build folder on 127.0.0.1 through the game's own server; stop() leaves the page with no network."""

    def __init__(self, folder, port=0):
        class Quiet(serve.Handler):
            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Quiet, directory=folder))
        self.httpd.quiet = True
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/grumbo.html"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class Page:
    def __init__(self, browser, width, height):
        self.b = browser
        self.width, self.height = width, height

    def call(self, function):
        """One of the build's read-only hooks, or None before the game runs."""
        return self.b.evaluate(f"typeof Module !== 'undefined' && Module.calledRun && typeof _{function} === "
                               f"'function' ? UTF8ToString(_{function}()) : null")

    def ui(self):
        text = self.call("grumbo_ui") or ""
        return {o["name"]: o for o in map(json.loads, filter(None, text.splitlines()))}

    def ui_lines(self):
        return [json.loads(line) for line in (self.call("grumbo_ui") or "").splitlines() if line]

    def battle_button(self):
        """The name of the Battle button a player can press: the Start pop-up's on a fresh profile, the merge
        board's once a match has been played; None while neither is shown."""
        shown = self.ui()
        for name in ("StartBattleBtn", "BattleBtn"):
            if shown.get(name, {}).get("button"):
                return name
        return None

    def state(self):
        text = self.call("grumbo_state")
        return json.loads(text) if text and text != "null" else None

    def prefs(self):
        text = self.call("grumbo_prefs") or ""
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def wait(self, what, seconds, check):
        deadline, last_error = time.monotonic() + seconds, ""
        while time.monotonic() < deadline:
            try:
                result = check()
            except RuntimeError as e:  # a page being loaded answers no question for a moment
                result, last_error = None, str(e)
            if result:
                return result
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what} {last_error}; the page said:\n"
                             + "\n".join(self.b.console(self.b.session)[-20:]))

    def resize(self, width, height, mobile=True):
        self.width, self.height = width, height
        self.b.send("Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})

    def canvas_size(self):
        """The canvas the game lays out, from its root's rectangle in the interface dump."""
        for line in self.ui_lines():
            if line.get("name") == "Canvas" and "rect" in line:
                return line["rect"][2], line["rect"][3]
        return None

    def to_page(self, canvas_x, canvas_y, canvas=None):
        """Canvas units to CSS pixels of the page (no safe-area insets)."""
        w, _ = canvas or self.canvas_size()
        return canvas_x * self.width / w, canvas_y * self.width / w

    def tap(self, canvas_x, canvas_y):
        x, y = self.to_page(canvas_x, canvas_y)
        point = {"x": x, "y": y, "id": 1}
        self.b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap_object(self, name):
        x, y, w, h = self.ui()[name]["rect"]
        self.tap(x + w / 2, y + h / 2)

    def screenshot(self):
        data = base64.b64decode(self.b.send("Page.captureScreenshot", {"format": "png"})["data"])
        return data, png.decode(data)


def chromium():
    path = shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        web_test.skip("chromium is not installed (tools/install-web-deps.sh installs it)")
    return path


class Session:
    """A fresh Chromium profile and one tab on the game, closed with the context."""

    def __init__(self, width, height, autoplay=True, user_data_dir=None):
        self.own_profile = user_data_dir is None
        self.profile = user_data_dir or tempfile.mkdtemp(prefix="grumbo-chromium-")
        self.browser = cdp.Browser(chromium(), self.profile, width, height, autoplay=autoplay)
        self.browser.open_page()
        self.page = Page(self.browser, width, height)
        self.page.resize(width, height)
        self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 2})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.browser.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Checks:
    """Prints each check and remembers the failures; the exit code and the summary line come from it."""

    def __init__(self):
        self.failures, self.passed = [], 0

    def expect(self, ok, what):
        print(("ok:   " if ok else "FAIL: ") + what, flush=True)
        if ok:
            self.passed += 1
        else:
            self.failures.append(what)
        return ok

    def fail(self, error, browser=None):
        self.failures.append(str(error))
        lines = browser.console()[-20:] if browser else []
        print(f"FAIL: {error}\n" + "\n".join(lines), flush=True)

    def finish(self):
        print(f"{self.passed} passed, {len(self.failures)} failed")
        return 1 if self.failures else 0
