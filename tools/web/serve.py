#!/usr/bin/env python3
"""make web-serve: serves the web build, with the wasm type browsers stream and the pre-compressed copies that
make web writes beside each file (.br, else .gz, as the browser accepts). The browser's HTTP cache checks with
the server on every use (the page's own offline worker keeps the files for play without a network). On
127.0.0.1 unless --host says otherwise: a phone on the local network reaches --host 0.0.0.0 (see the README
for installing from there)."""
import argparse
import email.utils
import functools
import http.server
import os
import socket
import sys

ENCODINGS = ((".br", "br"), (".gz", "gzip"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".ico": "image/x-icon"}

    def do_GET(self):
        if self.path.split("?", 1)[0] in ("", "/"):
            # The page itself, at the address a person types.
            self.send_response(302)
            self.send_header("Location", "/grumbo.html")
            self.end_headers()
            return
        return super().do_GET()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        if os.path.isfile(path):
            for suffix, encoding in ENCODINGS:
                packed = path + suffix
                if encoding in accepted and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                    return self._send_packed(path, packed, encoding)
        return super().send_head()

    def _send_packed(self, path, packed, encoding):
        modified = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Last-Modified", modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        f = open(packed, "rb")
        try:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Last-Modified", modified)
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def end_headers(self):
        # A rebuilt game must reach the page on the next reload: the browser asks each time, and an unchanged
        # file costs an answer of headers only (so the offline worker's first copy costs next to nothing).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def local_addresses():
    """This machine's addresses on its networks, for a phone to open: the interface a packet would leave by
    (a datagram socket connected to a private address sends nothing), then what the host name resolves to."""
    found = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("10.255.255.255", 1))
            found.append(probe.getsockname()[0])
    except OSError:
        pass
    try:
        found += [info[4][0] for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)]
    except OSError:
        pass
    return [a for a in dict.fromkeys(found) if not a.startswith("127.")]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8000, help="0 picks a free port (printed)")
    parser.add_argument("--host", default="127.0.0.1", help="0.0.0.0 serves the local network too")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        server.quiet = args.quiet
        port = server.server_address[1]
        hosts = (local_addresses() or [args.host]) if args.host == "0.0.0.0" else [args.host]
        for host in hosts:
            print(f"serving {args.folder} on http://{host}:{port}/grumbo.html", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
