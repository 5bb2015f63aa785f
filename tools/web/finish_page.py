#!/usr/bin/env python3
"""After the page links: the web app manifest and the offline worker beside it (the worker names this build's
files and a version made from their contents), then a compressed copy beside each file that compresses, .br
(brotli, when Debian's brotli is installed) and .gz, for `make web-serve` to send as they are.

usage: finish_page.py BUILD_FOLDER PAGE_SOURCE_FOLDER
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page loads; the worker caches all of it on the first visit.
PAGE = ["grumbo.html", "grumbo.js", "grumbo.wasm", "grumbo.data", "manifest.webmanifest", "favicon.ico",
        "icon-192.png", "icon-512.png"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ico")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


def compress(path):
    """Fresh .gz and .br copies; an old copy of a file that changed must never be served."""
    with open(path, "rb") as f:
        data = f.read()
    for suffix in (".gz", ".br"):
        if os.path.exists(path + suffix) and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
            continue
        if suffix == ".gz":
            packed = gzip.compress(data, compresslevel=9, mtime=0)
        elif shutil.which("brotli"):
            packed = subprocess.run(["brotli", "-q", "11", "-c", path], check=True, capture_output=True).stdout
        else:
            continue
        with open(path + suffix + ".tmp", "wb") as f:
            f.write(packed)
        os.replace(path + suffix + ".tmp", path + suffix)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, source = sys.argv[1], sys.argv[2]
    with open(os.path.join(source, "manifest.webmanifest"), "rb") as f:
        write_if_changed(os.path.join(build, "manifest.webmanifest"), f.read())
    digest = hashlib.sha256()
    for name in PAGE:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(PAGE))
    write_if_changed(os.path.join(build, "sw.js"), worker.encode())
    for name in PAGE + ["sw.js"]:
        if name.endswith(COMPRESSED) or name == "sw.js":
            compress(os.path.join(build, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
