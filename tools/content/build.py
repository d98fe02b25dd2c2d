#!/usr/bin/env python3
"""Regenerates assets/ from the pipeline's sources.

Usage: build.py [--assets DIR] [--icons DIR] [--jobs N] [--only animals,sounds,scenery,characters,music,icons,font]

The output depends only on the sources (the pinned emoji set, the tools' versions and this
pipeline): no dates, fixed seeds, PNGs without metadata, OGG serial numbers from resource paths.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import zlib
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pipeline import animals, attribution, catalog, characters, font, icons, languages, music, scenery, sounds  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATED = ["Animals", "WorldMap", "Backgrounds", "Characters", "Sounds", "Voices", "Music", "UI"]
STEPS = ["animals", "sounds", "scenery", "characters", "music", "icons", "font"]


def animal_job(assets, work, animal_id):
    code, _kind, style = catalog.ANIMALS[animal_id]
    seed = zlib.crc32(animal_id.encode()) % 7
    return animal_id, animals.build_animal(assets, work, animal_id, code, style, seed)


def write_content_files(assets):
    """Location and animal files, in the agreed content format."""
    os.makedirs(os.path.join(assets, "WorldMap"), exist_ok=True)
    for n, (map_id, name, members, _theme, _lm, _pos) in enumerate(catalog.LOCATIONS):
        cfg = {
            "isAutoUnlock": True,
            "animals": members,
            "gameplayBackground": f"Backgrounds/{map_id}.png",
            "nextLevelMapId": catalog.LOCATIONS[n + 1][0] if n + 1 < len(catalog.LOCATIONS) else "",
            "displayName": name,
        }
        animals.write_json(os.path.join(assets, "WorldMap", map_id + ".json"), cfg)
    # Where the location buttons and the player's stand points go on the map, for scene layout.
    layout = {
        "reference": [scenery.W, scenery.H],
        "wideStretch": scenery.WIDE_STRETCH,
        "locations": [{"mapId": map_id, "landmark": [x, y], "standPoint": [x, y - catalog.STAND_OFFSET],
                       "picture": f"WorldMap/Landmarks/{map_id}.png"}
                      for map_id, _n, _a, _t, _c, (x, y) in catalog.LOCATIONS],
    }
    os.makedirs(os.path.join(assets, "WorldMap", "Landmarks"), exist_ok=True)
    animals.write_json(os.path.join(assets, "WorldMap", "Landmarks", "layout.json"), layout)


def write_animal_file(assets, animal_id, result):
    folder = f"Animals/{animal_id}"
    cfg = {
        "fullSprite": f"{folder}/full.png",
        "parts": result["parts"],
        "animation": f"{folder}/skeleton.json",
        # The name is a spoken line: the game plays it in the player's language (docs/content.md).
        "sounds": [f"Voices/{languages.ENGLISH}/Animals/{animal_id}.ogg", f"{folder}/call.ogg"],
        "displayName": languages.get(languages.ENGLISH)["animals"][animal_id],
    }
    animals.write_json(os.path.join(assets, "Animals", animal_id + ".json"), cfg)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--icons", default=os.path.join(ROOT, "packaging", "icons"),
                    help="where the desktop icon goes (not part of assets/)")
    ap.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2))
    ap.add_argument("--only", default=",".join(STEPS))
    args = ap.parse_args()
    steps = args.only.split(",")
    assets = os.path.abspath(args.assets)
    start = time.time()
    os.makedirs(assets, exist_ok=True)
    if steps == STEPS:
        for d in GENERATED:
            shutil.rmtree(os.path.join(assets, d), ignore_errors=True)
    with tempfile.TemporaryDirectory(prefix="puzzlezoo-content-") as work, \
            ProcessPoolExecutor(max_workers=args.jobs) as pool:
        futures = []
        if "animals" in steps:
            futures += [("animal", pool.submit(animal_job, assets, work, a)) for a in sorted(catalog.ANIMALS)]
        if "sounds" in steps:
            futures += [("sound", pool.submit(sounds.run_job, assets, work, i)) for i in range(len(sounds.jobs()))]
        if "scenery" in steps:
            futures += [("scenery", pool.submit(scenery.run_job, assets, work, i))
                        for i in range(len(scenery.jobs()))]
        if "characters" in steps:
            futures += [("character", pool.submit(characters.run_job, assets, work, i))
                        for i in range(len(characters.jobs()))]
        if "music" in steps:
            futures += [("music", pool.submit(music.run_job, assets, work, i)) for i in range(len(music.jobs()))]
        if "icons" in steps:
            futures += [("icons", pool.submit(icons.build, os.path.abspath(args.icons), work))]
        if "font" in steps:
            futures += [("font", pool.submit(font.build, assets, work))]
        for kind, fut in futures:
            result = fut.result()
            if kind == "animal":
                write_animal_file(assets, *result)
        if "animals" in steps:
            write_content_files(assets)
        if "sounds" in steps:
            languages.index(assets)
    attribution.write(assets)
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(assets) for f in fs)
    print(f"content: {len(futures)} jobs, assets/ {total / 1e6:.1f} MB, {time.time() - start:.0f} s")


if __name__ == "__main__":
    main()
