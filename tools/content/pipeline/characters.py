"""The guide dog, the cat, the loading curtain and the title, as skeletons with their pictures.

The dog and the cat are emoji pictures cut into regions (head, tail, front and back legs, body)
that sit on their own bones. Neighbouring regions overlap by a narrow band, so the seams stay
closed when a head tilts or a tail wags.
"""

import math
import os

from . import animals, catalog, pngio, svgkit

OVERLAP = 7  # px each region reaches past its border

E_OUT = [0.2, 0.6, 0.35, 1]
E_IN = [0.6, 0, 0.8, 0.4]
E_IO = [0.42, 0, 0.58, 1]
E_BACK = [0.34, 1.56, 0.64, 1]


def _ellipse(cx, cy, rx, ry):
    return lambda x, y, g: ((x - cx) / (rx + g)) ** 2 + ((y - cy) / (ry + g)) ** 2 <= 1.0


def _box(x0, y0, x1, y1):
    return lambda x, y, g: x0 - g <= x <= x1 + g and y0 - g <= y <= y1 + g


def _union(*regions):
    return lambda x, y, g: any(r(x, y, g) for r in regions)


# Regions in the pixels of the emoji rendered at 360x360, before trimming (y down).
DOG = {
    "code": catalog.EMOJI["dog"],
    "regions": {
        "head": (_union(_ellipse(76, 80, 84, 58), _box(95, 26, 162, 120)), (118, 128)),
        "tail": (_union(_box(268, 0, 400, 126), _box(324, 0, 400, 165)), (302, 132)),
        "legs_front": (lambda x, y, g: y > 238 - g and x < 205 + g, (145, 238)),
        "legs_back": (lambda x, y, g: y > 238 - g and x >= 205 - g, (290, 236)),
    },
    "order": ["legs_back", "tail", "legs_front", "body", "head"],
}
CAT = {
    "code": catalog.EMOJI["cat"],
    "regions": {
        "head": (_union(_ellipse(80, 108, 74, 66), _box(30, 36, 118, 110)), (132, 160)),
        "tail": (_union(_box(286, 0, 400, 158), _box(236, 0, 400, 62)), (315, 162)),
        "legs_front": (lambda x, y, g: y > 262 - g and x < 215 + g, (160, 262)),
        "legs_back": (lambda x, y, g: y > 262 - g and x >= 215 - g, (300, 262)),
    },
    "order": ["legs_back", "tail", "legs_front", "body", "head"],
}


def _cut_figure(figure, folder, res_folder, work):
    """Renders the emoji, splits it into region pictures; returns (size, bones, slots)."""
    raw_path = os.path.join(work, figure["code"] + "_fig.png")
    svgkit.render(svgkit.document(360, 360, svgkit.emoji_inner(figure["code"]), view=(0, 0, 36, 36)), raw_path)
    raw = pngio.read_png(raw_path)
    os.remove(raw_path)
    bx0, by0, bx1, by1 = raw.opaque_bbox()
    w, h = bx1 - bx0, by1 - by0

    def to_skel(x, y):
        return (x - bx0 - w / 2.0, h - (y - by0))

    pictures = {name: pngio.Image(raw.w, raw.h) for name in list(figure["regions"]) + ["body"]}
    for y in range(raw.h):
        for x in range(raw.w):
            i = (y * raw.w + x) * 4
            if not raw.px[i + 3]:
                continue
            core = False
            for name, (inside, _pivot) in figure["regions"].items():
                if inside(x, y, OVERLAP):
                    pictures[name].px[i:i + 4] = raw.px[i:i + 4]
                if inside(x, y, -OVERLAP):
                    core = True
            if not core:
                pictures["body"].px[i:i + 4] = raw.px[i:i + 4]
    bones = [{"name": "root"}, {"name": "body", "parent": "root"}]
    slots = []
    pivots = {"body": (0.0, 0.0)}
    for name, (_inside, (px, py)) in figure["regions"].items():
        sx, sy = to_skel(px, py)
        pivots[name] = (sx, sy)
        bones.append({"name": name, "parent": "body", "x": round(sx, 1), "y": round(sy, 1)})
    for name in figure["order"]:
        pic = pictures[name]
        bb = pic.opaque_bbox()
        piece = pic.crop(*bb)
        out = os.path.join(folder, name + ".png")
        pngio.write_png(out, piece)
        svgkit.optimise(out)
        cx, cy = to_skel((bb[0] + bb[2]) / 2.0, (bb[1] + bb[3]) / 2.0)
        bx, by = pivots[name]
        slots.append({"name": name, "bone": name, "picture": name,
                      "pictures": {name: {"sprite": f"{res_folder}/{name}.png",
                                             "x": round(cx - bx, 1), "y": round(cy - by, 1)}}})
    return [w, h], bones, slots


def _keys_rotate(pairs, curve=E_IO):
    return [{"time": round(t, 4), "value": round(v, 3), "ease": curve} for t, v in pairs]


def _keys_xy(triples, curve=E_IO):
    return [{"time": round(t, 4), "x": round(x, 3), "y": round(y, 3), "ease": curve} for t, x, y in triples]


def _wag(duration, period, amp, base=0.0):
    n = max(1, int(round(duration / period)))
    step = duration / n
    keys = [(0.0, base)]
    for k in range(n):
        keys.append((k * step + step * 0.25, base + amp))
        keys.append((k * step + step * 0.75, base - amp))
    keys.append((duration, base))
    return _keys_rotate(keys)


def _anim(name, duration, bones, slots=None):
    a = {"name": name, "length": duration, "bones": bones}
    if slots:
        a["layers"] = slots
    return a


def _hop(duration, height, squash, start=0.0, end=None):
    end = duration if end is None else end
    span = end - start
    translate = _keys_xy([(0, 0, 0), (start, 0, 0), (start + span * 0.18, 0, 0), (start + span * 0.55, 0, height),
                          (start + span * 0.88, 0, 0), (duration, 0, 0)])
    translate[2]["ease"] = E_OUT
    translate[3]["ease"] = E_IN
    scale = _keys_xy([(0, 1, 1), (start, 1, 1), (start + span * 0.18, 1 + squash, 1 - squash),
                      (start + span * 0.35, 1 - squash * 0.6, 1 + squash * 0.7), (start + span * 0.55, 1, 1),
                      (start + span * 0.88, 1 + squash * 0.8, 1 - squash * 0.8), (min(duration, end + 0.15), 1, 1),
                      (duration, 1, 1)])
    return translate, scale


def dog_animations():
    A = []
    A.append(_anim("Idle_1", 2.0, {
        "tail": {"turn": _wag(2.0, 0.4, 14)},
        "body": {"scale": _keys_xy([(0, 1, 1), (1.0, 1.0, 1.025), (2.0, 1, 1)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.7, 4), (1.4, 4), (2.0, 0)])}}))
    A.append(_anim("Idle_2", 2.4, {
        "head": {"turn": _keys_rotate([(0, 0), (0.4, -12), (1.6, -12), (2.0, 0), (2.4, 0)])},
        "tail": {"turn": _wag(2.4, 0.8, 10)},
        "body": {"scale": _keys_xy([(0, 1, 1), (1.2, 1.0, 1.02), (2.4, 1, 1)])}}))
    A.append(_anim("Wait", 1.6, {
        "body": {"move": _keys_xy([(0, 0, 0), (0.2, 0, 14), (0.4, 0, 0), (0.8, 0, 0), (1.0, 0, 14), (1.2, 0, 0),
                                         (1.6, 0, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.4, 10), (0.8, 0), (1.2, 10), (1.6, 0)])},
        "tail": {"turn": _wag(1.6, 0.2, 18)}}))
    t, s = _hop(1.2, 80, 0.12)
    A.append(_anim("Correct_1", 1.2, {"body": {"move": t, "scale": s}, "tail": {"turn": _wag(1.2, 0.2, 20)},
                                      "head": {"turn": _keys_rotate([(0, 0), (0.5, 10), (1.0, 0), (1.2, 0)])}}))
    A.append(_anim("Correct_2", 1.4, {
        "body": {"turn": _keys_rotate([(0, 0), (0.175, 6), (0.35, -6), (0.525, 6), (0.7, -6), (0.875, 6),
                                          (1.05, -6), (1.225, 3), (1.4, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.35, 12), (0.7, -6), (1.05, 12), (1.4, 0)])},
        "tail": {"turn": _wag(1.4, 0.175, 22)},
        "legs_front": {"turn": _keys_rotate([(0, 0), (0.35, -10), (0.7, 0), (1.05, -10), (1.4, 0)])}}))
    A.append(_anim("Wrong_1", 1.4, {
        "head": {"turn": _keys_rotate([(0, 0), (0.15, 9), (0.3, -9), (0.45, 9), (0.6, -9), (0.75, 0), (1.4, 0)])},
        "tail": {"turn": _keys_rotate([(0, 0), (0.4, -15), (1.0, -15), (1.4, 0)])},
        "body": {"scale": _keys_xy([(0, 1, 1), (0.4, 1.03, 0.96), (1.0, 1.03, 0.96), (1.4, 1, 1)])}}))
    A.append(_anim("Wrong_2", 1.5, {
        "head": {"turn": _keys_rotate([(0, 0), (0.4, 16), (1.1, 16), (1.5, 0)]),
                 "move": _keys_xy([(0, 0, 0), (0.4, 0, -10), (1.1, 0, -10), (1.5, 0, 0)])},
        "tail": {"turn": _keys_rotate([(0, 0), (0.4, -16), (1.1, -16), (1.5, 0)])},
        "body": {"move": _keys_xy([(0, 0, 0), (0.4, 0, -6), (1.1, 0, -6), (1.5, 0, 0)])}}))
    A.append(_anim("OpenBoard", 1.2, {
        "body": {"turn": _keys_rotate([(0, 0), (0.3, -12), (0.8, -12), (1.2, 0)]),
                 "move": _keys_xy([(0, 0, 0), (0.3, -8, 34), (0.8, -8, 34), (1.2, 0, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.3, -10), (0.45, -4), (0.6, -10), (0.8, -10), (1.2, 0)])},
        "legs_front": {"turn": _keys_rotate([(0, 0), (0.3, -22), (0.8, -22), (1.2, 0)])},
        "tail": {"turn": _wag(1.2, 0.2, 18)}}))
    A.append(_anim("Clap", 0.6, {
        "hands": {"scale": _keys_xy([(0, 1, 1), (0.15, 0.82, 1.0), (0.3, 1.05, 1.05), (0.45, 0.82, 1.0),
                                      (0.6, 1, 1)]),
                  "turn": _keys_rotate([(0, -6), (0.3, 6), (0.6, -6)])},
        "body": {"move": _keys_xy([(0, 0, 0), (0.15, 0, 10), (0.3, 0, 0), (0.45, 0, 10), (0.6, 0, 0)])},
        "tail": {"turn": _wag(0.6, 0.2, 20)},
        "head": {"turn": _keys_rotate([(0, 0), (0.3, 6), (0.6, 0)])}},
        slots={"hands": {"picture": [{"time": 0, "name": "clap"}]}}))
    A.append(_anim("Walk", 0.6, {
        "legs_front": {"turn": _keys_rotate([(0, 0), (0.15, 14), (0.45, -14), (0.6, 0)])},
        "legs_back": {"turn": _keys_rotate([(0, 0), (0.15, -14), (0.45, 14), (0.6, 0)])},
        "body": {"move": _keys_xy([(0, 0, 0), (0.15, 0, 7), (0.3, 0, 0), (0.45, 0, 7), (0.6, 0, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.15, 3), (0.3, 0), (0.45, 3), (0.6, 0)])},
        "tail": {"turn": _wag(0.6, 0.3, 16)}}))
    return A


def cat_animations():
    A = []
    A.append(_anim("Idle", 2.4, {
        "body": {"scale": _keys_xy([(0, 1, 1), (1.2, 1.0, 1.025), (2.4, 1, 1)])},
        "tail": {"turn": _keys_rotate([(0, 0), (0.8, 10), (1.6, -6), (2.4, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (1.2, -5), (2.4, 0)])}}))
    A.append(_anim("Talk", 0.8, {
        "head": {"turn": _keys_rotate([(0, 0), (0.2, -7), (0.4, 2), (0.6, -5), (0.8, 0)]),
                 "scale": _keys_xy([(0, 1, 1), (0.1, 1.0, 1.05), (0.2, 1, 1), (0.3, 1.0, 1.04), (0.4, 1, 1),
                                    (0.5, 1.0, 1.05), (0.6, 1, 1), (0.7, 1.0, 1.03), (0.8, 1, 1)])},
        "tail": {"turn": _keys_rotate([(0, 0), (0.4, 8), (0.8, 0)])},
        "body": {"move": _keys_xy([(0, 0, 0), (0.2, 0, 3), (0.4, 0, 0), (0.6, 0, 3), (0.8, 0, 0)])}}))
    t, s = _hop(1.2, 110, 0.14)
    A.append(_anim("Cheer_1", 1.2, {"body": {"move": t, "scale": s},
                                    "tail": {"turn": _keys_rotate([(0, 0), (0.4, 20), (0.8, -10), (1.2, 0)])},
                                    "head": {"turn": _keys_rotate([(0, 0), (0.5, -12), (1.2, 0)])},
                                    "legs_front": {"turn": _keys_rotate([(0, 0), (0.4, -18), (0.9, 0),
                                                                           (1.2, 0)])}}))
    t1, s1 = _hop(1.6, 60, 0.1, 0.0, 0.8)
    A.append(_anim("Cheer_2", 1.6, {
        "body": {"move": t1, "scale": s1,
                 "turn": _keys_rotate([(0, 0), (0.8, 0), (1.0, 8), (1.2, -8), (1.4, 4), (1.6, 0)])},
        "head": {"turn": _keys_rotate([(0, 0), (0.3, 10), (0.6, -10), (0.9, 10), (1.2, -6), (1.6, 0)])},
        "tail": {"turn": _wag(1.6, 0.4, 16)}}))
    return A


def build_dog(assets, work):
    res = "Characters/Dog"
    folder = os.path.join(assets, res)
    os.makedirs(folder, exist_ok=True)
    size, bones, slots = _cut_figure(DOG, folder, res, work)
    clap = os.path.join(folder, "clap.png")
    svgkit.render(svgkit.document(130, 130, svgkit.emoji(catalog.EMOJI["clap"], 65, 65, 126)), clap)
    svgkit.optimise(clap)
    w, h = size
    bones.append({"name": "hands", "parent": "body", "x": round(-w / 2.0 + 40, 1), "y": round(h * 0.52, 1)})
    slots.append({"name": "hands", "bone": "hands", "picture": None,
                  "pictures": {"clap": {"sprite": f"{res}/clap.png", "x": 0, "y": 0}}})
    anims = dog_animations()
    for anim in anims:
        # Only the clap shows the hands; every other animation hides them explicitly, so a walk
        # that follows a clap on the same track never carries the hands along.
        if anim["name"] != "Clap":
            anim.setdefault("layers", {})["hands"] = {"picture": [{"time": 0, "name": None}]}
    skel = {"size": size, "bones": bones, "layers": slots, "animations": animals._rounded(anims)}
    animals.write_json(os.path.join(folder, "skeleton.json"), skel)


def build_cat(assets, work):
    res = "Characters/Cat"
    folder = os.path.join(assets, res)
    os.makedirs(folder, exist_ok=True)
    size, bones, slots = _cut_figure(CAT, folder, res, work)
    skel = {"size": size, "bones": bones, "layers": slots, "animations": animals._rounded(cat_animations())}
    animals.write_json(os.path.join(folder, "skeleton.json"), skel)


# Loading curtain -----------------------------------------------------------------------------

DRAPE_W = 1360  # two drapes cover 2560 px: every screen from 4:3 to 21:9 at 1080 px height


def _drape(left):
    w, h = DRAPE_W, 1080
    folds = []
    n = 8
    for i in range(n):
        x = i * w / n
        folds.append(f'<rect x="{x:.1f}" y="0" width="{w / n + 1:.1f}" height="{h}" fill="url(#fold)"/>')
    trim_x = w - 36 if left else 0
    body = (f'<defs><linearGradient id="fold" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#b3203a"/><stop offset="0.5" stop-color="#e6475e"/>'
            f'<stop offset="1" stop-color="#b3203a"/></linearGradient></defs>'
            + "".join(folds)
            + f'<rect x="{trim_x}" y="0" width="36" height="{h}" fill="#ffc94d"/>'
            + f'<rect x="0" y="0" width="{w}" height="70" fill="#8c1a2e"/>'
            + "".join(f'<circle cx="{x}" cy="70" r="16" fill="#ffc94d"/>' for x in range(20, w, 60)))
    return svgkit.document(w, h, body)


def _figure(code):
    return svgkit.document(300, 300, '<circle cx="150" cy="150" r="140" fill="#ffffff" stroke="#ffc94d" '
                                     'stroke-width="12"/>' + svgkit.emoji(code, 150, 150, 210))


CURTAIN_FIGURES = ["1f436", "1f431", "1f43c"]


def build_curtain(assets, work):
    res = "Characters/Curtain"
    folder = os.path.join(assets, res)
    os.makedirs(folder, exist_ok=True)
    pics = [("drape_left", _drape(True)), ("drape_right", _drape(False))]
    pics += [(f"figure_{i}", _figure(c)) for i, c in enumerate(CURTAIN_FIGURES)]
    for name, doc in pics:
        out = os.path.join(folder, name + ".png")
        svgkit.render(doc, out, os.path.join(work, "curtain_" + name + ".svg"))
        svgkit.optimise(out)
    bones = [{"name": "root"},
             {"name": "drape_left", "parent": "root", "x": -(DRAPE_W / 2 - 80), "y": 0},
             {"name": "drape_right", "parent": "root", "x": DRAPE_W / 2 - 80, "y": 0}]
    slots = [{"name": "drape_left", "bone": "drape_left", "picture": "drape",
              "pictures": {"drape": {"sprite": f"{res}/drape_left.png"}}},
             {"name": "drape_right", "bone": "drape_right", "picture": "drape",
              "pictures": {"drape": {"sprite": f"{res}/drape_right.png"}}}]
    for i in range(3):
        bones.append({"name": f"figure_{i}", "parent": "root", "x": (i - 1) * 340, "y": -20})
        slots.append({"name": f"figure_{i}", "bone": f"figure_{i}", "picture": "figure",
                      "pictures": {"figure": {"sprite": f"{res}/figure_{i}.png"}}})
    open_bones = {
        "drape_left": {"move": _keys_xy([(0, -1500, 0), (0.8, 0, 0)], E_OUT)},
        "drape_right": {"move": _keys_xy([(0, 1500, 0), (0.8, 0, 0)], E_OUT)},
    }
    for i in range(3):
        t0 = 0.75 + 0.15 * i
        open_bones[f"figure_{i}"] = {"scale": [
            {"time": 0, "x": 0, "y": 0}, {"time": round(t0, 3), "x": 0, "y": 0, "ease": E_BACK},
            {"time": round(t0 + 0.45, 3), "x": 1, "y": 1}, {"time": 1.6, "x": 1, "y": 1}]}
    idle_bones = {}
    for i in range(3):
        ph = i * 0.4
        idle_bones[f"figure_{i}"] = {"move": _keys_xy(
            [(0, 0, 0), (0.3 + ph * 0.5, 0, 18), (0.9 + ph * 0.5, 0, 0), (1.6, 0, 0)])}
    skel = {"size": [1920, 1080], "bones": bones, "layers": slots,
            "animations": animals._rounded([_anim("Open", 1.6, open_bones), _anim("Idle", 1.6, idle_bones)])}
    animals.write_json(os.path.join(folder, "skeleton.json"), skel)


# Title ---------------------------------------------------------------------------------------

TITLE_ROW1 = "PUZZLE"
TITLE_COLOURS = ["#ff6b6b", "#ffa94d", "#ffd43b", "#69db7c", "#4dabf7", "#b197fc", "#ff8fab"]
TITLE_BADGES = ["1f43c", "1f981"]  # the two O's of ZOO


def _letter(ch, colour):
    text = (f'<text x="110" y="190" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="210" fill="{colour}" stroke="#5b3a1a" stroke-width="26" stroke-linejoin="round">{ch}</text>'
            f'<text x="110" y="190" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="210" fill="{colour}" stroke="#ffffff" stroke-width="10" stroke-linejoin="round">{ch}</text>'
            f'<text x="110" y="190" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="210" fill="{colour}">{ch}</text>')
    return svgkit.document(220, 240, text)


def build_title(assets, work):
    res = "Characters/Title"
    folder = os.path.join(assets, res)
    os.makedirs(folder, exist_ok=True)
    glyphs = list(TITLE_ROW1) + ["Z"]
    sizes = []
    for i, ch in enumerate(glyphs):
        out = os.path.join(folder, f"letter_{i}.png")
        tmp = out + ".raw.png"
        svgkit.render(_letter(ch, TITLE_COLOURS[i % len(TITLE_COLOURS)]), tmp, os.path.join(work, f"t{i}.svg"))
        img = pngio.read_png(tmp)
        os.remove(tmp)
        img = img.crop(*img.opaque_bbox())
        pngio.write_png(out, img)
        svgkit.optimise(out)
        sizes.append((img.w, img.h))
    for i, code in enumerate(TITLE_BADGES):
        out = os.path.join(folder, f"badge_{i}.png")
        svgkit.render(svgkit.document(200, 200, '<circle cx="100" cy="100" r="92" fill="#ffffff" stroke="#5b3a1a" '
                                                'stroke-width="8"/>' + svgkit.emoji(code, 100, 100, 150)),
                      out, os.path.join(work, f"b{i}.svg"))
        svgkit.optimise(out)
    bones = [{"name": "root"}]
    slots = []
    # Row 1: PUZZLE; row 2: Z and the two animal faces.
    gap = 12
    row1_w = sum(w for w, _ in sizes[:6]) + gap * 5
    x = -row1_w / 2.0
    placed = []
    for i in range(6):
        w, _h = sizes[i]
        placed.append((f"letter_{i}", x + w / 2.0, 130))
        x += w + gap
    row2 = [sizes[6][0], 200, 200]
    row2_w = sum(row2) + gap * 2
    x = -row2_w / 2.0
    for n, (name, w) in enumerate(zip(["letter_6", "badge_0", "badge_1"], row2)):
        placed.append((name, x + w / 2.0, -135))
        x += w + gap
    for name, bx, by in placed:
        bones.append({"name": name, "parent": "root", "x": round(bx, 1), "y": by})
        slots.append({"name": name, "bone": name, "picture": name,
                      "pictures": {name: {"sprite": f"{res}/{name}.png"}}})
    start = {}
    start_slots = {}
    loop = {}
    for n, (name, _bx, _by) in enumerate(placed):
        t0 = 0.12 * n
        # Hidden until its drop begins, so nothing waits above the title.
        start_slots[name] = {"tint": [{"time": 0, "tint": "ffffff00", "ease": "hold"},
                                       {"time": round(t0 + 0.05, 3), "tint": "ffffffff"}]}
        start[name] = {
            "move": [{"time": 0, "x": 0, "y": 700}, {"time": round(t0, 3), "x": 0, "y": 700, "ease": E_IN},
                          {"time": round(t0 + 0.45, 3), "x": 0, "y": 0, "ease": E_OUT},
                          {"time": round(t0 + 0.6, 3), "x": 0, "y": 40, "ease": E_IN},
                          {"time": round(t0 + 0.75, 3), "x": 0, "y": 0}, {"time": 2.6, "x": 0, "y": 0}],
            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": round(t0 + 0.45, 3), "x": 1, "y": 1},
                      {"time": round(t0 + 0.52, 3), "x": 1.15, "y": 0.85},
                      {"time": round(t0 + 0.62, 3), "x": 1, "y": 1}, {"time": 2.6, "x": 1, "y": 1}]}
        if name.startswith("badge"):
            start[name]["turn"] = [{"time": 0, "value": 0}, {"time": round(t0 + 0.45, 3), "value": 0},
                                     {"time": round(t0 + 0.95, 3), "value": -360}, {"time": 2.6, "value": -360}]
        ph = (n % 9) * 0.27
        loop[name] = {"move": _wave_keys(ph)}
        if name.startswith("badge"):
            loop[name]["turn"] = _keys_rotate([(0, 0), (0.6, 8), (1.8, -8), (2.4, 0)])
    skel = {"size": [1400, 520], "bones": bones, "layers": slots,
            "animations": animals._rounded([_anim("Start", 2.6, start, start_slots), _anim("Loop", 2.4, loop)])}
    animals.write_json(os.path.join(folder, "skeleton.json"), skel)


def _wave_keys(phase, period=2.4, amp=12.0, steps=8):
    """A sine bob sampled in keys, starting and ending at the same height so the loop is seamless."""
    keys = []
    for k in range(steps + 1):
        t = period * k / steps
        keys.append((t, 0.0, amp * math.sin(2 * math.pi * (t / period) + phase)))
    return _keys_xy(keys)


def jobs():
    return [("dog", build_dog), ("cat", build_cat), ("curtain", build_curtain), ("title", build_title)]


def run_job(assets, work, index):
    name, fn = jobs()[index]
    sub = os.path.join(work, "char_" + name)
    os.makedirs(sub, exist_ok=True)
    fn(assets, sub)
    return name
