#!/usr/bin/env python3
"""RSS of the headless game after the first scene change and after N more, the
ten recipe scenes in turn, each shown half a second and drawn (a shot).
   bench/rss_changes.py [N] [WxH]      e.g. bench/rss_changes.py 1000 640x1136
Prints RSS (MiB) after the first change, after each hundred, the high-water mark
and the ratio last / first."""
import os
import subprocess
import sys
import tempfile

SCENES = ["Candy_View_1", "Frute_View", "Candy_View_3", "Candy_View_2", "Candy_View_2_1",
          "Candy_View_4", "Coco_Layer", "Drow_View", "Decoration", "Eating_View"]


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    size = sys.argv[2] if len(sys.argv) > 2 else "640x1136"
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    game = os.path.join(root, "build", "game", "zuvirazov")
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.Popen([game, "--headless", "--device", size, "--data-dir", d, "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        shot = os.path.join(d, "s.png")

        def change(i):
            # A dump answers once everything before it ran: the RSS read after it is that state's.
            p.stdin.write(f"open {SCENES[i % 10]}\nwait 0.5\nshot {shot}\ndump -\n")
            p.stdin.flush()
            p.stdout.readline()

        change(0)
        first = status(p.pid, "VmRSS")
        print(f"after the first change: {first:.0f} MiB")
        for i in range(1, n + 1):
            change(i)
            if i % 100 == 0:
                print(f"after {i} more: {status(p.pid, 'VmRSS'):.0f} MiB", flush=True)
        last = status(p.pid, "VmRSS")
        high = status(p.pid, "VmHWM")
        p.stdin.close()
        p.wait()
        print(f"high-water {high:.0f} MiB; last / first = {last / first:.2f}")


if __name__ == "__main__":
    main()
