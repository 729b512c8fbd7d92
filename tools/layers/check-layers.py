#!/usr/bin/env python3
"""Keeps the layers pointing one way.

engine/ knows nothing of ours but itself; game/core knows no scene, menu or
application; the host bridge and the ads know no scene or menu; menus and
scenes do not know each other; only game/app joins the game to platform/.
The engine also names no game: the game's name may not appear in it.

    check-layers.py [ROOT]      check the tree at ROOT (default: this checkout)
    check-layers.py --self-test check that a deliberate bad include is caught

Exit 0 when the tree follows the rules, 1 with one line per breach.
"""
import os
import re
import sys
import tempfile

# (folder, include prefixes it may not use, why)
RULES = [
    ("engine/", ("game/", "platform/"), "the engine knows no game and no host"),
    ("game/core/", ("game/scenes/", "game/menus/", "game/app/"), "core knows no scene, menu or application"),
    ("game/host/", ("game/scenes/", "game/menus/", "game/app/"), "the host bridge knows no scene or menu"),
    ("game/ads/", ("game/scenes/", "game/menus/", "game/app/"), "the ads know no scene or menu"),
    ("game/menus/", ("game/scenes/", "game/app/"), "menus reach scenes through the frame's wiring"),
    ("game/scenes/", ("game/menus/", "game/app/"), "scenes reach menus through the frame's wiring"),
    ("game/gallery/", ("game/scenes/", "game/menus/", "game/app/"), "the gallery's keeping knows no scene or menu"),
]
GAME_OUTSIDE_APP = ("platform/",)
GAME_NAME = "zuvirazov"
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".in")


def sources(root, folder):
    base = os.path.join(root, folder)
    for dirpath, _, files in os.walk(base):
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.join(dirpath, name)


def includes(root, folder):
    """(relative path, line number, included path) of every include below `folder`."""
    for path in sources(root, folder):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    yield rel, number, m.group(1)


def check(root):
    breaches = []
    for folder, banned, why in RULES:
        for rel, number, target in includes(root, folder):
            if target.startswith(banned):
                breaches.append(f"{rel}:{number}: includes {target}: {why}")
    for rel, number, target in includes(root, "game/"):
        if not rel.startswith("game/app/") and target.startswith(GAME_OUTSIDE_APP):
            breaches.append(f"{rel}:{number}: includes {target}: only game/app joins the game to platform/")
    for path in sources(root, "engine/"):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if GAME_NAME in line.lower():
                    breaches.append(f"{rel}:{number}: names the game: the engine names no game")
    return breaches


def self_test():
    """A tree with one bad include per rule must give exactly those breaches."""
    with tempfile.TemporaryDirectory() as root:
        cases = [
            ("engine/scene/Bad.h", '#include "game/core/Globals.h"\n'),
            ("game/core/Bad.cpp", '#include "game/menus/SettingPanel.h"\n'),
            ("game/host/Bad.cpp", '#include "game/menus/RatePopup.h"\n'),
            ("game/menus/Bad.cpp", '#include "game/scenes/SceneTable.h"\n'),
            ("game/scenes/Bad.cpp", '#  include <game/menus/MenuCommon.h>\n'),
            ("game/core/Worse.cpp", '#include "platform/common/Host.h"\n'),
            ("engine/base/Name.cpp", 'const char* k = "Zuvirazov";\n'),
        ]
        good = [
            ("game/app/Fine.cpp", '#include "platform/common/Host.h"\n#include "game/menus/RatePopup.h"\n'),
            ("game/scenes/Fine.cpp", '#include "game/core/RecipeFrame.h"\n'),
            ("engine/base/Fine.cpp", '#include "engine/base/Log.h"\n'),
        ]
        for rel, text in cases + good:
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        found = check(root)
        flagged = sorted({b.split(":")[0] for b in found})
        expected = sorted(rel for rel, _ in cases)
        if flagged != expected:
            print("self-test: expected breaches in", expected, "but found", flagged)
            return 1
        print(f"self-test: {len(found)} deliberate breaches caught, clean files passed")
        return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    breaches = check(os.path.abspath(root))
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} layering breach(es)")
        return 1
    print("layers: every include points the right way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
