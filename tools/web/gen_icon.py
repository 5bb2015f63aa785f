#!/usr/bin/env python3
"""Draws the game's icon, the interface's trophy on the Battle button's green, with the sprite tool's shapes:
icon-192.png and icon-512.png (home screens, the web app manifest, the desktop's icon theme) and favicon.ico
(a 32 px PNG inside an icon file, as every browser reads it).

usage: gen_icon.py OUT_FOLDER
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_sprites as s  # noqa: E402


def scaled(sdf, scale):
    return lambda x, y: sdf(x / scale, y / scale) * scale


def icon(size):
    """Full bleed, so a home screen's mask may round it as it likes; the trophy keeps to the middle."""
    k = size / s.CELL
    half = s.CELL / 2
    shrink = 0.7  # the trophy at 70 % of the cell, centred

    def placed(sdf):
        return lambda x, y: sdf((x - half) / shrink + half, (y - half) / shrink + half + 2) * shrink

    layers = [(s.rbox(half, half, half, half, 0), s.hexcolor("#3DBE5A")),
              (s.circle(half, half, 50), s.hexcolor("#2E9C47")),
              (s.circle(half, half, 46), s.hexcolor("#4CD964"))]
    layers += [(placed(sdf), colour) for sdf, colour in s.trophy()]
    pixels = s.render(size, size, [(scaled(sdf, k), colour) for sdf, colour in layers])
    rows = []
    for row in pixels:
        line = bytearray()
        for r, g, b, a in row:
            line += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))
        rows.append(line)
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        s.write_png(os.path.join(out, f"icon-{size}.png"), size, size, icon(size))
    small = os.path.join(out, "favicon.png")
    s.write_png(small, 32, 32, icon(32))
    with open(small, "rb") as f:
        png = f.read()
    os.remove(small)
    # An icon file of one PNG image: the header, one directory entry, the picture.
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(png), 6 + 16)
    with open(os.path.join(out, "favicon.ico"), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1) + entry + png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
