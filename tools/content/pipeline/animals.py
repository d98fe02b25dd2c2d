"""Animals: the full picture, its pieces for the assembly modes, and its living skeleton.

The full picture is the emoji rendered so that its long side is about 512 px, trimmed to its
opaque pixels. The pieces are a partition of the full picture's pixels: k-means centres over the
opaque area, then nearest-centre cells measured in gently warped coordinates, so the cut lines
are smooth curves instead of straight edges. Every pixel belongs to exactly one piece, so the
pieces put back at their positions give the full picture again.
"""

import json
import math
import os
from collections import deque

from . import pngio, svgkit

LONG_SIDE = 512


def render_full(code, out_png, work):
    """Renders emoji `code` with its long side at LONG_SIDE px, trimmed; returns the Image."""
    probe = os.path.join(work, code + "_probe.png")
    svgkit.render(svgkit.document(1024, 1024, svgkit.emoji_inner(code), view=(0, 0, 36, 36)), probe)
    img = pngio.read_png(probe)
    os.remove(probe)
    x0, y0, x1, y1 = img.opaque_bbox()
    unit = 36.0 / 1024.0
    ux0, uy0, uw, uh = x0 * unit, y0 * unit, (x1 - x0) * unit, (y1 - y0) * unit
    ppu = (LONG_SIDE - 2) / max(uw, uh)
    margin = 3.0 / ppu
    vw, vh = uw + 2 * margin, uh + 2 * margin
    w, h = int(round(vw * ppu)), int(round(vh * ppu))
    doc = svgkit.document(w, h, svgkit.emoji_inner(code), view=(ux0 - margin, uy0 - margin, vw, vh))
    tmp = out_png + ".raw.png"
    svgkit.render(doc, tmp)
    full = pngio.read_png(tmp)
    os.remove(tmp)
    full = full.crop(*full.opaque_bbox())
    pngio.write_png(out_png, full)
    return full


def _piece_count(area):
    if area < 55000:
        return 3
    if area < 90000:
        return 4
    if area < 125000:
        return 5
    return 6


def _kmeans(points, k, iterations=16):
    """Deterministic k-means: farthest-point start, then Lloyd steps."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    first = max(points, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
    centres = [first]
    while len(centres) < k:
        centres.append(max(points, key=lambda p: min((p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2 for c in centres)))
    for _ in range(iterations):
        sums = [[0.0, 0.0, 0] for _ in centres]
        for x, y in points:
            best = min(range(k), key=lambda i: (x - centres[i][0]) ** 2 + (y - centres[i][1]) ** 2)
            s = sums[best]
            s[0] += x
            s[1] += y
            s[2] += 1
        centres = [(s[0] / s[2], s[1] / s[2]) if s[2] else c for s, c in zip(sums, centres)]
    return centres


def _components(labels, w, h, lab):
    """Connected components (4-neighbour) of the pixels carrying label `lab`."""
    seen = bytearray(w * h)
    comps = []
    for start in range(w * h):
        if labels[start] != lab or seen[start]:
            continue
        comp = []
        seen[start] = 1
        q = deque([start])
        while q:
            i = q.popleft()
            comp.append(i)
            x, y = i % w, i // w
            for j, ok in ((i - 1, x > 0), (i + 1, x < w - 1), (i - w, y > 0), (i + w, y < h - 1)):
                if ok and not seen[j] and labels[j] == lab:
                    seen[j] = 1
                    q.append(j)
        comps.append(comp)
    comps.sort(key=len, reverse=True)
    return comps


def _neighbour_label(labels, w, h, comp, own):
    counts = {}
    for i in comp:
        x, y = i % w, i // w
        for j, ok in ((i - 1, x > 0), (i + 1, x < w - 1), (i - w, y > 0), (i + w, y < h - 1)):
            if ok:
                lj = labels[j]
                if lj >= 0 and lj != own:
                    counts[lj] = counts.get(lj, 0) + 1
    if not counts:
        return None
    return max(sorted(counts), key=lambda k: counts[k])


def cut(full, seed):
    """Splits the picture into 3 to 6 compact pieces; returns a label per pixel (-1 transparent)."""
    w, h, px = full.w, full.h, full.px
    opaque = [i for i in range(w * h) if px[i * 4 + 3] > 0]
    solid = sum(1 for i in opaque if px[i * 4 + 3] > 127)
    k = _piece_count(solid)
    sample = [(i % w, i // w) for i in opaque if (i % w) % 3 == 0 and (i // w) % 3 == 0 and px[i * 4 + 3] > 127]
    centres = _kmeans(sample, k)
    amp = 0.035 * max(w, h)
    lam = 0.36 * max(w, h)
    ph1, ph2 = 1.3 + seed * 0.7, 2.1 + seed * 1.1

    def warp(x, y):
        return (x + amp * math.sin(2 * math.pi * y / lam + ph1), y + amp * math.sin(2 * math.pi * x / lam + ph2))

    wc = [warp(*c) for c in centres]
    labels = [-1] * (w * h)
    for i in opaque:
        wx, wy = warp(i % w, i // w)
        best, bd = 0, 1e30
        for n, (cx, cy) in enumerate(wc):
            d = (wx - cx) ** 2 + (wy - cy) ** 2
            if d < bd:
                best, bd = n, d
        labels[i] = best
    # Stray islands of a piece join the neighbouring piece they touch most.
    for _ in range(3):
        changed = False
        for lab in range(k):
            for comp in _components(labels, w, h, lab)[1:]:
                other = _neighbour_label(labels, w, h, comp, lab)
                if other is not None:
                    for i in comp:
                        labels[i] = other
                    changed = True
        if not changed:
            break
    # Pieces too small to pick up join a neighbour (never below three pieces).
    total = len(opaque)
    while True:
        sizes = {}
        for lab in labels:
            if lab >= 0:
                sizes[lab] = sizes.get(lab, 0) + 1
        if len(sizes) <= 3:
            break
        small = min(sorted(sizes), key=lambda s: sizes[s])
        if sizes[small] >= 0.04 * total:
            break
        comp = [i for i in opaque if labels[i] == small]
        other = _neighbour_label(labels, w, h, comp, small)
        if other is None:
            break
        for i in comp:
            labels[i] = other
    # Renumber pieces top-left first, so part order is stable and reads naturally.
    present = sorted(set(lab for lab in labels if lab >= 0))
    first_index = {lab: min(i for i in opaque if labels[i] == lab) for lab in present}
    order = sorted(present, key=lambda lab: first_index[lab])
    remap = {lab: n for n, lab in enumerate(order)}
    return [remap[lab] if lab >= 0 else -1 for lab in labels], len(order)


# The paint variant: grey levels from the picture's lightness, the animal's own body tone lifted
# to white and near-black kept black, so that a tint multiplies into the light areas (colour)
# while outlines, eyes and nostrils stay dark. Large dark markings (a cow's spots, a skunk's fur)
# are lifted to a mid tone instead, so that they take the colour too rather than staying near
# black whatever the child paints: mode 2 deals colours of value 0.5 and up, and a grey at or
# above PAINT_DARK_LIMIT keeps a painted pixel at value 0.3 or more.
PAINT_DARK = 0.15        # lightness at or below which a pixel starts black
PAINT_BODY_SHARE = 0.70  # the lightness this share of the opaque pixels reaches becomes white...
PAINT_WHITE_MIN = 0.42   # ...but never below this (a cow's black spots stay spots)
PAINT_WHITE_MAX = 0.85   # ...nor above this (a pale animal still paints evenly)
PAINT_DARK_LIMIT = 0.6   # grey under this is dark: a value-0.5 colour paints it under 0.3
PAINT_MID_LOW = 0.62     # a large marking's darkest grey after lifting...
PAINT_MID_HIGH = 0.76    # ...and its lightest, so the marking keeps its own shading
# A dark area is a detail, kept dark, when it is thin (no pixel deeper inside it than this many
# pixels, at the 512 px picture size: outlines, whiskers) or small (at most this share of the
# animal's opaque pixels: eyes, nostrils). Only near-black stays dark in a detail: the darker
# shades of a body colour (a dragon's ridges) are lifted like a marking.
PAINT_DETAIL_DEPTH = 9
PAINT_DETAIL_SHARE = 0.012
PAINT_DETAIL_BLACK = 0.3  # grey under which a detail's pixel is near-black


def _lightness(px, i):
    return (0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2]) / 255.0


def paint_white_point(full):
    """The lightness mapped to white: what PAINT_BODY_SHARE of the animal's pixels reach."""
    levels = sorted(_lightness(full.px, i * 4) for i in range(full.w * full.h)
                    if full.px[i * 4 + 3] > 128)
    if not levels:
        return 1.0
    level = levels[int(len(levels) * (1.0 - PAINT_BODY_SHARE))]
    return min(PAINT_WHITE_MAX, max(PAINT_WHITE_MIN, level))


def _depth(mask, w, h):
    """Chamfer distance (3-4, in pixels) of every pixel in `mask` to the nearest pixel outside it
    (or the picture's border); 0 outside the mask."""
    big = 1 << 30
    d = [big if m else 0 for m in mask]
    for y in range(h):
        row = y * w
        for x in range(w):
            i = row + x
            if not d[i]:
                continue
            best = d[i]
            if x == 0 or y == 0 or x == w - 1 or y == h - 1:
                best = 3
            else:
                best = min(best, d[i - 1] + 3, d[i - w] + 3, d[i - w - 1] + 4, d[i - w + 1] + 4)
            d[i] = best
    for y in range(h - 1, -1, -1):
        row = y * w
        for x in range(w - 1, -1, -1):
            i = row + x
            if not d[i]:
                continue
            if 0 < x < w - 1 and 0 < y < h - 1:
                d[i] = min(d[i], d[i + 1] + 3, d[i + w] + 3, d[i + w + 1] + 4, d[i + w - 1] + 4)
    return [v / 3.0 for v in d]


def _grow(seed, within, w, h, radius):
    """The pixels of `within` no further than `radius` from a pixel of `seed` (chamfer steps)."""
    outside = [not s for s in seed]
    dist = _depth(outside, w, h)
    return [bool(within[i]) and dist[i] <= radius for i in range(w * h)]


def paint_levels(full):
    """The paint grey (0 to 1) of every pixel of the full picture."""
    w, h, px = full.w, full.h, full.px
    white = paint_white_point(full)
    grey = [min(1.0, max(0.0, (_lightness(px, i * 4) - PAINT_DARK) / (white - PAINT_DARK)))
            for i in range(w * h)]
    opaque = [px[i * 4 + 3] > 0 for i in range(w * h)]
    dark = [opaque[i] and grey[i] < PAINT_DARK_LIMIT for i in range(w * h)]
    # Thick dark areas: what is deeper inside the dark than a detail ever is, grown back to the
    # area's edges.
    depth = _depth(dark, w, h)
    thick = _grow([d > PAINT_DETAIL_DEPTH for d in depth], dark, w, h, PAINT_DETAIL_DEPTH + 1.5)
    # Of those, the areas bigger than a detail.
    small = PAINT_DETAIL_SHARE * sum(opaque)
    lifted = [False] * (w * h)
    seen = bytearray(w * h)
    for start in range(w * h):
        if not thick[start] or seen[start]:
            continue
        comp, q = [], deque([start])
        seen[start] = 1
        while q:
            i = q.popleft()
            comp.append(i)
            x, y = i % w, i // w
            for j, ok in ((i - 1, x > 0), (i + 1, x < w - 1), (i - w, y > 0), (i + w, y < h - 1)):
                if ok and thick[j] and not seen[j]:
                    seen[j] = 1
                    q.append(j)
        if len(comp) > small:
            for i in comp:
                lifted[i] = True
    span = PAINT_MID_HIGH - PAINT_MID_LOW
    return [PAINT_MID_LOW + span * grey[i] / PAINT_DARK_LIMIT
            if dark[i] and (lifted[i] or grey[i] >= PAINT_DETAIL_BLACK) else grey[i]
            for i in range(w * h)]


def paint_variant(piece, levels):
    """`piece` in the grey `levels` of its pixels (one per pixel, row by row), alpha kept."""
    out = pngio.Image(piece.w, piece.h)
    for n, g in enumerate(levels):
        v = int(round(255 * g))
        out.px[n * 4:n * 4 + 4] = bytes((v, v, v, piece.px[n * 4 + 3]))
    return out


# The place of a part on the drop board while it waits for its piece: a soft grey fill inside a
# darker outline, both at least 3:1 against the board's cream (checked by test_assets), so a
# child sees where every part goes and where one place ends and the next begins.
PLACE_FILL = (138, 133, 128)
PLACE_LINE = (92, 86, 80)
PLACE_LINE_WIDTH = 4.0  # pixels at the 512 px picture size


def place_picture(piece):
    """The waiting place of `piece`: its shape, filled and outlined."""
    w, h = piece.w, piece.h
    inside = [piece.px[i * 4 + 3] > 127 for i in range(w * h)]
    depth = _depth(inside, w, h)
    out = pngio.Image(w, h)
    for i in range(w * h):
        a = piece.px[i * 4 + 3]
        if not a:
            continue
        colour = PLACE_FILL if depth[i] > PLACE_LINE_WIDTH else PLACE_LINE
        out.px[i * 4:i * 4 + 4] = bytes((*colour, a))
    return out


def write_parts(full, labels, count, folder, res_folder):
    """Writes part<i>.png, its paint variant part<i>_paint.png and its waiting place
    part<i>_place.png for every piece; returns the animal file's `parts` list."""
    w, h = full.w, full.h
    levels = paint_levels(full)
    parts = []
    for n in range(count):
        idx = [i for i in range(w * h) if labels[i] == n]
        xs = [i % w for i in idx]
        ys = [i // w for i in idx]
        x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
        pw, ph = x1 - x0, y1 - y0
        piece = pngio.Image(pw, ph)
        piece_levels = [0.0] * (pw * ph)
        for i in idx:
            x, y = i % w - x0, i // w - y0
            piece.px[(y * pw + x) * 4:(y * pw + x) * 4 + 4] = full.px[i * 4:i * 4 + 4]
            piece_levels[y * pw + x] = levels[i]
        # Trim once more to pixels that are visible at all (alpha > 0 everywhere by construction).
        pngio.write_png(os.path.join(folder, f"part{n}.png"), piece)
        pngio.write_png(os.path.join(folder, f"part{n}_paint.png"), paint_variant(piece, piece_levels))
        pngio.write_png(os.path.join(folder, f"part{n}_place.png"), place_picture(piece))
        parts.append({
            "sprite": f"{res_folder}/part{n}.png",
            "paint": f"{res_folder}/part{n}_paint.png",
            "place": f"{res_folder}/part{n}_place.png",
            "position": [round(x0 + pw / 2.0, 2), round(h - (y0 + ph / 2.0), 2)],
        })
    return parts


EASE_OUT = [0.2, 0.6, 0.35, 1]
EASE_IN = [0.6, 0, 0.8, 0.4]
EASE_IN_OUT = [0.42, 0, 0.58, 1]

STYLE = {
    # hop height, hop time, sway degrees, sway time, squash amount
    "ground": (55, 1.0, 7, 2.0, 0.14),
    "hopper": (95, 0.9, 8, 1.8, 0.16),
    "bird": (70, 0.9, 9, 1.6, 0.14),
    "flyer": (80, 1.4, 10, 2.0, 0.10),
    "slow": (22, 1.6, 5, 2.6, 0.12),
    "heavy": (30, 1.3, 4, 2.4, 0.10),
    "swimmer": (45, 1.6, 9, 2.4, 0.10),
}


def animations(style):
    hop_h, hop_t, sway_d, sway_t, sq = STYLE[style]
    t = hop_t
    floaty = style in ("flyer", "swimmer")
    hop = {"name": "Hop", "length": t, "bones": {"body": {
        "move": [
            {"time": 0, "x": 0, "y": 0},
            {"time": 0.15 * t, "x": 0, "y": 0, "ease": EASE_OUT},
            {"time": 0.5 * t, "x": 0, "y": hop_h, "ease": EASE_IN_OUT if floaty else EASE_IN},
            {"time": 0.82 * t, "x": 0, "y": 0},
            {"time": t, "x": 0, "y": 0}],
        "scale": [
            {"time": 0, "x": 1, "y": 1},
            {"time": 0.15 * t, "x": 1 + sq, "y": 1 - sq},
            {"time": 0.3 * t, "x": 1 - sq * 0.6, "y": 1 + sq * 0.7},
            {"time": 0.5 * t, "x": 1, "y": 1},
            {"time": 0.82 * t, "x": 1 + sq * 0.8, "y": 1 - sq * 0.8},
            {"time": t, "x": 1, "y": 1}]}}}
    sway = {"name": "Sway", "length": sway_t, "bones": {"body": {
        "turn": [
            {"time": 0, "value": 0, "ease": EASE_IN_OUT},
            {"time": 0.25 * sway_t, "value": sway_d, "ease": EASE_IN_OUT},
            {"time": 0.75 * sway_t, "value": -sway_d, "ease": EASE_IN_OUT},
            {"time": sway_t, "value": 0}],
        "move": [
            {"time": 0, "x": 0, "y": 0, "ease": EASE_IN_OUT},
            {"time": 0.25 * sway_t, "x": -sway_d * 2, "y": 0, "ease": EASE_IN_OUT},
            {"time": 0.75 * sway_t, "x": sway_d * 2, "y": 0, "ease": EASE_IN_OUT},
            {"time": sway_t, "x": 0, "y": 0}]}}}
    st = 1.6
    spin = {"name": "Spin", "length": st, "bones": {"body": {
        "scale": [
            {"time": 0, "x": 1, "y": 1, "ease": EASE_IN_OUT},
            {"time": 0.35 * st, "x": -1, "y": 1},
            {"time": 0.5 * st, "x": -1, "y": 1, "ease": EASE_IN_OUT},
            {"time": 0.85 * st, "x": 1, "y": 1},
            {"time": st, "x": 1, "y": 1}],
        "move": [
            {"time": 0, "x": 0, "y": 0, "ease": EASE_OUT},
            {"time": 0.17 * st, "x": 0, "y": hop_h * 0.4, "ease": EASE_IN},
            {"time": 0.35 * st, "x": 0, "y": 0},
            {"time": 0.5 * st, "x": 0, "y": 0, "ease": EASE_OUT},
            {"time": 0.67 * st, "x": 0, "y": hop_h * 0.4, "ease": EASE_IN},
            {"time": 0.85 * st, "x": 0, "y": 0},
            {"time": st, "x": 0, "y": 0}]}}}
    qt = 1.2
    squash = {"name": "Squash", "length": qt, "bones": {"body": {
        "scale": [
            {"time": 0, "x": 1, "y": 1, "ease": EASE_IN_OUT},
            {"time": 0.2 * qt, "x": 1 + sq * 1.4, "y": 1 - sq * 1.4, "ease": EASE_IN_OUT},
            {"time": 0.45 * qt, "x": 1 - sq, "y": 1 + sq * 1.2, "ease": EASE_IN_OUT},
            {"time": 0.65 * qt, "x": 1 + sq * 0.5, "y": 1 - sq * 0.5, "ease": EASE_IN_OUT},
            {"time": 0.82 * qt, "x": 1 - sq * 0.2, "y": 1 + sq * 0.2, "ease": EASE_IN_OUT},
            {"time": qt, "x": 1, "y": 1}]}}}
    return [_rounded(a) for a in (hop, sway, spin, squash, _kind_animation(style, sq))]


def _kind_animation(style, sq):
    """A fifth animation in the manner of the animal's kind."""
    if style in ("bird", "flyer"):
        lift = 26 if style == "bird" else 40
        t = 0.8
        return {"name": "Flap", "length": t, "bones": {"body": {
            "move": [{"time": 0, "x": 0, "y": 0, "ease": EASE_IN_OUT},
                          {"time": 0.2 * t, "x": 0, "y": lift, "ease": EASE_IN_OUT},
                          {"time": 0.5 * t, "x": 0, "y": lift * 0.4, "ease": EASE_IN_OUT},
                          {"time": 0.7 * t, "x": 0, "y": lift, "ease": EASE_IN_OUT},
                          {"time": t, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.1 * t, "x": 1.04, "y": 0.93},
                      {"time": 0.2 * t, "x": 0.97, "y": 1.05}, {"time": 0.35 * t, "x": 1.04, "y": 0.93},
                      {"time": 0.5 * t, "x": 0.97, "y": 1.05}, {"time": 0.6 * t, "x": 1.04, "y": 0.93},
                      {"time": 0.7 * t, "x": 0.97, "y": 1.05}, {"time": 0.85 * t, "x": 1.04, "y": 0.95},
                      {"time": t, "x": 1, "y": 1}]}}}
    if style == "swimmer":
        t = 2.0
        return {"name": "Swim", "length": t, "bones": {"body": {
            "move": [{"time": 0, "x": 0, "y": 0, "ease": EASE_IN_OUT},
                          {"time": 0.25 * t, "x": -28, "y": 10, "ease": EASE_IN_OUT},
                          {"time": 0.5 * t, "x": 0, "y": 0, "ease": EASE_IN_OUT},
                          {"time": 0.75 * t, "x": 28, "y": 10, "ease": EASE_IN_OUT},
                          {"time": t, "x": 0, "y": 0}],
            "turn": [{"time": 0, "value": 0, "ease": EASE_IN_OUT},
                       {"time": 0.25 * t, "value": 6, "ease": EASE_IN_OUT},
                       {"time": 0.5 * t, "value": 0, "ease": EASE_IN_OUT},
                       {"time": 0.75 * t, "value": -6, "ease": EASE_IN_OUT},
                       {"time": t, "value": 0}]}}}
    if style == "slow":
        t = 2.2
        return {"name": "Stretch", "length": t, "bones": {"body": {
            "scale": [{"time": 0, "x": 1, "y": 1, "ease": EASE_IN_OUT},
                      {"time": 0.35 * t, "x": 1.18, "y": 0.9, "ease": EASE_IN_OUT},
                      {"time": 0.55 * t, "x": 1.18, "y": 0.9, "ease": EASE_IN_OUT},
                      {"time": 0.8 * t, "x": 0.95, "y": 1.04, "ease": EASE_IN_OUT},
                      {"time": t, "x": 1, "y": 1}]}}}
    t = 1.0
    keys = [{"time": 0, "value": 0}]
    for k in range(1, 8):
        keys.append({"time": k * t / 8, "value": (5 if k % 2 else -5) * (1 - k / 9.0)})
    keys.append({"time": t, "value": 0})
    return {"name": "Wiggle", "length": t, "bones": {"body": {
        "turn": keys,
        "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5 * t, "x": 1 + sq * 0.4, "y": 1 - sq * 0.4},
                  {"time": t, "x": 1, "y": 1}]}}}


def _rounded(obj):
    if isinstance(obj, float):
        return round(obj, 4)
    if isinstance(obj, dict):
        return {k: _rounded(v) for k, v in obj.items()}
    if isinstance(obj, list):
        return [_rounded(v) for v in obj]
    return obj


def skeleton(full, res_folder, style):
    w, h = full.w, full.h
    return {
        "size": [w, h],
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "x": 0, "y": -h / 2.0},
        ],
        "layers": [
            {"name": "body", "bone": "body", "picture": "full",
             "pictures": {"full": {"sprite": f"{res_folder}/full.png", "x": 0, "y": h / 2.0}}},
        ],
        "animations": animations(style),
    }


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def build_animal(assets, work, animal_id, code, style, seed):
    """Writes the pictures, pieces and skeleton of one animal; returns its parts list."""
    res_folder = f"Animals/{animal_id}"
    folder = os.path.join(assets, res_folder)
    os.makedirs(folder, exist_ok=True)
    full = render_full(code, os.path.join(folder, "full.png"), work)
    labels, count = cut(full, seed)
    parts = write_parts(full, labels, count, folder, res_folder)
    write_json(os.path.join(folder, "skeleton.json"), skeleton(full, res_folder, style))
    for name in sorted(os.listdir(folder)):
        if name.endswith(".png"):
            svgkit.optimise(os.path.join(folder, name))
    return {"parts": parts, "size": [full.w, full.h]}
