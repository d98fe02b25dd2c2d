#!/usr/bin/env python3
"""Draws poses of a skeleton, for a person to check a figure and its animations by eye.

Usage: preview.py ASSETS_DIR SKELETON_PATH OUT_PNG [ANIMATION ...]

Each row shows one animation at eight moments (the first row is the rest pose). Follows the
skeleton format: bone local transform = translate, rotate, scale; y up; angles counter-clockwise.
"""

import base64
import json
import math
import os
import subprocess
import sys
import tempfile


def bezier_y(c, x):
    cx1, cy1, cx2, cy2 = c
    lo, hi = 0.0, 1.0
    for _ in range(40):
        t = (lo + hi) / 2
        bx = 3 * (1 - t) ** 2 * t * cx1 + 3 * (1 - t) * t * t * cx2 + t ** 3
        if bx < x:
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return 3 * (1 - t) ** 2 * t * cy1 + 3 * (1 - t) * t * t * cy2 + t ** 3


def sample(keys, time, fields):
    if not keys:
        return None
    if time <= keys[0]["time"]:
        return [keys[0].get(f, 0) for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= time < b["time"]:
            span = b["time"] - a["time"]
            u = (time - a["time"]) / span if span > 0 else 1
            curve = a.get("ease", "linear")
            if curve == "hold":
                u = 0
            elif isinstance(curve, list):
                u = bezier_y(curve, u)
            return [a.get(f, 0) + (b.get(f, 0) - a.get(f, 0)) * u for f in fields]
    return [keys[-1].get(f, 0) for f in fields]


def mat_mul(a, b):
    return [a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5]]


def local(x, y, rot, sx, sy):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return [c * sx, s * sx, -s * sy, c * sy, x, y]


def pose_svg(assets, skel, anim, time, cell):
    bones = {}
    world = {}
    tl = anim.get("bones", {}) if anim else {}
    for b in skel["bones"]:
        name = b["name"]
        x, y = b.get("x", 0), b.get("y", 0)
        rot = b.get("angle", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        t = tl.get(name, {})
        v = sample(t.get("turn"), time, ["value"])
        if v:
            rot += v[0]
        v = sample(t.get("move"), time, ["x", "y"])
        if v:
            x, y = x + v[0], y + v[1]
        v = sample(t.get("scale"), time, ["x", "y"])
        if v:
            sx, sy = sx * v[0], sy * v[1]
        m = local(x, y, rot, sx, sy)
        world[name] = mat_mul(world[b["parent"]], m) if b.get("parent") else m
        bones[name] = b
    w, h = skel["size"]
    scale = cell / max(w, h) * 0.7
    out = []
    st = anim.get("layers", {}) if anim else {}
    for slot in skel["layers"]:
        att = slot.get("picture")
        keys = st.get(slot["name"], {}).get("picture")
        if keys:
            cur = keys[0]
            for k in keys:
                if k["time"] <= time:
                    cur = k
            att = cur["name"]
        if not att:
            continue
        a = slot["pictures"][att]
        with open(os.path.join(assets, a["sprite"]), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        from pipeline import pngio  # noqa: E402
        iw, ih = pngio.png_size(os.path.join(assets, a["sprite"]))
        m = mat_mul(world[slot["bone"]], local(a.get("x", 0), a.get("y", 0), a.get("angle", 0),
                                                a.get("scaleX", 1), a.get("scaleY", 1)))
        # skeleton (y up) -> picture (y down), then the sprite centred on its attachment point
        flip = [1, 0, 0, -1, 0, 0]
        m = mat_mul(flip, mat_mul(m, flip))
        m = mat_mul(m, [1, 0, 0, 1, -iw / 2, -ih / 2])
        out.append(f'<image width="{iw}" height="{ih}" transform="matrix({" ".join(f"{v:.4f}" for v in m)})" '
                   f'href="data:image/png;base64,{data}"/>')
    return (f'<g transform="translate({cell / 2} {cell * 0.8}) scale({scale:.4f})">'
            f'<line x1="-3000" y1="0" x2="3000" y2="0" stroke="#c00" stroke-width="4"/>' + "".join(out) + "</g>")


def main():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    assets, skel_path, out_png = sys.argv[1:4]
    with open(os.path.join(assets, skel_path), encoding="utf-8") as f:
        skel = json.load(f)
    wanted = sys.argv[4:] or [a["name"] for a in skel["animations"]]
    rows = [None] + [a for a in skel["animations"] if a["name"] in wanted]
    cell, cols = int(os.environ.get("CELL", "260")), int(os.environ.get("COLS", "8"))
    body = []
    for r, anim in enumerate(rows):
        dur = (anim.get("length") if anim else 0) or 0
        for c in range(cols if anim else 1):
            t = dur * c / (cols - 1) if anim else 0
            body.append(f'<g transform="translate({c * cell} {r * cell})"><rect width="{cell - 4}" height="{cell - 4}" '
                        f'fill="#eef"/>{pose_svg(assets, skel, anim, t, cell)}'
                        f'<text x="6" y="18" font-size="14" font-family="DejaVu Sans">'
                        f'{anim["name"] if anim else "setup"} {t:.2f}s</text></g>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cell}" height="{len(rows) * cell}">'
           + "".join(body) + "</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", out_png, f.name], check=True)
    os.remove(f.name)


if __name__ == "__main__":
    main()
