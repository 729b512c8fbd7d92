#!/usr/bin/env python3
"""Finishes a built web page folder: finish-site.py --template SW_JS [--cache DIR] FOLDER

- sw.js: the service worker, from its template, with this build's version (a
  hash of every file it caches) and the list of those files, so that a new
  build replaces the browser's offline copy as a whole;
- with --automation, index.html marked as the automation page;
- NAME.gz beside each file a browser downloads, when it is smaller: served by
  tools/web/serve.py, and by any static server that sends pre-compressed files,
  with Content-Encoding: gzip. zopfli makes them where it is installed (a few
  per cent smaller), else gzip -9; the results are kept in --cache by content,
  so an unchanged bundle is not compressed again."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

# What the page loads, in the order the service worker caches it.
CACHED = ["index.html", "zuvirazov-page.js", "zuvirazov.js", "zuvirazov.wasm", "zuvirazov.data",
          "zuvirazov-more.js", "zuvirazov-more.data", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"]
# Worth a compressed copy (PNG icons are compressed already).
COMPRESSED = ["index.html", "zuvirazov-page.js", "zuvirazov.js", "zuvirazov.wasm", "zuvirazov.data",
              "zuvirazov-more.js", "zuvirazov-more.data", "manifest.webmanifest", "icon.svg", "sw.js"]
ZOPFLI_LIMIT = 4 << 20  # zopfli takes long on big files that gain little (the bundle's PNG and MP3)


def compress(data, cache):
    key = hashlib.sha256(data).hexdigest()
    kept = os.path.join(cache, key + ".gz") if cache else None
    if kept and os.path.exists(kept):
        with open(kept, "rb") as f:
            return f.read()
    packed = None
    if len(data) <= ZOPFLI_LIMIT and shutil.which("zopfli"):
        with tempfile.NamedTemporaryFile(suffix=".raw") as raw:  # zopfli reads files only
            raw.write(data)
            raw.flush()
            run = subprocess.run(["zopfli", "--i5", "-c", raw.name], capture_output=True)
        if run.returncode == 0 and run.stdout:
            packed = run.stdout
    if packed is None:
        packed = gzip.compress(data, compresslevel=9, mtime=0)
    if kept:
        os.makedirs(cache, exist_ok=True)
        # Two pages may be finished at once and share files: each writes its
        # own temporary name, and whichever lands last leaves the same bytes.
        fd, part = tempfile.mkstemp(dir=cache, prefix=key, suffix=".part")
        with os.fdopen(fd, "wb") as f:
            f.write(packed)
        os.replace(part, kept)
    return packed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--template", required=True)
    parser.add_argument("--cache")
    parser.add_argument("--automation", action="store_true",
                        help="the automation page: its index.html says so to the page's script")
    parser.add_argument("folder")
    args = parser.parse_args()
    if args.automation:
        page = os.path.join(args.folder, "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        if 'data-build="automation"' not in text:
            text = text.replace('<html lang="en">', '<html lang="en" data-build="automation">', 1)
            with open(page, "w", encoding="utf-8") as f:
                f.write(text)
    digest = hashlib.sha256()
    sizes = {}
    for name in CACHED:
        path = os.path.join(args.folder, name)
        if not os.path.isfile(path):
            sys.exit(f"finish-site.py: {path} is missing")
        with open(path, "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
        sizes[name] = len(data)
    version = digest.hexdigest()[:16]
    with open(args.template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(CACHED))
    with open(os.path.join(args.folder, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    for name in COMPRESSED:
        path = os.path.join(args.folder, name)
        with open(path, "rb") as f:
            data = f.read()
        packed = compress(data, args.cache)
        if len(packed) < len(data):
            with open(path + ".gz.part", "wb") as f:
                f.write(packed)
            os.replace(path + ".gz.part", path + ".gz")
        elif os.path.exists(path + ".gz"):
            os.remove(path + ".gz")
    print(f"finish-site.py: {args.folder} is build {version}")


if __name__ == "__main__":
    main()
