#!/usr/bin/env python3
"""The .deb of the build: made by CPack, validated, unpacked, played.

  installed_package_test.py --build BUILD --source SOURCE

1. cpack makes zuvirazov_<version>_amd64.deb from the build.
2. desktop-file-validate, appstreamcli and lintian check it (each skipped with
   a line when it is not installed; an error of any fails the test).
3. dpkg-deb -x unpacks it into a temporary root; the installed binary plays
   from there to the first recipe scene, headless, with HOME in the temporary
   folder and, where a mount namespace can be had, the source and build trees
   hidden under empty folders.
4. Its dump shows the scene, no missing asset, and the files written are only
   in its XDG data folder.
Exit 77 when dpkg-deb or cpack is missing."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

# From the splash into the first recipe: the menu takes taps 5.1 s after it
# opens, Play, the street pans to its last cart, back to the first cart.
PLAY_TO_THE_FIRST_RECIPE = """wait 8
tap 317 252
wait 9
drag 60 600 610 600 0.3
drag 60 600 610 600 0.3
drag 60 600 610 600 0.3
drag 60 600 610 600 0.3
wait 0.5
tap 320 453
wait 4.5
dump -
"""

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(77)


def tree(root):
    """Every file below root with its size and modification time."""
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns)
    return found


def validators(deb, unpacked):
    apps = os.path.join(unpacked, "usr/share/applications")
    metainfo = os.path.join(unpacked, "usr/share/metainfo")
    desktop = [os.path.join(apps, f) for f in sorted(os.listdir(apps))]
    meta = [os.path.join(metainfo, f) for f in sorted(os.listdir(metainfo))]
    check(len(desktop) == 1 and len(meta) == 1, f"one desktop entry and one AppStream file: {desktop} {meta}")
    runs = [
        ("desktop-file-validate", ["desktop-file-validate", *desktop]),
        ("appstreamcli", ["appstreamcli", "validate", "--no-net", "--pedantic", *meta]),
        ("lintian", ["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb]),
    ]
    for name, command in runs:
        if not shutil.which(command[0]):
            print(f"SKIPPED {name}: not installed (deps/debian-packages.txt lists it)")
            continue
        run = subprocess.run(command, capture_output=True, text=True)
        output = (run.stdout + run.stderr).strip()
        print(f"     {name}:\n       " + "\n       ".join(output.splitlines() or ["(no remarks)"]))
        check(run.returncode == 0, f"{name} accepts the package")


def hidden_run(command, env, hide):
    """Runs command with the folders of `hide` covered by empty ones, when this
    machine gives a mount namespace; else as it is (said on a line)."""
    if shutil.which("unshare"):
        probe = subprocess.run(["unshare", "--mount", "--map-root-user", "true"], capture_output=True)
        if probe.returncode == 0:
            mounts = " ".join(f"mount -t tmpfs -o ro tmpfs '{h}' &&" for h in hide)
            shell = f"{mounts} exec \"$@\""
            return subprocess.run(["unshare", "--mount", "--map-root-user", "sh", "-c", shell, "sh", *command],
                                  env=env, capture_output=True, text=True, timeout=200), True
    print("     (no mount namespace here: the build tree stays visible; the binary names no path into it)")
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=200), False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    build, source = os.path.realpath(args.build), os.path.realpath(args.source)
    for tool in ("dpkg-deb", "cpack"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")

    work = tempfile.mkdtemp(prefix="zv-package-")
    try:
        out = os.path.join(work, "out")
        made = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                              capture_output=True, text=True)
        check(made.returncode == 0, "cpack makes the package" + ("" if made.returncode == 0 else ": " + made.stdout + made.stderr))
        debs = [f for f in os.listdir(out) if f.endswith("_amd64.deb")] if os.path.isdir(out) else []
        check(len(debs) == 1 and debs[0].startswith("zuvirazov_"), f"one zuvirazov_<version>_amd64.deb: {debs}")
        if failures:
            return 1
        deb = os.path.join(out, debs[0])
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True).stdout
        print(f"     Depends: {fields.strip()}")
        for lib in ("libsdl2-2.0", "libsdl2-mixer", "libsqlite3", "libegl1", "libgles2", "zlib1g"):
            check(lib in fields, f"the package depends on {lib}")

        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        validators(deb, root)
        binary = os.path.join(root, "usr/bin/zuvirazov")
        check(os.access(binary, os.X_OK), "usr/bin/zuvirazov is there")
        check(os.path.isfile(os.path.join(root, "usr/share/zuvirazov/manifest.json")),
              "the assets are in usr/share/zuvirazov")
        with open(binary, "rb") as f:
            check(build.encode() not in f.read(), "the installed binary names no path of the build tree")

        home = os.path.join(work, "home")
        scratch = os.path.join(work, "tmp")
        inputs = os.path.join(work, "in")
        for d in (home, scratch, inputs):
            os.makedirs(d)
        script = os.path.join(inputs, "first-recipe.txt")
        with open(script, "w") as f:
            f.write(PLAY_TO_THE_FIRST_RECIPE)
        env = {"HOME": home, "PATH": "/usr/bin:/bin", "TMPDIR": scratch, "LANG": "C.UTF-8"}
        before = tree(work)
        # The outermost folders only: a build inside the source is hidden with it.
        hide = [d for d in sorted({source, build}) if not any(d.startswith(o + os.sep) for o in {source, build})]
        run, hidden = hidden_run([binary, "--headless", "--device", "640x1136", "--script", script], env, hide)
        check(run.returncode == 0, f"the installed game plays (exit {run.returncode}): {run.stderr[-600:]}")
        if run.returncode == 0:
            text = run.stdout[run.stdout.index("{"):] if "{" in run.stdout else "{}"
            state = json.loads(text)
            check(state.get("scene") == "Candy_View_1", f"it reaches the first recipe scene: {state.get('scene')}")
            check(state.get("missing") == [], f"it found every asset it asked for: {state.get('missing')}")
        after = tree(work)
        data = os.path.join("home", ".local", "share", "zuvirazov") + os.sep
        written = sorted(p for p in after if after[p] != before.get(p))
        check(any(p.startswith(data) for p in written), f"it wrote its store to {data}: {written}")
        stray = [p for p in written if not p.startswith(data)]
        check(not stray, f"it wrote nothing outside its data folder: {stray}")
        check(not (set(before) - set(after)), "it removed nothing")
        print(f"     played from {root}" + (" with the build tree hidden" if hidden else ""))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{'0 failed' if not failures else str(len(failures)) + ' failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
