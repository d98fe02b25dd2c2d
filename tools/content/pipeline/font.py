"""UI/font.png: the printable ASCII characters of DejaVu Sans Mono, white on clear, for the words
a grown-up reads (the grown-ups' corner). One cell per character, 16 to a row from the space
(code 32) on; the engine's TextLabel takes cell (code - 32) % 16, (code - 32) // 16."""

import os

from . import svgkit

CELL_W, CELL_H = 40, 80
COLUMNS, ROWS = 16, 6
FONT_SIZE = 64
BASELINE = 62


def _escape(ch):
    return {"<": "&lt;", ">": "&gt;", "&": "&amp;", '"': "&quot;", "'": "&apos;"}.get(ch, ch)


def build(assets, work):
    body = []
    for code in range(32, 127):
        i = code - 32
        x = (i % COLUMNS) * CELL_W + 1
        y = (i // COLUMNS) * CELL_H + BASELINE
        body.append(f'<text x="{x}" y="{y}" font-family="DejaVu Sans Mono" font-size="{FONT_SIZE}" '
                    f'fill="#ffffff" xml:space="preserve">{_escape(chr(code))}</text>')
    out = os.path.join(assets, "UI", "font.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    svgkit.render(svgkit.document(COLUMNS * CELL_W, ROWS * CELL_H, "".join(body)), out,
                  os.path.join(work, "font.svg"))
    svgkit.optimise(out)
    return out
