#!/usr/bin/env python3
"""Draws the game's icon from its own lollipop picture: icon.py LOLLY_SVG OUT_SVG [SIZE OUT_PNG]...

The lollipop (assets/art/pictures/lolly.svg) stands on a rounded tile of the
menu's pastel pink, so the icon changes when the picture does. Each SIZE OUT_PNG
pair is rasterised from the same SVG with rsvg-convert."""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"


def icon_svg(lolly_path):
    root = ET.parse(lolly_path).getroot()
    view = root.get("viewBox") or f"0 0 {root.get('width')} {root.get('height')}"
    _, _, w, h = (float(v) for v in re.split(r"[ ,]+", view.strip()))
    ET.register_namespace("", SVG)
    inner = "".join(ET.tostring(child, encoding="unicode") for child in root)
    # The drawing fills 84 % of the tile's height, centred.
    scale = 0.84 * 128 / h
    dx, dy = (128 - w * scale) / 2, (128 - h * scale) / 2
    return (f'<svg xmlns="{SVG}" width="128" height="128" viewBox="0 0 128 128">\n'
            f'  <rect x="2" y="2" width="124" height="124" rx="28" fill="#FDE8F0" stroke="#F2B8CF" stroke-width="3"/>\n'
            f'  <g transform="translate({dx:.3f} {dy:.3f}) scale({scale:.5f})">{inner}</g>\n'
            f'</svg>\n')


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        sys.exit(__doc__)
    text = icon_svg(argv[1])
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write(text)
    for size, png in zip(argv[3::2], argv[4::2]):
        subprocess.run(["rsvg-convert", "--format=png", "-w", size, "-h", size, "-o", png, argv[2]], check=True)


if __name__ == "__main__":
    main(sys.argv)
