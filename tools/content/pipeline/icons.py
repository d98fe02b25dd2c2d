"""The desktop icon: the guide dog's face on a rounded square of sky and grass, as an SVG and as
PNGs in the sizes desktops and software centres ask for (packaging/icons/)."""

import os

from . import catalog, svgkit

APP_ID = "org.puzzlezoo.PuzzleZoo"
PNG_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
VIEW = 256


def icon_svg():
    """The icon drawn on a 256-unit square; it scales to any size."""
    body = (
        '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#7cc8f5"/><stop offset="1" stop-color="#d9f3ff"/>'
        '</linearGradient><clipPath id="tile">'
        + svgkit.rounded_rect(8, 8, 240, 240, 48, "#000")
        + '</clipPath></defs>'
        '<g clip-path="url(#tile)">'
        '<rect x="8" y="8" width="240" height="240" fill="url(#sky)"/>'
        '<ellipse cx="128" cy="262" rx="190" ry="76" fill="#69c35a"/>'
        '<ellipse cx="128" cy="266" rx="150" ry="60" fill="#55ad48"/>'
        '</g>'
        + svgkit.rounded_rect(8, 8, 240, 240, 48, "none", stroke="#ffffff", sw=6)
        + svgkit.emoji(catalog.EMOJI["dog_face"], 128, 132, 196)
    )
    return svgkit.strip_ws(svgkit.document(VIEW, VIEW, body))


def build(out_dir, work):
    """Writes the SVG and every PNG size into out_dir (hicolor layout: NxN/NAME.png)."""
    os.makedirs(out_dir, exist_ok=True)
    svg = icon_svg()
    with open(os.path.join(out_dir, APP_ID + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg + "\n")
    for size in PNG_SIZES:
        folder = os.path.join(out_dir, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        png = os.path.join(folder, APP_ID + ".png")
        svgkit.render(svg.replace(f'width="{VIEW}" height="{VIEW}"', f'width="{size}" height="{size}"', 1),
                      png, os.path.join(work, f"icon-{size}.svg"))
        svgkit.optimise(png)
