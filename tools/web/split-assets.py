#!/usr/bin/env python3
"""Splits the asset folder for the release page: split-assets.py LIST SOURCE START REST

The files named in LIST (one a line, # comments) are copied to START, every
other file of SOURCE to REST; both folders are made anew. A listed file that
SOURCE lacks is an error."""
import os
import shutil
import sys


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    listed, source, start, rest = argv[1:]
    with open(listed, encoding="utf-8") as f:
        names = {line.split("#", 1)[0].strip() for line in f} - {""}
    present = set(os.listdir(source))
    missing = sorted(names - present)
    if missing:
        sys.exit(f"split-assets.py: {listed} names files the asset folder lacks: {', '.join(missing)}")
    for folder in (start, rest):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    for name in sorted(present):
        path = os.path.join(source, name)
        if os.path.isfile(path):
            shutil.copy2(path, os.path.join(start if name in names else rest, name))


if __name__ == "__main__":
    main(sys.argv)
