"""A small DevTools protocol client over Chromium's --remote-debugging-pipe (no websocket library needed)."""
import json
import os
import select
import subprocess
import time


class Browser:
    def __init__(self, chromium, user_data_dir, width, height, extra_args=(), autoplay=True):
        # Chromium reads commands from fd 3 and writes answers and events to fd 4, each ending in a NUL byte.
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        # Chromium refuses to run as root inside its sandbox; anyone else keeps it.
        sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
        # Without the autoplay switch sound waits for a user's gesture, as on a phone.
        policy = ["--autoplay-policy=no-user-gesture-required"] if autoplay else []
        args = [chromium, "--headless=new", *sandbox, "--remote-debugging-pipe", "--no-first-run",
                "--no-default-browser-check", "--disable-gpu-sandbox", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--mute-audio", *policy,
                f"--user-data-dir={user_data_dir}", f"--window-size={width},{height}", *extra_args, "about:blank"]

        def child_fds():
            # Copied high first: a pipe end may itself be fd 3 or 4.
            read, write = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(read, 3)
            os.dup2(write, 4)

        log = open(os.path.join(user_data_dir, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, close_fds=False, preexec_fn=child_fds, stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=log)
        log.close()
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_child)
        os.close(self._from_child)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from the browser")
            ready, _, _ = select.select([self._from_child], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                continue
            chunk = os.read(self._from_child, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def pump(self, seconds):
        """Collects events for a while."""
        deadline = time.monotonic() + seconds
        try:
            while True:
                self.events.append(self._read_message(deadline))
        except TimeoutError:
            pass

    def open_page(self):
        """A new tab, which later commands go to; returns its target id (for use and close_page)."""
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.sessions = {**getattr(self, "sessions", {}), target: self.session}
        self.send("Page.enable")
        self.send("Runtime.enable")
        return target

    def use(self, target):
        """Later commands go to this tab."""
        self.session = self.sessions[target]

    def close_page(self, target):
        self.send("Target.closeTarget", {"targetId": target}, session=False)
        del self.sessions[target]

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def console(self, session=None):
        """The page's console lines so far (of one tab when a session is named)."""
        lines = []
        for e in self.events:
            if session and e.get("sessionId") != session:
                continue
            if e.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                lines.append("exception: " + json.dumps(e["params"]["exceptionDetails"])[:2000])
        return lines
