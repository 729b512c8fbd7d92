#!/usr/bin/env python3
"""Where the headless game's resident memory is, step by step: runs a script
line by line (through standard input), and after each line (a `dump -` waits
for it to finish) reads /proc/PID/smaps and sums resident KiB by mapping kind:
the heap, anonymous maps, the game binary, Mesa's driver (libgallium, LLVM) and
other libraries.
   bench/rss_map.py [--detail] [WxH] [SCENE]   e.g. bench/rss_map.py 1536x2048 Eating_View
(--detail: the largest mappings at the end too). The bare EGL program is
shown twice: as it is (the floor the memory aim is measured against) and
"drawn" (two programs compiled, a 2048 x 2048 page and a background uploaded,
one frame drawn and read back), what any such game needs from the driver.
Columns are MiB; "hwm" is the high-water mark (VmHWM) so far. The game runs
on a data folder it has started on once (its programs kept)."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
KINDS = ["heap", "anon", "game", "gallium", "llvm", "libs", "other"]


def kind(name):
    if name == "[heap]":
        return "heap"
    if name == "" or name.startswith("[anon"):
        return "anon"
    base = os.path.basename(name)
    if base in ("zuvirazov", "bench_peer_bench"):
        return "game"
    if "gallium" in base or "dri" in base or "swrast" in base:
        return "gallium"
    if "LLVM" in base:
        return "llvm"
    if name.startswith("/"):
        return "libs"
    return "other"


def smaps(pid):
    sums = dict.fromkeys(KINDS, 0)
    current = "other"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                current = kind(parts[5] if len(parts) > 5 else "")
            elif parts[0] == "Rss:":
                sums[current] += int(parts[1])
    return sums


def top(pid, count=30):
    # The largest resident mappings, by name (anonymous ones by size).
    maps = []
    name = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if parts and "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                lo, hi = (int(x, 16) for x in parts[0].split("-"))
                name = (parts[5] if len(parts) > 5 else "") or f"anon {(hi - lo) // 1024} KiB"
            elif parts and parts[0] == "Rss:":
                maps.append((int(parts[1]), name))
    merged = {}
    for kib, n in maps:
        merged[n] = merged.get(n, 0) + kib
    for n, kib in sorted(merged.items(), key=lambda x: -x[1])[:count]:
        print(f"  {kib / 1024:7.1f} MiB  {n}")


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def row(label, sums, hwm):
    total = sum(sums.values())
    cells = " ".join(f"{sums[k] / 1024:7.1f}" for k in KINDS)
    print(f"{label:34.34s} {cells} {total / 1024:7.1f} {hwm / 1024:7.1f}", flush=True)


def header():
    print(f"{'after':34s} " + " ".join(f"{k:>7s}" for k in KINDS) + f" {'total':>7s} {'hwm':>7s}")


def bare(size, mode="--bare-egl"):
    # The bare program is caught by gdb after its glFinish, with its frame drawn and read.
    peer = os.path.join(ROOT, "build", "bench", "bench_peer_bench")
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "pid")
        cmd = ["gdb", "-q", "-batch", "-ex", "set breakpoint pending on", "-ex", "break glFinish", "-ex", "run", "-ex", "finish",
               "-ex", f"python open('{out}', 'w').write(str(gdb.selected_inferior().pid))",
               "-ex", f"shell python3 {os.path.abspath(__file__)} --pid $(cat {out}) 'bare EGL {size} {mode[10:]}'",
               "-ex", "kill", "--args", peer, mode, size]
        try:
            r = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        except (FileNotFoundError, subprocess.TimeoutExpired):
            print("bare EGL: SKIPPED (gdb is missing or timed out)")
            return
        for line in r.stdout.splitlines():
            if line.startswith("bare EGL"):
                print(line, flush=True)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--pid":
        pid = int(sys.argv[2])
        row(sys.argv[3], smaps(pid), status(pid, "VmHWM"))
        return
    detail = "--detail" in sys.argv
    if detail:
        sys.argv.remove("--detail")
    size = sys.argv[1] if len(sys.argv) > 1 else "640x1136"
    scene = sys.argv[2] if len(sys.argv) > 2 else "Candy_View_3"
    game = os.path.join(ROOT, "build", "game", "zuvirazov")
    header()
    bare(size)
    # A fairer floor: the bare program drawing a page and a background and reading the frame back.
    bare(size, "--bare-egl-drawn")
    with tempfile.TemporaryDirectory() as d:
        # A first start on the folder keeps the renderer's programs, as a
        # player's earlier runs have: the measured run is a later one.
        subprocess.run([game, "--headless", "--device", size, "--data-dir", d], capture_output=True)
        p = subprocess.Popen([game, "--headless", "--device", size, "--data-dir", d, "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        steps = ["wait 0", "wait 3", f"open {scene}", "wait 3", f"shot {d}/shot.png"]
        for step in steps:
            p.stdin.write(step + "\ndump -\n")
            p.stdin.flush()
            p.stdout.readline()
            row(step if not step.startswith("shot") else "shot", smaps(p.pid), status(p.pid, "VmHWM"))
        if detail:
            top(p.pid)
        p.stdin.close()
        p.wait()


if __name__ == "__main__":
    main()
