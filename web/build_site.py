#!/usr/bin/env python3
"""Assembles the browser build's site: the page, the compiled game, the content packages and the
list of files the service worker keeps for offline play.

Content is split by the scene that first needs it: the shared package holds what the main menu
(the first screen) needs and everything no other package claims; "map" what the world map adds,
"play" what the game boards add, one package per location its animals and its gameplay
background, and two per spoken language: the title the main menu says ("title-<code>") and every
other line of Voices/<code>/ ("voices-<code>"). The page loads the shared package and the
language's title before the first frame and the others after it, and no other language's voices
unless the game asks for them.

A package is the files' bytes one after another; packages.json names each file's place in it.
"""
import argparse
import base64
import concurrent.futures
import fnmatch
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile


def resource_paths(root):
    out = []
    for folder, _, files in os.walk(root):
        for name in files:
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            if rel.endswith(".md"):
                continue  # attribution and notes stay out of the game's download
            out.append(rel)
    return sorted(out)


def location_chain(assets):
    """Location ids in play order: from Map_Home along nextLevelMapId, then any others."""
    ids = sorted(f[:-5] for f in os.listdir(os.path.join(assets, "WorldMap")) if f.endswith(".json"))
    docs = {i: json.load(open(os.path.join(assets, "WorldMap", i + ".json"), encoding="utf-8"))
            for i in ids}
    order, seen = [], set()
    current = "Map_Home" if "Map_Home" in docs else (ids[0] if ids else None)
    while current in docs and current not in seen:
        order.append(current)
        seen.add(current)
        current = docs[current].get("nextLevelMapId") or None
    order += [i for i in ids if i not in seen]
    return order, docs


def sprite_path(value):
    if isinstance(value, str):
        return value
    if isinstance(value, dict) and isinstance(value.get("texture"), str):
        return value["texture"]
    return None


# What a scene adds to the shared package, by file pattern ("*" also crosses folders). The world
# map needs "map" (its own pictures); the game boards need "map" and "play" (the game music and
# the celebration's fanfares; the lines the dog and the cat say are in each language's voices). The main menu reads the locations' own files and landmarks (its
# album and mode stars), which stay shared. A file of a location's package is never claimed here.
SCENE_PACKAGES = {
    "map": ["WorldMap/map.png", "WorldMap/map_wide.png", "WorldMap/player.png"],
    "play": ["Music/play.ogg", "Sounds/UI/fanfare*.ogg"],
}


def claimed_by(path):
    for name, patterns in SCENE_PACKAGES.items():
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            return name
    return "shared"


def split(assets):
    paths = resource_paths(assets)
    order, docs = location_chain(assets)
    users = {}  # animal id -> locations listing it
    for loc in order:
        for animal in docs[loc].get("animals", []):
            if isinstance(animal, str):
                users.setdefault(animal, []).append(loc)
    owner = {}
    for loc in order:
        background = sprite_path(docs[loc].get("gameplayBackground"))
        if background:
            owner[background] = loc
        for animal in docs[loc].get("animals", []):
            # An animal two locations list stays in the shared package.
            if not isinstance(animal, str) or len(users[animal]) != 1:
                continue
            prefix = "Animals/" + animal + "/"
            for p in paths:
                if p == "Animals/" + animal + ".json" or p.startswith(prefix):
                    owner[p] = loc
    languages = spoken_languages(assets)
    for code in languages:
        for p in paths:
            if p == "Voices/%s/title.ogg" % code:
                owner[p] = "title-" + code
            elif p.startswith("Voices/" + code + "/"):
                owner[p] = "voices-" + code
    packages = {"shared": []}
    for name in SCENE_PACKAGES:
        packages[name] = []
    for loc in order:
        packages[loc] = []
    for code in languages:
        packages["title-" + code] = []
        packages["voices-" + code] = []
    for p in paths:
        packages[owner.get(p) or claimed_by(p)].append(p)
    return order, languages, packages


def spoken_languages(assets):
    """The codes of Voices/languages.json, in its order (English first)."""
    path = os.path.join(assets, "Voices", "languages.json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [entry["code"] for entry in json.load(f)["languages"]]


# The download is made smaller where it looks and sounds the same: pictures palette-quantised
# by pngquant, kept only when it reaches near-lossless quality (90 of 100); sounds re-encoded at
# Vorbis quality 0 (about 45 kbit/s for a voice), music also in one channel, since a tablet's
# speaker plays one anyway. Rates and frame counts stay, so loops wrap as before; a result is
# kept only when it is smaller. Results are cached in a folder keyed by the source's bytes.
PNG_QUALITY = "90-100"
SOUND_QUALITY = "0"


def optimised(source, rel, cache):
    data = open(source, "rb").read()
    if rel.endswith(".png"):
        kind = "png-" + PNG_QUALITY
    elif rel.startswith("Music/") and rel.endswith(".ogg"):
        kind = "music-mono-" + SOUND_QUALITY
    elif rel.endswith(".ogg"):
        kind = "sound-" + SOUND_QUALITY
    else:
        return data
    key = os.path.join(cache, hashlib.sha256(kind.encode() + data).hexdigest())
    if os.path.exists(key):
        return open(key, "rb").read()
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out")
        if kind.startswith("png"):
            # Exit status 99: the quality floor was not reached; the original stays.
            subprocess.run(["pngquant", "--quality=" + PNG_QUALITY, "--speed", "4", "--strip",
                            "--output", out, "--", source], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            wav = os.path.join(tmp, "in.wav")
            subprocess.run(["oggdec", "--quiet", "--output", wav, source], check=True)
            mono = ["--downmix"] if kind.startswith("music") else []
            subprocess.run(["oggenc", "--quiet", "--quality", SOUND_QUALITY] + mono +
                           ["--output", out, wav], check=True)
        better = open(out, "rb").read() if os.path.exists(out) else data
    result = better if len(better) < len(data) else data
    with open(key + ".tmp", "wb") as f:
        f.write(result)
    os.replace(key + ".tmp", key)
    return result


def optimise_all(assets, paths, cache):
    os.makedirs(cache, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = {p: pool.submit(optimised, os.path.join(assets, p), p, cache) for p in paths}
        return {p: f.result() for p, f in futures.items()}


def write_package(contents, name, files, out):
    blob = bytearray()
    entries = []
    for p in files:
        data = contents[p]
        entries.append([p, len(blob), len(data)])
        blob += data
    digest = hashlib.sha256(blob).hexdigest()[:12]
    file_name = "content/%s.%s.pack" % (name, digest)
    with open(os.path.join(out, file_name), "wb") as f:
        f.write(blob)
    return {"file": file_name, "bytes": len(blob), "files": entries}


def write_page(shell, out):
    """index.html with game.css inside it: the loading picture paints as soon as the page itself
    has arrived, one round trip sooner. The content security policy allows exactly that style,
    by its hash."""
    style = open(os.path.join(shell, "game.css"), encoding="utf-8").read()
    digest = base64.b64encode(hashlib.sha256(style.encode("utf-8")).digest()).decode()
    page = open(os.path.join(shell, "index.html"), encoding="utf-8").read()
    page = page.replace("__STYLE_HASH__", "'sha256-%s'" % digest)
    page = page.replace("<style></style>", "<style>%s</style>" % style)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--code", required=True, help="folder with puzzlezoo.js and puzzlezoo.wasm")
    ap.add_argument("--shell", required=True, help="the page's own files (web/shell)")
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cache", required=True, help="folder for optimised pictures and music")
    args = ap.parse_args()
    for tool in ("pngquant", "oggdec", "oggenc"):
        if not shutil.which(tool):
            print("build_site.py: %s is missing: run scripts/install-deps.sh" % tool, file=sys.stderr)
            return 1

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(os.path.join(args.out, "content"))
    for name in os.listdir(args.shell):
        src = os.path.join(args.shell, name)
        if os.path.isfile(src) and name not in ("sw.js", "index.html", "game.css"):
            shutil.copy2(src, os.path.join(args.out, name))
    write_page(args.shell, args.out)
    # The home-screen icon: the guide dog of the curtain.
    shutil.copy2(os.path.join(args.assets, "Characters/Curtain/figure_0.png"),
                 os.path.join(args.out, "icon.png"))
    for name in ("puzzlezoo.js", "puzzlezoo.wasm"):
        shutil.copy2(os.path.join(args.code, name), os.path.join(args.out, name))

    order, languages, packages = split(args.assets)
    contents = optimise_all(args.assets, [p for files in packages.values() for p in files], args.cache)
    index = {"locations": order, "languages": languages, "packages": {}}
    for name, files in packages.items():
        index["packages"][name] = write_package(contents, name, files, args.out)
    index["code"] = {name: os.path.getsize(os.path.join(args.out, name))
                     for name in ("puzzlezoo.js", "puzzlezoo.wasm")}

    # This version of the site: its name changes with any file. The offline copy keeps every file
    # but the service worker itself (the browser keeps that) under "puzzlezoo-" + version.
    site_files = ["packages.json"]
    version = hashlib.sha256(json.dumps(index, sort_keys=True).encode())
    for folder, _, files in os.walk(args.out):
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), args.out).replace(os.sep, "/")
            site_files.append(rel)
            version.update(rel.encode())
            version.update(open(os.path.join(folder, name), "rb").read())
    index["version"] = version.hexdigest()[:16]
    index["offline"] = ["./"] + sorted(site_files)
    with open(os.path.join(args.out, "packages.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, separators=(",", ":"))
    sw = open(os.path.join(args.shell, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("__VERSION__", index["version"])
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)

    def gz(name):
        return len(gzip.compress(open(os.path.join(args.out, name), "rb").read(), 9))
    code = gz("puzzlezoo.wasm") + gz("puzzlezoo.js")
    print("site: %s; code %d KB gzipped; content %s" % (
        args.out, code // 1024,
        ", ".join("%s %d KB" % (n, p["bytes"] // 1024) for n, p in index["packages"].items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
