#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only: serve.py [--port N] [--dir build/web/site].

Prints "serving http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
Files go out gzip-compressed to a browser that accepts it: the build's own .gz
copy where there is one (tools/web/finish-site.py writes them), else compressed
here once; with Content-Encoding: gzip, the original's type and Vary."""
import argparse
import functools
import gzip
import http.server
import io
import os
import sys
import threading

COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".plist", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}
    packed = {}  # path -> (mtime, bytes): what was compressed here
    lock = threading.Lock()

    def end_headers(self):
        # A rebuilt game is what the next reload gets; the offline copy is the
        # service worker's, not the HTTP cache's.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    log_sent = False

    def log_message(self, format, *args):
        pass

    def log_request(self, code="-", size="-"):
        # --log: one line a response, for a test that counts what the browser downloaded.
        if self.log_sent:
            print(f"sent {self.path.split('?', 1)[0]} {code} {self.sent_bytes} {self.sent_encoding}", flush=True)

    sent_bytes = 0
    sent_encoding = "identity"

    def gzip_body(self, path):
        """The gzip form of the file at path, or None when it is not worth it."""
        if os.path.isfile(path + ".gz") and os.path.getmtime(path + ".gz") >= os.path.getmtime(path):
            with open(path + ".gz", "rb") as f:
                return f.read()
        if os.path.splitext(path)[1] not in COMPRESSIBLE:
            return None
        mtime = os.path.getmtime(path)
        with self.lock:
            kept = self.packed.get(path)
            if kept and kept[0] == mtime:
                return kept[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6)
        with self.lock:
            self.packed[path] = (mtime, body)
        return body

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if os.path.isfile(path):
            self.sent_bytes = os.path.getsize(path)
        if not accepts or not os.path.isfile(path) or "Range" in self.headers:
            return super().send_head()
        body = self.gzip_body(path)
        if body is None:
            return super().send_head()
        self.sent_bytes, self.sent_encoding = len(body), "gzip"
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default="build/web/site")
    parser.add_argument("--log", action="store_true", help="print a line for each response")
    args = parser.parse_args()
    Handler.log_sent = args.log
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve.py: no index.html in {args.dir} (build it with tools/web/build.sh)")
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {error}")
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
