#!/usr/bin/env python3
"""Two web pages are finished at once and share the compressed-file cache:
finish_site_test.py FINISH_SITE_PY

Many processes compress the same bytes into one cache together; none may fail
and every one must get the bytes back that a lone run gives."""
import gzip
import importlib.util
import multiprocessing
import sys
import tempfile

ROUNDS, PROCESSES = 12, 8


def load(path):
    found = importlib.util.spec_from_file_location("finish_site", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def worker(args):
    path, data, cache, barrier = args
    module = load(path)
    barrier.wait()
    return module.compress(data, cache)


def main(path):
    data = b"<svg>" + bytes(range(256)) * 64 + b"</svg>"
    failures = 0
    with multiprocessing.Manager() as manager:
        for round_ in range(ROUNDS):
            with tempfile.TemporaryDirectory() as cache:
                barrier = manager.Barrier(PROCESSES)
                with multiprocessing.Pool(PROCESSES) as pool:
                    try:
                        results = pool.map(worker, [(path, data + bytes([round_]), cache, barrier)] * PROCESSES)
                    except OSError as e:
                        print(f"round {round_}: {e}")
                        failures += 1
                        continue
                for packed in results:
                    if gzip.decompress(packed) != data + bytes([round_]):
                        print(f"round {round_}: the cache gave other bytes back")
                        failures += 1
    if failures:
        sys.exit(f"{failures} of {ROUNDS} rounds went wrong")
    print(f"{ROUNDS} rounds of {PROCESSES} processes sharing one cache: all fine")


if __name__ == "__main__":
    main(sys.argv[1])
