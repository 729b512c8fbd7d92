#!/usr/bin/env python3
"""Art build tool: expands picture families from a template and a table,
rasterises SVG to PNG with rsvg-convert and writes the asset manifest.

Standard library only, so a fresh machine needs nothing but python3 and
librsvg2-bin.

  artgen.py outputs  FAMILY.json                 print the PNG names a family makes
  artgen.py family   FAMILY.json SVGDIR OUTDIR   expand and rasterise one family
  artgen.py picture  IN.svg OUT.png              rasterise one picture
  artgen.py manifest OUT.json ASSETDIR PICTURES.txt FAMILY.json...

A family with "each": "COLUMN" makes one picture per element of each row's
list COLUMN (the slices of a fruit): its format has two %d, the row's number
and the element's (from 1, also given to the template as ${part}).

Every failure is reported as one line "artgen: <what>: <why>" and exit status 1.
"""
import concurrent.futures
import json
import os
import re
import shutil
import struct
import subprocess
import sys
from xml.sax.saxutils import escape as xml_escape


class ArtError(Exception):
    pass


# ---------------------------------------------------------------- colours

def parse_colour(text, where):
    m = re.fullmatch(r"#([0-9a-fA-F]{6})", str(text).strip())
    if not m:
        raise ArtError(f"{where}: '{text}' is not a colour of the form #RRGGBB")
    v = int(m.group(1), 16)
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def fmt_colour(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(c))) for c in rgb)


def mix(rgb, other, t):
    return tuple(a + (b - a) * t for a, b in zip(rgb, other))


def colour_tones(name, value, where):
    """A colour column X also gives X_dark (outline), X_shade (shadow tone)
    and X_light (highlight tone), so a table row names a colour only once."""
    rgb = parse_colour(value, where)
    return {
        name: fmt_colour(rgb),
        name + "_dark": fmt_colour(mix(rgb, (40, 20, 40), 0.45)),
        name + "_shade": fmt_colour(mix(rgb, (40, 20, 60), 0.18)),
        name + "_light": fmt_colour(mix(rgb, (255, 255, 255), 0.5)),
    }


# ---------------------------------------------------------------- families

def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise ArtError(f"{path}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise ArtError(f"{path}: malformed JSON at line {e.lineno}: {e.msg}")


def load_family(path):
    fam = load_json(path)
    if not isinstance(fam, dict):
        raise ArtError(f"{path}: a family is a JSON object")
    base = os.path.dirname(os.path.abspath(path))
    for key in ("format", "template", "table"):
        if not isinstance(fam.get(key), str):
            raise ArtError(f"{path}: missing text field '{key}'")
    fmt = fam["format"]
    each = fam.get("each")
    if each is not None and not (isinstance(each, str) and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", each)):
        raise ArtError(f"{path}: 'each' must name a list column of the table")
    want = 1 if each is None else 2
    if fmt.count("%d") != want or not fmt.endswith(".png") or "/" in fmt or "%" in fmt.replace("%d", ""):
        raise ArtError(f"{path}: format '{fmt}' must be a file name ending in .png with "
                       + ("one %d" if want == 1 else "two %d (row, element of 'each')"))
    fam["template_path"] = os.path.join(base, fam["template"])
    fam["table_path"] = os.path.join(base, fam["table"])
    table = load_json(fam["table_path"])
    rows = table.get("rows") if isinstance(table, dict) else None
    if not isinstance(rows, list) or not rows:
        raise ArtError(f"{fam['table_path']}: a table is an object with a non-empty list 'rows'")
    colour_columns = set(table.get("colours", []))
    params = fam.get("params", {})
    if not isinstance(params, dict):
        raise ArtError(f"{path}: 'params' must be an object")
    members = []
    seen = set()
    row_numbers = []
    parts = {}
    for i, row in enumerate(rows):
        where = f"{fam['table_path']}: row {i + 1}"
        if not isinstance(row, dict):
            raise ArtError(f"{where}: a row is an object")
        values = {}
        for k, v in row.items():
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", k):
                raise ArtError(f"{where}: bad column name '{k}'")
            if k in colour_columns:
                values.update(colour_tones(k, v, f"{where}, column {k}"))
            else:
                values[k] = str(v)
        if "file" in row:          # an extra picture drawn from the same template
            if each is not None:
                raise ArtError(f"{where}: a family made of '{each}' elements has no extra pictures")
            name = str(row["file"])
            n = None
        else:
            n = row.get("number")
            if not isinstance(n, int) or n < 0:
                raise ArtError(f"{where}: 'number' must be a whole number")
            row_numbers.append(n)
            name = fmt.replace("%d", str(n), 1)
        if each is None:
            pictures = [(name, values)]
        else:
            elements = row.get(each)
            if not isinstance(elements, list) or not elements or not all(isinstance(e, dict) for e in elements):
                raise ArtError(f"{where}: '{each}' must be a non-empty list of objects")
            pictures = []
            for j, element in enumerate(elements, 1):
                v = dict(values)
                v.pop(each, None)
                for k, x in element.items():
                    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", k):
                        raise ArtError(f"{where}, {each} {j}: bad column name '{k}'")
                    if k in colour_columns:
                        v.update(colour_tones(k, x, f"{where}, {each} {j}, column {k}"))
                    else:
                        v[k] = str(x)
                v["part"] = str(j)
                pictures.append((name.replace("%d", str(j), 1), v))
            parts[n] = len(elements)
        for pname, v in pictures:
            # A parameter may name columns of the row: "${w}" takes the row's w.
            for k, x in params.items():
                v[k] = PLACEHOLDER.sub(lambda m: v.get(m.group(1), m.group(0)), str(x))
            if not re.fullmatch(r"[A-Za-z0-9_\-]+\.png", pname):
                raise ArtError(f"{where}: '{pname}' is not a plain .png file name")
            if pname in seen:
                raise ArtError(f"{where}: picture '{pname}' is made twice")
            seen.add(pname)
            members.append((pname, v, n))
    numbers = sorted(row_numbers)
    if not numbers or numbers != list(range(numbers[0], numbers[-1] + 1)):
        raise ArtError(f"{fam['table_path']}: numbers must run without gaps (got {numbers})")
    if each is not None:
        fam["parts"] = [parts[k] for k in numbers]
    fam["members"] = members
    fam["from"], fam["to"] = numbers[0], numbers[-1]
    return fam


PLACEHOLDER = re.compile(r"\$\{([A-Za-z_][A-Za-z0-9_]*)\}")


def expand(template_text, values, where):
    missing = sorted({m.group(1) for m in PLACEHOLDER.finditer(template_text)} - values.keys())
    if missing:
        raise ArtError(f"{where}: the table gives no value for {', '.join('${%s}' % m for m in missing)}")
    # Values are text in an XML document: a name like "salt & pepper" must not break it.
    return PLACEHOLDER.sub(lambda m: xml_escape(values[m.group(1)], {'"': "&quot;", "'": "&apos;"}), template_text)


# ---------------------------------------------------------------- rasterising

def rsvg():
    exe = shutil.which("rsvg-convert")
    if not exe:
        raise ArtError("rsvg-convert not found (install librsvg2-bin)")
    return exe


def rasterise(svg_path, png_path):
    tmp = png_path + ".part"
    try:
        r = subprocess.run([rsvg(), "--format=png", "--keep-aspect-ratio", "-o", tmp, svg_path],
                           capture_output=True, text=True)
    except OSError as e:
        raise ArtError(f"{svg_path}: cannot run rsvg-convert: {e.strerror}")
    if r.returncode != 0:
        if os.path.exists(tmp):
            os.remove(tmp)
        msg = (r.stderr.strip().splitlines() or ["unknown error"])[-1]
        raise ArtError(f"{svg_path}: not a drawable SVG: {msg}")
    os.replace(tmp, png_path)   # a failed run never leaves a half-written picture


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError as e:
        raise ArtError(f"{path}: cannot read: {e.strerror}")
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ArtError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


# ---------------------------------------------------------------- commands

def cmd_outputs(family_json):
    for name, _, _ in load_family(family_json)["members"]:
        print(name)


def cmd_family(family_json, svg_dir, out_dir):
    fam = load_family(family_json)
    try:
        with open(fam["template_path"], encoding="utf-8") as f:
            template = f.read()
    except OSError as e:
        raise ArtError(f"{fam['template_path']}: cannot read: {e.strerror}")
    os.makedirs(svg_dir, exist_ok=True)
    os.makedirs(out_dir, exist_ok=True)
    jobs = []
    for name, values, _ in fam["members"]:
        svg = expand(template, values, f"{fam['template_path']} for {name}")
        svg_path = os.path.join(svg_dir, name[:-4] + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg)
        jobs.append((svg_path, os.path.join(out_dir, name)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for fut in [pool.submit(rasterise, s, p) for s, p in jobs]:
            fut.result()


def cmd_picture(svg_path, png_path):
    if not os.path.isfile(svg_path):
        raise ArtError(f"{svg_path}: no such picture source")
    os.makedirs(os.path.dirname(os.path.abspath(png_path)), exist_ok=True)
    rasterise(svg_path, png_path)


def cmd_fill(svg_path, png_path, *assignments):
    """A single picture whose ${name} placeholders come from NAME=VALUE arguments."""
    if not os.path.isfile(svg_path):
        raise ArtError(f"{svg_path}: no such picture source")
    values = {}
    for a in assignments:
        name, eq, value = a.partition("=")
        if not eq or not name:
            raise ArtError(f"{svg_path}: \"{a}\" is not NAME=VALUE")
        values[name] = value
    with open(svg_path, encoding="utf-8") as f:
        text = expand(f.read(), values, svg_path)
    os.makedirs(os.path.dirname(os.path.abspath(png_path)), exist_ok=True)
    filled = os.path.abspath(png_path) + ".filled.svg"
    with open(filled, "w", encoding="utf-8") as f:
        f.write(text)
    try:
        rasterise(filled, png_path)
    finally:
        os.remove(filled)


def cmd_manifest(out_json, asset_dir, pictures_txt, *family_jsons):
    pictures = {}
    try:
        with open(pictures_txt, encoding="utf-8") as f:
            singles = [l.strip() for l in f if l.strip()]
    except OSError as e:
        raise ArtError(f"{pictures_txt}: cannot read: {e.strerror}")
    families = []
    names = list(singles)
    for fj in family_jsons:
        fam = load_family(fj)
        entry = {"format": fam["format"], "from": fam["from"], "to": fam["to"]}
        if "parts" in fam:   # two-number family: element count per row number
            entry["parts"] = fam["parts"]
        families.append(entry)
        names += [n for n, _, _ in fam["members"]]
    for n in names:
        w, h = png_size(os.path.join(asset_dir, n))
        pictures[n] = {"width": w, "height": h}
    doc = {
        "pictures": [{"name": n, "width": pictures[n]["width"], "height": pictures[n]["height"]}
                     for n in sorted(pictures)],
        "families": sorted(families, key=lambda f: f["format"]),
    }
    text = json.dumps(doc, indent=1) + "\n"
    old = None
    if os.path.exists(out_json):
        with open(out_json, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        tmp = out_json + ".part"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, out_json)
    else:
        os.utime(out_json)


COMMANDS = {"outputs": (cmd_outputs, 1), "family": (cmd_family, 3),
            "picture": (cmd_picture, 2), "fill": (cmd_fill, None), "manifest": (cmd_manifest, None)}


def main(argv):
    if len(argv) < 2 or argv[1] not in COMMANDS:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    fn, nargs = COMMANDS[argv[1]]
    args = argv[2:]
    if (nargs is not None and len(args) != nargs) or (nargs is None and len(args) < 2):
        print(f"artgen: wrong number of arguments for '{argv[1]}'", file=sys.stderr)
        return 2
    try:
        fn(*args)
    except ArtError as e:
        print(f"artgen: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
