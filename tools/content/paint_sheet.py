#!/usr/bin/env python3
"""Draws every animal of one location painted as mode 2 paints it, in three random colour sets,
for a person to look at: each piece's paint variant multiplied by a colour of any hue with
saturation and value in [0.5, 1], the pieces at their places, next to the full picture.

Usage: paint_sheet.py ASSETS_DIR LOCATION OUT_PNG [SEED]
"""

import colorsys
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pipeline import pngio  # noqa: E402

SETS = 3


def painted(assets, cfg, rng):
    full = pngio.read_png(os.path.join(assets, cfg["fullSprite"]))
    w, h = full.w, full.h
    out = pngio.Image(w, h)
    for part in cfg["parts"]:
        p = pngio.read_png(os.path.join(assets, part.get("paint", part["sprite"])))
        r, g, b = colorsys.hsv_to_rgb(rng.random(), rng.uniform(0.5, 1.0), rng.uniform(0.5, 1.0))
        px, py = part["position"]
        left = int(round(px - p.w / 2.0))
        top = int(round(h - py - p.h / 2.0))
        for y in range(p.h):
            for x in range(p.w):
                s = (y * p.w + x) * 4
                a = p.px[s + 3]
                if not a:
                    continue
                d = ((top + y) * w + left + x) * 4
                out.px[d:d + 4] = bytes((int(p.px[s] * r), int(p.px[s + 1] * g), int(p.px[s + 2] * b), a))
    return full, out


def main():
    assets, location, out = sys.argv[1], sys.argv[2], sys.argv[3]
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    with open(os.path.join(assets, "WorldMap", location + ".json"), encoding="utf-8") as f:
        animals = json.load(f)["animals"]
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for animal in animals:
            with open(os.path.join(assets, "Animals", animal + ".json"), encoding="utf-8") as f:
                cfg = json.load(f)
            for n in range(SETS):
                full, img = painted(assets, cfg, rng)
                if n == 0:
                    tiles.append(os.path.join(assets, cfg["fullSprite"]))
                path = os.path.join(tmp, f"{animal}_{n}.png")
                pngio.write_png(path, img)
                tiles.append(path)
        subprocess.run(["montage", *tiles, "-tile", f"{SETS + 1}x", "-geometry", "300x240+6+6",
                        "-background", "#fff8ea", out], check=True)
    print(out)


if __name__ == "__main__":
    main()
