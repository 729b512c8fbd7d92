#!/usr/bin/env python3
"""The release page's first package holds enough: start_assets_test.py GAME ASSETS LIST

The headless game, given only the files of platform/web/start-assets.txt as its
asset folder, plays the splash and opens the main menu without asking for any
picture or file it lacks (sounds aside: the browser plays none before the
first touch); the rest of the bundle arrives later in the browser."""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def main(game, assets, listed):
    with open(listed, encoding="utf-8") as f:
        names = sorted({line.split("#", 1)[0].strip() for line in f} - {""})
    work = tempfile.mkdtemp(prefix="zv-start-assets-")
    try:
        folder = os.path.join(work, "assets")
        os.makedirs(folder)
        for name in names:
            shutil.copy(os.path.join(assets, name), folder)
        script = os.path.join(work, "menu.txt")
        with open(script, "w") as f:
            f.write("wait 8\ndump -\n")  # the splash, then the menu with its entrance played
        run = subprocess.run([game, "--headless", "--device", "640x1136", "--assets", folder,
                              "--data-dir", os.path.join(work, "data"), "--script", script],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(f"FAIL the game ended with {run.returncode}: {run.stderr[-800:]}")
            return 1
        state = json.loads(run.stdout[run.stdout.index("{"):])
        problems = []
        if state.get("scene") != "Main_Scrren":
            problems.append(f"the scene is {state.get('scene')}, not the main menu")
        # Sounds may come later: a browser plays none before the page is touched,
        # and the page takes touches once the second package is there.
        lacking = [name for name in state.get("missing", []) if not name.endswith(".mp3")]
        if lacking:
            problems.append(f"asked for files the first package lacks: {lacking} (add them to {listed})")
        for p in problems:
            print("FAIL " + p)
        print(f"{'ok' if not problems else 'FAIL'}   {len(names)} files take the game to its menu")
        return 1 if problems else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
