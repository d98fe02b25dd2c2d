"""Backgrounds, the world map, landmarks and UI pictures, drawn as SVG and rasterised.

Every picture is one job. Decorations are emoji placed by fixed lists or a seeded random
generator, so the same run always gives the same picture.
"""

import math
import os
import random

from . import catalog, svgkit

W, H = 1920, 1080
WIDE_STRETCH = 1.125  # map_wide.png is the map drawn 2:1


def _smooth_path(points, close_to=None):
    """A smooth curve through points (Catmull-Rom turned into cubic Beziers)."""
    d = [f"M{points[0][0]:.1f},{points[0][1]:.1f}"]
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}")
    if close_to is not None:
        d.append(close_to)
    return " ".join(d)


def hill(y, amp, wave, phase, fill, width=W, height=H, extra=""):
    pts = []
    x = -100.0
    while x <= width + 100:
        pts.append((x, y - amp * math.sin(2 * math.pi * x / wave + phase) - amp * 0.4 * math.sin(
            2 * math.pi * x / (wave * 0.47) + phase * 1.7)))
        x += 80
    d = _smooth_path(pts, f"L{width + 100},{height + 10} L-100,{height + 10} Z")
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def gradient(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def sky(top, bottom, width=W, height=H):
    return (f'<defs>{gradient("sky", [(0, top), (1, bottom)])}</defs>'
            f'<rect width="{width}" height="{height}" fill="url(#sky)"/>')


def sun(cx, cy, r=90, colour="#ffe066"):
    rays = "".join(
        f'<path d="M{cx + (r + 18) * math.cos(a):.1f},{cy + (r + 18) * math.sin(a):.1f} '
        f'L{cx + (r + 60) * math.cos(a + 0.09):.1f},{cy + (r + 60) * math.sin(a + 0.09):.1f} '
        f'L{cx + (r + 60) * math.cos(a - 0.09):.1f},{cy + (r + 60) * math.sin(a - 0.09):.1f} Z" fill="{colour}" '
        f'opacity="0.7"/>' for a in [i * math.pi / 6 for i in range(12)])
    return rays + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/><circle cx="{cx}" cy="{cy}" r="{r - 14}" ' \
                  f'fill="#fff3a8" opacity="0.6"/>'


def cloud(cx, cy, s=1.0, opacity=0.95):
    parts = [(-60, 10, 45), (-15, -15, 60), (45, 0, 50), (85, 18, 35), (10, 25, 45)]
    circles = "".join(f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s:.1f}"/>' for dx, dy, r in parts)
    return f'<g fill="#ffffff" opacity="{opacity}">{circles}</g>'


def rainbow(cx, cy, r, width=46):
    colours = ["#ff6b6b", "#ffa94d", "#ffe066", "#8ce99a", "#74c0fc", "#b197fc"]
    arcs = "".join(
        f'<path d="M{cx - (r - i * width):.1f},{cy} A{r - i * width},{r - i * width} 0 0 1 {cx + r - i * width:.1f},{cy}" '
        f'stroke="{c}" stroke-width="{width + 1}" fill="none"/>' for i, c in enumerate(colours))
    return f'<g opacity="0.75">{arcs}</g>'


def fence(x0, x1, y, colour="#c98b4f"):
    posts = "".join(svgkit.rounded_rect(x, y - 90, 22, 100, 6, colour) for x in range(int(x0), int(x1), 70))
    rails = svgkit.rounded_rect(x0 - 10, y - 70, x1 - x0, 16, 6, colour) + \
        svgkit.rounded_rect(x0 - 10, y - 35, x1 - x0, 16, 6, colour)
    return f'<g stroke="#8a5a2b" stroke-width="3">{rails}{posts}</g>'


def scatter(rng, codes, count, x_range, y_range, size_range, avoid=None):
    """Emoji spread over a band; placed back to front (smaller y first)."""
    items = []
    for _ in range(count):
        for _try in range(20):
            x = rng.uniform(*x_range)
            if not avoid or not (avoid[0] < x < avoid[1]):
                break
        y = rng.uniform(*y_range)
        size = rng.uniform(*size_range)
        items.append((y, x, size, rng.choice(codes), rng.random() < 0.5))
    items.sort()
    return "".join(svgkit.emoji(c, x, y, s * (0.75 + 0.25 * (y - y_range[0]) / max(1, y_range[1] - y_range[0])),
                                flip=f) for y, x, s, c, f in items)


def background(theme, width=W, height=H):
    rng = random.Random("bg-" + theme)
    e = svgkit.emoji
    b = []
    if theme == "farm":
        b += [sky("#7cc8f5", "#d9f3ff"), sun(1700, 150), cloud(400, 160), cloud(1100, 110, 0.8), cloud(1450, 240, 0.6)]
        b += [hill(640, 45, 900, 0.4, "#a6d96a"), hill(730, 30, 700, 2.0, "#86c655")]
        b += [e("1f3e1", 1660, 590, 260), e("1f333", 220, 600, 230), e("1f333", 380, 640, 170)]
        b += [fence(40, 1900, 830), hill(880, 14, 600, 1.0, "#6db33f")]
        b += [scatter(rng, ["1f33e", "1f33b", "1f33c", "1f337"], 22, (0, width), (900, 1040), (60, 90))]
        b += [e("1f69c", 1720, 930, 150, flip=True)]
    elif theme == "garden":
        b += [sky("#8fd8ff", "#effaff"), sun(220, 150, 80), cloud(900, 140, 0.9), cloud(1500, 200, 0.7)]
        b += [hill(660, 35, 800, 1.2, "#9ed36b")]
        b += [f'<rect x="0" y="600" width="{width}" height="120" rx="40" fill="#4e9a35"/>']
        b += [scatter(rng, ["1f338", "1f33c"], 18, (0, width), (610, 690), (40, 60))]
        b += [hill(760, 20, 500, 0.3, "#7cc451")]
        b += [scatter(rng, ["1f337", "1f339", "1f33a", "1f33b", "1f33c", "1f338"], 34, (0, width), (820, 1050),
                      (70, 110))]
        b += [e("1f344", 120, 900, 110), e("1f344", 1820, 960, 90)]
    elif theme == "forest":
        b += [sky("#a9dcf0", "#e8f7ee"), cloud(600, 120, 0.8, 0.8), cloud(1500, 160, 0.7, 0.8)]
        b += [hill(560, 50, 1000, 0.2, "#7fb77e")]
        b += [scatter(rng, ["1f332", "1f333"], 26, (0, width), (470, 560), (140, 200))]
        b += [hill(700, 30, 700, 1.5, "#5e9e4f")]
        b += [scatter(rng, ["1f332", "1f333", "1f332"], 10, (0, width), (600, 700), (220, 280), avoid=(500, 1400))]
        b += [hill(850, 18, 600, 2.4, "#4d8a3f")]
        b += [scatter(rng, ["1f344", "1f342", "1f341", "1f33f", "1fab5"], 20, (0, width), (880, 1050), (60, 95))]
    elif theme == "savanna":
        b += [sky("#ffc870", "#fff1c9"), sun(1500, 260, 130, "#ffb347"), cloud(500, 150, 0.7, 0.7)]
        b += [hill(620, 60, 1200, 0.9, "#e0b06a"), hill(700, 25, 800, 2.2, "#e8c277")]
        b += [e("1f3d4", 300, 560, 240, opacity=0.8), e("1f6d6", 1680, 640, 200)]
        b += [hill(820, 12, 700, 0.2, "#d9a852")]
        b += [scatter(rng, ["1f33e", "1f33f", "1faa8", "1f335"], 22, (0, width), (850, 1050), (60, 100))]
        b += [e("1f333", 160, 700, 260)]
    elif theme == "jungle":
        b += [sky("#9be3c4", "#e5fbe9"), cloud(900, 110, 0.7, 0.7)]
        b += [hill(560, 55, 900, 0.6, "#58b368")]
        b += [scatter(rng, ["1f334", "1f333", "1f334"], 20, (0, width), (420, 560), (170, 230))]
        b += [hill(720, 30, 650, 2.1, "#3f9a52")]
        b += [scatter(rng, ["1f334"], 6, (0, width), (560, 700), (260, 320), avoid=(450, 1450))]
        b += [hill(860, 16, 500, 1.1, "#2f8444")]
        b += [scatter(rng, ["1f33f", "1fab4", "1f340", "1f33a", "1f344"], 24, (0, width), (880, 1050), (70, 110))]
        vines = "".join(
            f'<path d="M{x},0 C{x + 30},120 {x - 30},220 {x + 10},{300 + (x % 7) * 20}" stroke="#2f8444" '
            f'stroke-width="12" fill="none" stroke-linecap="round"/>' for x in (80, 260, 1680, 1840))
        b += [vines]
    elif theme == "sea":
        b += [f'<defs>{gradient("water", [(0, "#59c3f0"), (0.6, "#1f7fc4"), (1, "#155e9b")])}</defs>',
              f'<rect width="{width}" height="{height}" fill="url(#water)"/>']
        b += [f'<path d="M{x},0 L{x + 160},0 L{x + 420},{height} L{x + 180},{height} Z" fill="#ffffff" '
              f'opacity="0.07"/>' for x in (100, 700, 1300)]
        b += [hill(930, 25, 700, 0.5, "#f3d9a0"), hill(990, 12, 500, 2.0, "#e9c982")]
        weeds = "".join(
            f'<path d="M{x},{1000} C{x - 40},{880} {x + 40},{800} {x - 10},{700 - (x * 37) % 120}" stroke="#3aa35b" '
            f'stroke-width="22" fill="none" stroke-linecap="round"/>' for x in (60, 150, 1760, 1860, 980))
        b += [weeds]
        b += [scatter(rng, ["1fab8", "1f41a", "1faa8", "1fab8"], 14, (0, width), (930, 1050), (70, 110))]
        bubbles = "".join(
            f'<circle cx="{rng.uniform(0, width):.0f}" cy="{rng.uniform(80, 850):.0f}" r="{rng.uniform(6, 22):.0f}" '
            f'fill="none" stroke="#ffffff" stroke-width="4" opacity="0.45"/>' for _ in range(30))
        b += [bubbles]
    elif theme == "dino":
        b += [sky("#ffb38a", "#fff0d6"), cloud(1200, 140, 0.8, 0.7)]
        b += [e("1f30b", 1550, 430, 420), hill(620, 70, 1100, 2.5, "#b9a06a", extra='opacity="0.9"')]
        b += [hill(720, 35, 700, 0.7, "#8bb85a")]
        b += [scatter(rng, ["1f334"], 7, (0, width), (600, 720), (200, 260), avoid=(500, 1400))]
        b += [hill(860, 18, 600, 1.6, "#73a548")]
        b += [scatter(rng, ["1f33f", "1faa8", "1f95a", "1f33f", "1fab4"], 20, (0, width), (880, 1050), (60, 100))]
    elif theme == "menu":
        b += [sky("#6ec6ff", "#e3f6ff"), rainbow(960, 900, 620), sun(1750, 140, 80)]
        b += [cloud(260, 180, 1.0), cloud(1500, 300, 0.8), cloud(820, 110, 0.6)]
        b += [hill(760, 45, 1000, 0.3, "#9fd86a"), hill(860, 25, 700, 1.8, "#7cc451")]
        b += [scatter(rng, ["1f33c", "1f337", "1f33b", "1f338"], 26, (0, width), (890, 1050), (60, 90))]
        b += [e("1f404", 170, 790, 210), e("1f416", 1760, 820, 170, flip=True), e("1f411", 380, 850, 150),
              e("1f414" if False else "1f413", 1560, 860, 140, flip=True)]
    return svgkit.document(width, height, "".join(b))


# World map -------------------------------------------------------------------------------------

MAP_REGION = {
    # theme: fill colour of the region, decoration emoji
    "farm": ("#a8dc73", ["1f33e", "1f333", "1f33b"]),
    "garden": ("#c7e98a", ["1f337", "1f338", "1f33c"]),
    "forest": ("#6fb368", ["1f332", "1f333", "1f332"]),
    "savanna": ("#ecc878", ["1f33e", "1f335", "1faa8"]),
    "jungle": ("#4fae62", ["1f334", "1f33f", "1f334"]),
    "sea": ("#5bbbea", ["1f41a", "1f41f", "1f420"]),
    "dino": ("#c7b37d", ["1f33f", "1faa8", "1f334"]),
}


def _blob(cx, cy, rx, ry, seed, fill, extra=""):
    rng = random.Random(seed)
    pts = []
    n = 12
    for i in range(n + 3):
        a = 2 * math.pi * (i % n) / n
        k = 0.85 + 0.3 * rng.random() if i < n else None
        pts.append((a, k))
    ks = [k for _a, k in pts[:n]]
    ring = [(cx + rx * ks[i % n] * math.cos(2 * math.pi * i / n), cy + ry * ks[i % n] * math.sin(2 * math.pi * i / n))
            for i in range(n + 3)]
    d = _smooth_path(ring[: n + 2])
    return f'<path d="{d} Z" fill="{fill}" {extra}/>'


def _near_polyline(x, y, points, dist):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 < dist * dist:
            return True
    return False


def world_map(stretch=1.0):
    """The island with a themed patch per location, the road joining them in play order and
    decorations that keep clear of the road and of the landmark buttons."""
    width = int(round(W * stretch))
    rng = random.Random("map")
    cx, cy, rx, ry = width / 2, H / 2 + 40, width * 0.47, H * 0.44
    b = [f'<rect width="{width}" height="{H}" fill="#63b6e6"/>']
    b.append(_blob(cx, cy, width * 0.5, H * 0.49, "land", "#f1dc9c"))   # the beach
    b.append(_blob(cx, cy, width * 0.485, H * 0.465, "land", "#8fce62"))
    b.append(_blob(cx, cy, rx, ry, "land2", "#9fd86f"))
    decorations = []
    for _ in range(60):
        x, y = rng.uniform(0, width), rng.uniform(0, H)
        if ((x - cx) / (width * 0.52)) ** 2 + ((y - cy) / (H * 0.52)) ** 2 > 1:
            b.append(f'<path d="M{x - 34:.1f},{y:.1f} q17,-14 34,0 q17,-14 34,0" stroke="#ffffff" '
                     f'stroke-width="6" fill="none" stroke-linecap="round" opacity="0.6"/>')
            decorations.append(None)
        if len(decorations) >= 9:
            break
    decorations = []
    positions = [(x * stretch, H - y) for *_r, (x, y) in catalog.LOCATIONS]
    for (map_id, _name, _animals, theme, _code, _pos), (sx, sy) in zip(catalog.LOCATIONS, positions):
        fill, decos = MAP_REGION[theme]
        b.append(_blob(sx, sy - 10, 215 * stretch ** 0.5, 155, "r" + map_id, fill))
        drng = random.Random("deco" + map_id)
        placed = 0
        for _ in range(40):
            a = drng.uniform(0, 2 * math.pi)
            r = drng.uniform(140, 195)
            x, y = sx + r * math.cos(a) * stretch ** 0.5, sy - 10 + r * 0.65 * math.sin(a)
            if _near_polyline(x, y, positions, 55) or (abs(x - sx) < 135 and abs(y - sy) < 135):
                continue
            decorations.append((y, x, drng.choice(decos), drng.uniform(50, 72), 1.0))
            placed += 1
            if placed == 6:
                break
    # Little trees and flowers on the open land between the locations.
    for _ in range(80):
        x, y = rng.uniform(80, width - 80), rng.uniform(120, H - 120)
        if any((x - px) ** 2 / stretch + (y - py) ** 2 < 250 ** 2 for px, py in positions):
            continue
        if ((x - cx) / (rx * 0.95)) ** 2 + ((y - cy) / (ry * 0.92)) ** 2 > 1 or _near_polyline(x, y, positions, 60):
            continue
        decorations.append((y, x, rng.choice(["1f333", "1f332", "1f33c", "1f337", "1f33f"]), rng.uniform(44, 62), 1.0))
    # The road joining the locations in play order, a dotted line.
    road = _smooth_path(positions)
    b.append(f'<path d="{road}" stroke="#e9d6a7" stroke-width="34" fill="none" stroke-linecap="round"/>')
    b.append(f'<path d="{road}" stroke="#ffffff" stroke-width="8" fill="none" stroke-dasharray="4 26" '
             f'stroke-linecap="round"/>')
    for sx, sy in positions:
        b.append(f'<ellipse cx="{sx:.1f}" cy="{sy + 95:.1f}" rx="120" ry="40" fill="#000000" opacity="0.12"/>')
    for y, x, code, size, opacity in sorted(decorations):
        b.append(svgkit.emoji(code, x, y, size, opacity=opacity))
    return svgkit.document(width, H, "".join(b))


def landmark(code):
    body = (f'<ellipse cx="120" cy="205" rx="92" ry="26" fill="#000000" opacity="0.18"/>'
            + svgkit.emoji(code, 120, 112, 200))
    return svgkit.document(240, 240, body)


# UI ----------------------------------------------------------------------------------------

BUTTON_COLOURS = {
    "mode0": ("#ffb13b", "#f28a00"), "mode1": ("#5fb7ff", "#2a86d9"), "mode2": ("#b07cf0", "#7d47c9"),
    "home": ("#ffa94d", "#e8780c"), "back": ("#5fb7ff", "#2a86d9"), "next": ("#5fd068", "#2fa33c"),
    "settings": ("#9aa8b8", "#66768a"), "continue": ("#5fd068", "#2fa33c"), "play": ("#5fd068", "#2fa33c"),
    "level": ("#5fb7ff", "#2a86d9"), "sound_on": ("#5fb7ff", "#2a86d9"), "sound_off": ("#c6ccd4", "#8d96a3"),
    "replay_sound": ("#ffb13b", "#f28a00"), "replay_animation": ("#ff7aa8", "#e0457c"),
    "album": ("#ff7aa8", "#e0457c"),
}


def _arrow(size, left):
    s = size / 200.0
    pts = [(60, 100), (110, 50), (110, 80), (150, 80), (150, 120), (110, 120), (110, 150)]
    if not left:
        pts = [(200 - x, y) for x, y in pts]
    d = "M" + " L".join(f"{x * s:.1f},{y * s:.1f}" for x, y in pts) + " Z"
    return f'<path d="{d}" fill="#ffffff" stroke="#ffffff" stroke-width="{12 * s:.1f}" stroke-linejoin="round"/>'


def _triangle(size):
    s = size / 200.0
    d = f"M{75 * s:.1f},{55 * s:.1f} L{150 * s:.1f},{100 * s:.1f} L{75 * s:.1f},{145 * s:.1f} Z"
    return f'<path d="{d}" fill="#ffffff" stroke="#ffffff" stroke-width="{16 * s:.1f}" stroke-linejoin="round"/>'


def _circle_arrow(cx, cy, r, width):
    a0, a1 = -0.3, 4.6
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    head = (f'<path d="M{x1 - 24:.1f},{y1 - 6:.1f} L{x1 + 16:.1f},{y1 - 26:.1f} L{x1 + 14:.1f},{y1 + 20:.1f} Z" '
            f'fill="#ffffff"/>')
    return (f'<path d="M{x0:.1f},{y0:.1f} A{r},{r} 0 1 1 {x1:.1f},{y1:.1f}" stroke="#ffffff" stroke-width="{width}" '
            f'fill="none" stroke-linecap="round"/>' + head)


def _silhouette(code, cx, cy, size):
    return (f'<defs><filter id="black"><feColorMatrix type="matrix" values="0 0 0 0 0.15  0 0 0 0 0.15  '
            f'0 0 0 0 0.2  0 0 0 1 0"/></filter></defs><g filter="url(#black)">{svgkit.emoji(code, cx, cy, size)}</g>')


def button(name, size):
    top, bottom = BUTTON_COLOURS[name]
    c = size / 2.0
    r = size / 2.0 - size * 0.06
    b = [f'<defs>{gradient("g", [(0, top), (1, bottom)])}</defs>',
         f'<circle cx="{c}" cy="{c + size * 0.025:.1f}" r="{r}" fill="#000000" opacity="0.2"/>',
         f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#g)" stroke="#ffffff" stroke-width="{size * 0.045:.1f}"/>',
         f'<ellipse cx="{c}" cy="{c - r * 0.45:.1f}" rx="{r * 0.6:.1f}" ry="{r * 0.3:.1f}" fill="#ffffff" '
         f'opacity="0.22"/>']
    e = svgkit.emoji
    icon = {
        "mode0": lambda: _silhouette("1f408", c - size * 0.08, c + size * 0.05, size * 0.5) + e(
            "1f50d", c + size * 0.17, c - size * 0.14, size * 0.34),
        "mode1": lambda: e("1f9e9", c, c, size * 0.56),
        "mode2": lambda: e("1f3a8", c, c, size * 0.56),
        "home": lambda: e("1f3e0", c, c, size * 0.54),
        "back": lambda: _arrow(size, True),
        "next": lambda: _arrow(size, False),
        "settings": lambda: e("2699", c, c, size * 0.56),
        "continue": lambda: _triangle(size),
        "play": lambda: _triangle(size),
        "level": lambda: e("1f5fa", c, c, size * 0.56),
        "sound_on": lambda: e("1f50a", c, c, size * 0.56),
        "sound_off": lambda: e("1f507", c, c, size * 0.56),
        "replay_sound": lambda: e("1f509", c, c, size * 0.5),
        "replay_animation": lambda: _circle_arrow(c, c, size * 0.26, size * 0.075) + e("2b50", c, c, size * 0.24),
        "album": lambda: e("1f4d6", c, c + size * 0.02, size * 0.5) + e("2b50", c + size * 0.2, c - size * 0.2,
                                                                          size * 0.24),
    }[name]
    b.append(icon())
    return svgkit.document(size, size, "".join(b))


def light_effect(size=800):
    c = size / 2.0
    rays = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        w = 0.11
        rays.append(f'<path d="M{c},{c} L{c + c * math.cos(a - w):.1f},{c + c * math.sin(a - w):.1f} '
                    f'L{c + c * math.cos(a + w):.1f},{c + c * math.sin(a + w):.1f} Z"/>')
    defs = ('<defs><radialGradient id="fade" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#fff7c2" stop-opacity="1"/>'
            '<stop offset="0.55" stop-color="#ffe27a" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient></defs>')
    return svgkit.document(size, size, defs + f'<g fill="url(#fade)">{"".join(rays)}</g>'
                                              f'<circle cx="{c}" cy="{c}" r="{c * 0.45}" fill="url(#fade)"/>')


def panel(w, h, fill, border, radius=48, inner=None):
    b = [svgkit.rounded_rect(8, 16, w - 16, h - 22, radius, "#000000", extra='opacity="0.18"'),
         svgkit.rounded_rect(8, 6, w - 16, h - 22, radius, fill, border, 10)]
    if inner:
        b.append(svgkit.rounded_rect(34, 32, w - 68, h - 74, radius * 0.6, inner))
    return svgkit.document(w, h, "".join(b))


def slot(size=240):
    return svgkit.document(size, size, svgkit.rounded_rect(
        10, 10, size - 20, size - 20, 36, "#ffffff", "#ffffff", 8,
        'fill-opacity="0.35" stroke-opacity="0.9" stroke-dasharray="26 16"'))


def card(size=280):
    return svgkit.document(size, size, svgkit.rounded_rect(10, 16, size - 20, size - 24, 40, "#000000",
                                                           extra='opacity="0.16"')
                           + svgkit.rounded_rect(10, 8, size - 20, size - 24, 40, "#ffffff", "#ffcf6b", 10))


def hint_hand(size=200):
    """The idle hint's pointing hand with a dark rim, so it shows on the cream boards too."""
    rim = ('<defs><filter id="rim" x="-15%" y="-15%" width="130%" height="130%">'
           '<feMorphology in="SourceAlpha" operator="dilate" radius="5" result="grown"/>'
           '<feFlood flood-color="#5a4632"/><feComposite in2="grown" operator="in" result="edge"/>'
           '<feMerge><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge></filter></defs>')
    return svgkit.document(size, size, rim + '<g filter="url(#rim)">'
                           + svgkit.emoji(catalog.EMOJI["tap"], size / 2, size / 2, size * 0.88) + '</g>')


def dot(size=64):
    """A page dot: a white disc with a soft rim, tinted by the scene."""
    c = size / 2.0
    return svgkit.document(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 3}" fill="#ffffff" stroke="#d9d2c5" '
                                       f'stroke-width="3"/>')


def player_figure(size=180):
    body = (f'<ellipse cx="90" cy="166" rx="52" ry="12" fill="#000000" opacity="0.2"/>'
            f'<path d="M90,170 L52,104 A48,48 0 1 1 128,104 Z" fill="#ff5d73" stroke="#ffffff" stroke-width="8" '
            f'stroke-linejoin="round"/>' + svgkit.emoji(catalog.EMOJI["dog_face"], 90, 72, 70))
    return svgkit.document(size, size, body)


def emoji_picture(code, size, pad=0.0):
    return svgkit.document(size, size, svgkit.emoji(code, size / 2, size / 2, size * (1 - pad)))


def jobs():
    out = []
    for map_id, _name, _animals, theme, _lm, _pos in catalog.LOCATIONS:
        out.append((f"Backgrounds/{map_id}.png", lambda t=theme: background(t)))
    out.append(("Backgrounds/menu.png", lambda: background("menu")))
    out.append(("WorldMap/map.png", lambda: world_map(1.0)))
    out.append(("WorldMap/map_wide.png", lambda: world_map(WIDE_STRETCH)))
    for map_id, _name, _animals, _theme, code, _pos in catalog.LOCATIONS:
        out.append((f"WorldMap/Landmarks/{map_id}.png", lambda c=code: landmark(c)))
    out.append(("WorldMap/player.png", player_figure))
    for name in ("mode0", "mode1", "mode2"):
        out.append((f"UI/button_{name}.png", lambda n=name: button(n, 360)))
    out.append(("UI/button_album.png", lambda: button("album", 360)))
    for name in ("home", "back", "next", "settings", "continue", "play", "level", "sound_on", "sound_off",
                 "replay_sound", "replay_animation"):
        out.append((f"UI/button_{name}.png", lambda n=name: button(n, 200)))
    out.append(("UI/lock.png", lambda: emoji_picture(catalog.EMOJI["lock"], 128, 0.05)))
    out.append(("UI/tap_hint.png", lambda: emoji_picture(catalog.EMOJI["tap"], 200, 0.05)))
    out.append(("UI/star.png", lambda: emoji_picture("2b50", 160, 0.04)))
    out.append(("UI/dot.png", dot))
    out.append(("UI/hint_hand.png", hint_hand))
    out.append(("UI/light_effect.png", light_effect))
    out.append(("UI/board_drop.png", lambda: panel(1000, 860, "#fff6df", "#f3c97a", 56, "#fffbf0")))
    out.append(("UI/board_drag.png", lambda: panel(560, 860, "#ffe2b8", "#e9a95c", 56, "#ffedd2")))
    out.append(("UI/card.png", card))
    out.append(("UI/slot.png", slot))
    out.append(("UI/panel_location.png", lambda: panel(1500, 820, "#fff6df", "#8fcf5a", 64, "#fffbf0")))
    out.append(("UI/panel_settings.png", lambda: panel(900, 700, "#eaf6ff", "#5fb7ff", 64, "#f7fbff")))
    return out


def run_job(assets, work, index):
    path, make = jobs()[index]
    out = os.path.join(assets, path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    svgkit.render(svgkit.strip_ws(make()), out, os.path.join(work, path.replace("/", "_") + ".svg"))
    svgkit.optimise(out)
    return path
