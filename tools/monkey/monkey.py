#!/usr/bin/env python3
"""Random play from outside: drives the headless game through its script on
standard input, as a child would play, and reports what goes wrong.

Each run starts the game on a device shape (every shape of the screen-fitting
tables, the extremes 16x16 and 8192x8192, or a random one), random ad fill
modes, maybe offline, and plays from the main menu on: random taps (on what
the dump shows, on any node of the dump shown or not, since a real screen can
show an edge of anything near its border, and anywhere), volleys that tap the
centre of every node, Next whenever it shows (so whole recipes are played
through from the menu), drags, two fingers, back, background/foreground, waits
and `open` of any recipe scene with any Which_Level and random choice globals
within their ranges. It reports:

  crash      the game died of a signal
  exit       it ended with a status other than 0 after `quit`, or left early
  sanitizer  AddressSanitizer / UBSan / LeakSanitizer / ThreadSanitizer spoke
  hang       a `dump -` got no answer within --hang-seconds of wall time
  stuck      nothing changed (scene, pictures shown, sounds, store) for
             --stuck-seconds of game time while input kept coming

Every finding comes with a script, cut down to the fewest lines that still give
it (stuck states keep their whole script), saved in --out with the arguments to
run it. Exit status: 1 when a finding of a --fail-on kind was made, else 0.

  tools/monkey/monkey.py --binary build/game/zuvirazov --seed 7 --runs 20 --hours 4
"""

import argparse
import json
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# The recipe scenes by their class names. Each is opened with every
# Which_Level, not only the ones a recipe reaches it with.
SCENES = ["Candy_View_1", "Frute_View", "Candy_View_3", "Candy_View_2", "Candy_View_2_1", "Candy_View_4",
          "Coco_Layer", "Drow_View", "Decoration", "Eating_View"]
LEVELS = [1, 2, 3, 4]
# Choice globals a player would have set before a scene, with their ranges.
CHOICES = {
    "Candy_1_flv": (1, 12), "Candy_1_Chock_Int": (1, 10), "Candy_2_Shape": (1, 4),
    "Candy_3_Shape": (1, 3), "Candy_3_Stick": (1, 10), "Candy_3_Candy": (1, 10),
    "Flover_Slecet_int": (1, 10), "Candy_4_Glass": (1, 11), "Candy_4_Stick": (0, 10),
}
# Every shape of the screen-fitting tables, and the extremes.
DEVICES = ["16x16", "8192x8192", "16x8192", "8192x16", "100x4000", "320x480", "600x1024", "640x1136",
           "640x1181", "640x1182", "720x1280", "750x1334", "768x1024", "800x1280", "1000x1000", "1080x1080",
           "1080x1920", "1080x2340", "1080x2520", "1080x2880", "1200x1920", "1280x720", "1367x1023",
           "1440x3200", "1536x2048", "1920x1080", "2048x1536", "2340x1080"]
NETWORKS = ["admob", "unity", "applovin", "startapp"]
FILLS = ["fill", "none", "fail"]
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                       r"WARNING: ThreadSanitizer|SUMMARY: (Address|Undefined|Thread)Sanitizer")


class Finding:
    def __init__(self, kind, detail, args, script):
        self.kind, self.detail, self.args, self.script = kind, detail, args, script


def game_args(binary, setup, data_dir):
    args = [binary, "--headless", "--device", setup["device"], "--data-dir", data_dir,
            "--seed", str(setup["seed"]), "--date", setup["date"], "--ads", setup["ads"]]
    if setup["offline"]:
        args.append("--offline")
    return args


class Run:
    """One game process played through standard input."""

    def __init__(self, options, setup, rng):
        self.o, self.setup, self.rng = options, setup, rng
        self.dir = tempfile.mkdtemp(prefix="zv-monkey-")
        self.args = game_args(options.binary, setup, os.path.join(self.dir, "data"))
        self.err_path = os.path.join(self.dir, "stderr.txt")
        self.err = open(self.err_path, "wb")
        self.proc = subprocess.Popen(self.args + ["--script", "-"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=self.err, env=options.env)
        self.script = []        # the lines that act (dumps left out)
        self.game_time = 0.0
        self.events = 0
        self.nodes = []         # boxes of the shown nodes
        self.all_nodes = []     # boxes of every node, shown or not
        self.next_box = None    # the Next button, while it shows
        self.calm_since = 0.0   # game time of the last change
        self.inputs_since = 0
        self.signature = None
        self.buffer = b""
        self.scenes = set()
        self.samples = []       # (simulated hour, RSS in kB, dump bytes), with --measure

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def stderr_text(self):
        self.err.flush()
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def send(self, line, acts=True):
        if acts:
            self.script.append(line)
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def read_line(self, timeout):
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                return b""
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line

    def look(self):
        """Dumps the state; returns a finding when the game did not answer."""
        self.send("dump -", acts=False)
        line = self.read_line(self.o.hang_seconds)
        if line is None:
            return "hang", "no answer to dump within %g s" % self.o.hang_seconds
        if line == b"":
            return "gone", "the game closed its output"
        state = json.loads(line)
        self.scenes.add(state.get("scene"))
        self.game_time = float(state.get("time", self.game_time))
        if self.o.measure and self.game_time >= 3600.0 * len(self.samples):
            lists = [len(state.get(k) or []) for k in ("sounds", "host", "messages", "files", "missing")]
            self.samples.append((self.game_time / 3600.0, rss_kb(self.proc.pid), len(line), lists))
        self.nodes = []
        self.all_nodes = []
        self.next_box = None
        shown = []

        def walk(node):
            box = node.get("box") or [0, 0, 0, 0]
            if box[2] > 1 and box[3] > 1:
                self.all_nodes.append(box)
            if node.get("shown"):
                if box[2] > 1 and box[3] > 1:
                    self.nodes.append(box)
                    if node.get("picture") == "Next_btn.png":
                        self.next_box = box
                shown.append(node.get("picture") or node.get("type"))
            for child in node.get("children") or []:
                walk(child)

        if state.get("nodes"):
            walk(state["nodes"])
        signature = (state.get("scene"), tuple(sorted(shown)), len(state.get("sounds") or []),
                     json.dumps(state.get("store"), sort_keys=True))
        if signature != self.signature:
            self.signature = signature
            self.calm_since = self.game_time
            self.inputs_since = 0
        return None

    def point(self):
        r = self.rng.random()
        if self.next_box and r < 0.15:
            x, y, w, h = self.next_box  # on through the recipe
            return x + w / 2, y + h / 2
        if self.nodes and r < 0.65:
            x, y, w, h = self.rng.choice(self.nodes)
            return x + w * self.rng.uniform(0.3, 0.7), y + h * self.rng.uniform(0.3, 0.7)
        if self.all_nodes and r < 0.85:
            # Any node, shown or not, on the screen or off it (a script may touch anywhere).
            x, y, w, h = self.rng.choice(self.all_nodes)
            return x + w * self.rng.uniform(0.05, 0.95), y + h * self.rng.uniform(0.05, 0.95)
        return self.rng.uniform(-20, 880), self.rng.uniform(-20, 1520)

    def volley(self):
        """A tap on the centre of every node of the dump, topmost first."""
        f = lambda v: "%.1f" % v
        seen = set()
        for x, y, w, h in reversed(self.all_nodes):
            at = (round(x + w / 2), round(y + h / 2))
            if at in seen:
                continue
            seen.add(at)
            self.send("tap %s %s" % (f(x + w / 2), f(y + h / 2)))
            self.send("wait 0.05")

    def act(self):
        r = self.rng.random()
        f = lambda v: "%.1f" % v
        if r < 0.40:
            x, y = self.point()
            self.send("tap %s %s" % (f(x), f(y)))
        elif r < 0.55:
            (x1, y1), (x2, y2) = self.point(), self.point()
            self.send("drag %s %s %s %s %.2f" % (f(x1), f(y1), f(x2), f(y2), self.rng.uniform(0.05, 1.5)))
        elif r < 0.62:
            (x1, y1), (x2, y2) = self.point(), self.point()
            self.send("down %s %s 0" % (f(x1), f(y1)))
            self.send("down %s %s 1" % (f(x2), f(y2)))
            for _ in range(self.rng.randint(1, 6)):
                self.send("move %s %s %d" % (f(x1 + self.rng.uniform(-80, 80)), f(y1 + self.rng.uniform(-80, 80)),
                                             self.rng.randint(0, 1)))
                self.send("wait 0.05")
            self.send("up %s %s 1" % (f(x2), f(y2)))
            self.send("up %s %s 0" % (f(x1), f(y1)))
        elif r < 0.67:
            self.send("back")
        elif r < 0.70:
            self.send("background")
            self.send("wait %.1f" % self.rng.uniform(0, 5))
            self.send("foreground")
        elif r < 0.72:
            self.volley()
        elif r < 0.745:
            scene = self.rng.choice(SCENES)
            words = ["open", scene, "Which_Level=%d" % self.rng.choice(LEVELS)]
            for name, (low, high) in sorted(CHOICES.items()):
                if self.rng.random() < 0.5:
                    words.append("%s=%d" % (name, self.rng.randint(low, high)))
            self.send(" ".join(words))
        elif r < 0.765:
            # Long waits are how a run adds up to hours of play.
            self.send("wait %.1f" % self.rng.uniform(60, self.o.long_wait))
            return
        else:
            self.send("wait %.2f" % self.rng.uniform(0.05, 4))
            return
        self.inputs_since += 1
        self.send("wait %.2f" % self.rng.uniform(0.02, 0.6))

    def play(self, seconds):
        """Plays until `seconds` of game time; returns a Finding or None."""
        while self.game_time < seconds:
            try:
                for _ in range(self.rng.randint(1, 4)):
                    self.act()
                    self.events += 1
                problem = self.look()
            except (BrokenPipeError, ConnectionResetError):
                problem = ("gone", "the game stopped reading its script")
            if problem:
                return self.ended(problem)
            found = self.sanitizer_report()
            if found:
                return found
            if (self.game_time - self.calm_since >= self.o.stuck_seconds and
                    self.inputs_since >= self.o.stuck_inputs):
                return Finding("stuck", "nothing changed for %.0f s of play and %d inputs on %s" %
                               (self.game_time - self.calm_since, self.inputs_since, self.signature[0]),
                               self.args, list(self.script))
        try:
            self.send("quit", acts=False)
            self.proc.stdin.close()
        except (BrokenPipeError, ConnectionResetError):
            pass
        return self.ended(None)

    def sanitizer_report(self):
        m = SANITIZER.search(self.stderr_text())
        if m:
            return Finding("sanitizer", tail(self.stderr_text(), m.start()), self.args, list(self.script))
        return None

    def ended(self, problem):
        if problem and problem[0] == "hang":
            return Finding("hang", problem[1], self.args, list(self.script))
        try:
            code = self.proc.wait(timeout=self.o.hang_seconds)
        except subprocess.TimeoutExpired:
            return Finding("hang", "did not end after quit within %g s" % self.o.hang_seconds,
                           self.args, list(self.script))
        found = self.sanitizer_report()
        if found:
            return found
        if code < 0:
            return Finding("crash", "signal %d\n%s" % (-code, tail(self.stderr_text())), self.args,
                           list(self.script))
        if code != 0 or problem:
            return Finding("exit", "exit status %d%s\n%s" % (code, " (%s)" % problem[1] if problem else "",
                                                             tail(self.stderr_text())),
                           self.args, list(self.script))
        return None


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for entry in f:
                if entry.startswith("VmRSS:"):
                    return int(entry.split()[1])
    except OSError:
        pass
    return 0


def tail(text, at=None, lines=30):
    if at is not None:
        text = text[max(0, at - 2000):at + 6000]
    return "\n".join(text.splitlines()[-lines:] if at is None else text.splitlines()[:lines])


def replay(options, finding, lines):
    """Runs `lines` as a script file; returns the kind of finding it gives, or None."""
    work = tempfile.mkdtemp(prefix="zv-monkey-replay-")
    try:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines + ["wait 1", "quit"]) + "\n")
        args = list(finding.args)
        args[args.index("--data-dir") + 1] = os.path.join(work, "data")
        try:
            p = subprocess.run(args + ["--script", script], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, timeout=options.hang_seconds * 4, env=options.env)
        except subprocess.TimeoutExpired:
            return "hang"
        err = p.stderr.decode("utf-8", "replace")
        if SANITIZER.search(err):
            return "sanitizer"
        if p.returncode < 0:
            return "crash"
        if p.returncode != 0:
            return "exit"
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def minimise(options, finding):
    """Delta debugging over the script's lines, within a budget of replays."""
    lines = list(finding.script)
    budget = [options.replays]

    def still(candidate):
        if budget[0] <= 0:
            return False
        budget[0] -= 1
        return replay(options, finding, candidate) == finding.kind

    if not still(lines):
        return lines, False
    chunks = 2
    while len(lines) >= 2 and budget[0] > 0:
        size = max(1, len(lines) // chunks)
        cut = False
        for start in range(0, len(lines), size):
            candidate = lines[:start] + lines[start + size:]
            if candidate and still(candidate):
                lines, chunks, cut = candidate, max(chunks - 1, 2), True
                break
        if not cut:
            if size == 1:
                break
            chunks = min(len(lines), chunks * 2)
    return lines, True


def play_one(options, setup, seed, seconds):
    """One run in a process of its own (--jobs): (finding, events, game time, scenes)."""
    run = Run(options, setup, random.Random(seed))
    try:
        finding = run.play(seconds)
        return finding, run.events, run.game_time, run.scenes, run.samples
    finally:
        run.close()


def choose_setup(rng, run):
    device = rng.choice(DEVICES) if rng.random() < 0.7 else "%dx%d" % (rng.randint(16, 8192), rng.randint(16, 8192))
    ads = ",".join("%s=%s" % (n, rng.choice(FILLS)) for n in NETWORKS)
    return {"device": device, "ads": ads, "offline": rng.random() < 0.2, "seed": rng.randint(0, 1 << 30),
            "date": "2024-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28)), "run": run}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True, help="the game binary")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=10, help="game processes, each on its own device and ads")
    ap.add_argument("--hours", type=float, default=1.0, help="simulated hours of play in all")
    ap.add_argument("--long-wait", type=float, default=900, help="the longest single wait, seconds")
    ap.add_argument("--hang-seconds", type=float, default=60, help="wall seconds a dump may take")
    ap.add_argument("--stuck-seconds", type=float, default=600, help="game seconds without any change")
    ap.add_argument("--stuck-inputs", type=int, default=60, help="inputs sent meanwhile")
    ap.add_argument("--replays", type=int, default=150, help="replays allowed to cut down one finding")
    ap.add_argument("--fail-on", default="crash,exit,sanitizer,hang",
                    help="kinds that make the exit status 1 (stuck is reported either way)")
    ap.add_argument("--out", default="monkey-findings", help="folder for the findings and their scripts")
    ap.add_argument("--measure", default="",
                    help="CSV file, once a simulated hour: run, hour, RSS (kB), dump size (bytes), and the "
                         "lengths of the dump's sounds, host, messages, files and missing lists")
    ap.add_argument("--jobs", type=int, default=1,
                    help="runs played at once, each a game process of its own (the same runs as with 1)")
    o = ap.parse_args()
    if not os.access(o.binary, os.X_OK):
        sys.exit("monkey: %s is not a program" % o.binary)
    o.env = dict(os.environ)
    # Sanitizer builds: stop at the first report, and keep reports on stderr.
    o.env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    o.env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    rng = random.Random(o.seed)
    per_run = o.hours * 3600.0 / max(1, o.runs)
    findings, events, played, started, scenes = [], 0, 0.0, time.monotonic(), set()
    # Every run's set-up and seed come from --seed in order, so --jobs changes
    # only how many play at once.
    plans = []
    for n in range(o.runs):
        setup = choose_setup(rng, n)
        plans.append((setup, rng.random()))
    if o.jobs > 1:
        from concurrent.futures import ProcessPoolExecutor
        pool = ProcessPoolExecutor(max_workers=o.jobs)
        results = pool.map(play_one, [o] * len(plans), [p[0] for p in plans], [p[1] for p in plans],
                           [per_run] * len(plans))
    else:
        results = (play_one(o, setup, seed, per_run) for setup, seed in plans)
    for n, (result, (setup, _)) in enumerate(zip(results, plans)):
        finding, run_events, run_time, run_scenes, samples = result
        if o.measure:
            with open(o.measure, "a") as out:
                for hour, rss, size, lists in samples:
                    out.write("%d,%.3f,%d,%d,%s\n" % (n, hour, rss, size, ",".join(str(k) for k in lists)))
        events += run_events
        played += run_time
        scenes |= run_scenes
        if finding:
            findings.append(finding)
            print("monkey: run %d (%s, ads %s%s): %s: %s" % (n, setup["device"], setup["ads"],
                                                             ", offline" if setup["offline"] else "",
                                                             finding.kind, finding.detail.splitlines()[0]))
    print("monkey: screens reached: %s" % ", ".join(sorted(str(s) for s in scenes)))
    failing = [f for f in findings if f.kind in o.fail_on.split(",")]
    if findings:
        os.makedirs(o.out, exist_ok=True)
    for i, f in enumerate(findings):
        lines, reproduced = (f.script, False) if f.kind == "stuck" else minimise(o, f)
        base = os.path.join(o.out, "finding-%d-%s" % (i + 1, f.kind))
        with open(base + ".txt", "w") as out:
            out.write("\n".join(lines + ["wait 1", "quit"]) + "\n")
        with open(base + ".md", "w") as out:
            args = list(f.args)
            args[args.index("--data-dir") + 1] = "$(mktemp -d)"
            out.write("%s\n\nrun: %s --script %s.txt\n(%s)\n\n%s\n" % (
                f.kind, " ".join(args), base,
                "cut down to %d of %d lines" % (len(lines), len(f.script)) if reproduced
                else "the whole script of the run", f.detail))
        print("monkey: finding %d (%s): %s.txt, %d lines" % (i + 1, f.kind, base, len(lines)))
    print("monkey: seed %d, %d runs, %d events, %.2f simulated hours, %.1f s; %d finding(s), %d failing" % (
        o.seed, o.runs, events, played / 3600.0, time.monotonic() - started, len(findings), len(failing)))
    sys.exit(1 if failing else 0)


if __name__ == "__main__":
    main()
