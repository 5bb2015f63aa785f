"""Shared pieces of the web build's tests: finding the build and the tools, skipping with a reason."""
import os
import shutil
import subprocess
import sys

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP)


SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def newest_source():
    newest = 0.0
    for top in ("src", "assets"):
        for root, _, files in os.walk(os.path.join(SOURCE_DIR, top)):
            for name in files:
                newest = max(newest, os.path.getmtime(os.path.join(root, name)))
    return newest


def web_build(folder):
    """The folder of grumbo.html, .js, .wasm and .data, or a skip when make web has not made it from the
    sources as they are (a stale page would test another game)."""
    for name in ("grumbo.html", "grumbo.js", "grumbo.wasm", "grumbo.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            skip(f"no web build in {folder} (run make web to build it)")
    if os.path.getmtime(os.path.join(folder, "grumbo.wasm")) < newest_source():
        skip(f"the web build in {folder} is older than the sources (run make web to renew it)")
    return os.path.join(folder, "grumbo.html")


def build_from_arguments(usage):
    """The web build named by the one argument, checked as web_build does; a wrong command line prints the
    usage and exits 2."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        sys.exit(2)
    folder = os.path.abspath(sys.argv[1])
    web_build(folder)
    return folder


def node():
    path = shutil.which("node") or shutil.which("nodejs")
    if not path:
        skip("node is not installed (tools/install-web-deps.sh installs it with emscripten)")
    return path


def node_args():
    # Emscripten 3.1.6 loads the wasm through fetch when it exists, which node's fetch refuses for a file path;
    # the coroutines' tail calls need a flag on Debian's node 18 (later versions take it and have them anyway).
    return ["--no-experimental-fetch", "--experimental-wasm-return-call"]


def run(args, timeout, cwd=None):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, cwd=cwd)
