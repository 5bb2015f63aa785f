"""Shared pieces of the web build's tests: finding the build and the tools, skipping with a reason."""
import os
import shutil
import subprocess
import sys

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP)


def web_build(folder):
    """The folder of grumbo.html, .js, .wasm and .data, or a skip when make web has not made it."""
    page = os.path.join(folder, "grumbo.html")
    for name in ("grumbo.html", "grumbo.js", "grumbo.wasm", "grumbo.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            skip(f"no web build in {folder} (run make web to build it)")
    return page


def node():
    path = shutil.which("node") or shutil.which("nodejs")
    if not path:
        skip("node is not installed (tools/install-web-deps.sh installs it with emscripten)")
    return path


def node_args():
    # Emscripten 3.1.6 loads the wasm through fetch when it exists, which node's fetch refuses for a file path.
    return ["--no-experimental-fetch"]


def run(args, timeout, cwd=None):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, cwd=cwd)
