#!/usr/bin/env python3
"""Serves the web build as it would be deployed: the precompressed copy (FILE.br, FILE.gz) the browser accepts,
with its Content-Encoding, the right types, ETags and cache headers. Standard library only; 127.0.0.1 only.

usage: web-server.py PORT SITE_DIR

Nothing in the build has a content hash in its name, so every file is revalidated (Cache-Control: no-cache with
an ETag, answered 304 when unchanged); repeat visits start from the service worker's copy without asking.
"""
import email.utils
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".ttf": "font/ttf",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
# Best first; what a copy's suffix is called in Content-Encoding.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header: str) -> set:
    """The encodings an Accept-Encoding header allows (q > 0); '*' allows any not named."""
    allowed, refused, star = set(), set(), False
    for part in header.split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            k, _, v = f.strip().partition("=")
            if k.strip().lower() == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name == "*":
            star = q > 0
        elif q > 0:
            allowed.add(name)
        else:
            refused.add(name)
    if star:
        allowed |= {e for e, _ in ENCODINGS if e not in refused}
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SumfallServe"
    sys_version = ""
    root = "."

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def refuse(self, code, text):
        data = (text + "\n").encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def local_path(self):
        """The file under root the address names, or None when it names none (or climbs out of root)."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            return None
        path = posixpath.normpath("/" + path)
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p.startswith(".") for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.root, *parts)) if parts else os.path.join(self.root, "index.html")
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def answer(self, body):
        full = self.local_path()
        if full is None:
            self.refuse(404, "Not found")
            return
        ctype = TYPES.get(os.path.splitext(full)[1].lower(), "application/octet-stream")
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        send, encoding = full, None
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(full + suffix):
                send, encoding = full + suffix, name
                break
        st = os.stat(send)
        # One tag per copy: a cache that keeps the brotli copy never gets a 304 for the gzip one.
        etag = f'"{st.st_size:x}-{st.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
        status = 200
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            status = 304
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if status == 304:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, fmt, *args):
        if os.environ.get("SUMFALL_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main(argv) -> int:
    if len(argv) != 3 or not argv[1].isdigit() or not 0 < int(argv[1]) < 65536:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.realpath(argv[2])
    if not os.path.isfile(os.path.join(root, "sumfall.html")):
        print(f"web-server: {root} has no sumfall.html; build it with scripts/web-build.sh", file=sys.stderr)
        return 2
    Handler.root = root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(argv[1])), Handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
