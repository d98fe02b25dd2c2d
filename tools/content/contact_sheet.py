#!/usr/bin/env python3
"""Draws a contact sheet of every animal and its pieces, for a person to look at.

Usage: contact_sheet.py ASSETS_DIR OUT_PNG

Per animal: the full picture, the pieces tinted in turn (showing the cut lines), and the pieces
spread apart around their positions. Not part of assets/.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pipeline import pngio  # noqa: E402

TINTS = [(255, 80, 80), (80, 170, 255), (90, 210, 90), (255, 200, 40), (200, 90, 255), (255, 140, 60)]


def tile(assets, animal, tmp):
    with open(os.path.join(assets, "Animals", animal + ".json"), encoding="utf-8") as f:
        cfg = json.load(f)
    full = pngio.read_png(os.path.join(assets, cfg["fullSprite"]))
    w, h = full.w, full.h
    tinted = pngio.Image(w, h)
    spread = pngio.Image(int(w * 1.4), int(h * 1.4))
    for n, part in enumerate(cfg["parts"]):
        p = pngio.read_png(os.path.join(assets, part["sprite"]))
        px, py = part["position"]
        left = int(round(px - p.w / 2.0))
        top = int(round(h - py - p.h / 2.0))
        tr, tg, tb = TINTS[n % len(TINTS)]
        dx = int((px - w / 2.0) * 0.4 + 0.2 * w)
        dy = int(((h - py) - h / 2.0) * 0.4 + 0.2 * h)
        for y in range(p.h):
            for x in range(p.w):
                s = (y * p.w + x) * 4
                a = p.px[s + 3]
                if not a:
                    continue
                d = ((top + y) * w + left + x) * 4
                r, g, b = p.px[s], p.px[s + 1], p.px[s + 2]
                tinted.px[d:d + 4] = bytes(((r + tr) // 2, (g + tg) // 2, (b + tb) // 2, a))
                d2 = ((top + y + dy) * spread.w + left + x + dx) * 4
                spread.px[d2:d2 + 4] = p.px[s:s + 4]
    names = []
    for tag, img in (("full", full), ("cut", tinted), ("spread", spread)):
        path = os.path.join(tmp, f"{animal}_{tag}.png")
        pngio.write_png(path, img)
        names.append(path)
    row = os.path.join(tmp, f"{animal}_row.png")
    subprocess.run(["montage", *names, "-tile", "3x1", "-geometry", "420x350+6+6", "-background", "#e8e8e0",
                    "-title", f"{animal}  ({len(cfg['parts'])} pieces, {w}x{h})", "-pointsize", "14", row], check=True)
    return row


def main():
    assets, out = sys.argv[1], sys.argv[2]
    names = sorted(n[:-5] for n in os.listdir(os.path.join(assets, "Animals")) if n.endswith(".json"))
    with tempfile.TemporaryDirectory() as tmp:
        rows = [tile(assets, a, tmp) for a in names]
        subprocess.run(["montage", *rows, "-tile", os.environ.get("TILE", "4x"), "-geometry", "+4+4", "-background", "#ffffff", out], check=True)
    print(out)


if __name__ == "__main__":
    main()
