"""assets/ATTRIBUTION.md: the credit the emoji graphics' licence asks for."""

import json
import os

from . import svgkit

TEXT = """# Attribution

## Pictures

The animals, the guide dog, the cat, the landmarks, the icons and the decorations of Puzzle Zoo
are drawn from **Twemoji** graphics, Copyright 2019 Twitter, Inc and other contributors
(<https://github.com/jdecked/twemoji>), licensed under the Creative Commons Attribution 4.0
International licence (CC-BY 4.0): <https://creativecommons.org/licenses/by/4.0/>.
The SVG files come from the npm package `@twemoji/svg` version {version}.

Changes made: the emoji were rasterised to PNG at new sizes, trimmed, cut into puzzle pieces
along curved lines, cut into body, head, tail and leg regions for animation, flipped, tinted,
and combined with drawn skies, grounds, hills, panels and buttons into backgrounds, the world
map, the loading curtain, the title and the user-interface pictures.

## Sounds and music

Speech was made with eSpeak NG; the calls, chimes and effects were synthesised with SoX; the
music was written by this game's content pipeline from note lists of traditional
(public-domain) tunes and rendered with FluidSynth using the FluidR3 GM soundfont
(Frank Wen and contributors, MIT licence). No recordings of third parties are included.

## Letters

The words of the grown-ups' corner are drawn with **DejaVu Sans Mono** (DejaVu fonts,
<https://dejavu-fonts.github.io/>; Bitstream Vera Fonts copyright 2003 Bitstream, Inc.,
changes in the public domain), rendered once into the picture `UI/font.png`.
"""


def write(assets):
    with open(os.path.join(svgkit.EMOJI_DIR, "package.json"), encoding="utf-8") as f:
        version = json.load(f)["version"]
    with open(os.path.join(assets, "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write(TEXT.format(version=version))
