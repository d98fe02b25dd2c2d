"""Drawing with SVG: emoji pieces placed into larger pictures, rendered by rsvg-convert."""

import os
import re
import subprocess

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EMOJI_DIR = os.path.join(HERE, "node_modules", "@twemoji", "svg")

_cache = {}


def emoji_inner(code):
    """The drawing inside an emoji file (its 36x36 view box), as SVG markup."""
    if code not in _cache:
        with open(os.path.join(EMOJI_DIR, code + ".svg"), encoding="utf-8") as f:
            text = f.read()
        start = text.index(">", text.index("<svg")) + 1
        end = text.rindex("</svg>")
        _cache[code] = text[start:end]
    return _cache[code]


def emoji(code, cx, cy, size, flip=False, rotate=0.0, opacity=1.0):
    """An emoji of `size` px centred at (cx, cy) (SVG coordinates, y down)."""
    s = size / 36.0
    fx = -s if flip else s
    op = f' opacity="{opacity:g}"' if opacity < 1.0 else ""
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) rotate({rotate:g}) scale({fx:.5f} {s:.5f}) '
            f'translate(-18 -18)"{op}>{emoji_inner(code)}</g>')


def document(w, h, body, view=None):
    vb = view if view is not None else (0, 0, w, h)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{vb[0]:g} {vb[1]:g} {vb[2]:g} {vb[3]:g}">{body}</svg>')


def render(svg_text, out_png, work_svg=None):
    """Rasterises SVG markup to a PNG at the document's own pixel size."""
    work_svg = work_svg or out_png + ".svg"
    with open(work_svg, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", out_png, work_svg], check=True)
    os.remove(work_svg)


def optimise(png):
    """Shrinks a PNG losslessly and drops every ancillary chunk (deterministic)."""
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png], check=True)


def rounded_rect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:g}"' if stroke else ""
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}"{st} {extra}/>'


def strip_ws(text):
    return re.sub(r">\s+<", "><", text.strip())
