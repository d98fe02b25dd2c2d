#!/usr/bin/env python3
"""Regenerates the small hand-made content set the store and content tests load.

Run from anywhere: python3 tests/data/make_test_data.py. Needs only Python and oggenc. The output is
committed, so the tests do not run this script. Every file is tiny on purpose.
"""
import json
import math
import os
import struct
import subprocess
import wave
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def png(width, height, color):
    """An RGBA PNG filled with `color`, with a transparent 1-pixel border."""
    rows = b""
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            rows += bytes(color[:3]) + bytes([0 if edge else color[3]])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def tone(seconds, rate, freq):
    n = int(seconds * rate)
    return [0.5 * math.sin(2 * math.pi * freq * i / rate) for i in range(n)]


def wav_int(rel, samples, rate, channels, bits):
    frames = b""
    for s in samples:
        for _ in range(channels):
            if bits == 8:
                frames += bytes([int(128 + s * 127)])
            else:
                frames += struct.pack("<h", int(s * 32767))
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        w.writeframes(frames)


def wav_float(rel, samples, rate, channels):
    data = b"".join(struct.pack("<f", s) for s in samples for _ in range(channels))
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * channels * 4, channels * 4, 32)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    write(rel, b"RIFF" + struct.pack("<I", len(body)) + body)


def ogg(rel, samples, rate):
    tmp = os.path.join(ROOT, rel + ".tmp.wav")
    wav_int(os.path.relpath(tmp, ROOT), samples, rate, 2, 16)
    subprocess.run(["oggenc", "-Q", "-q", "0", "-o", os.path.join(ROOT, rel), tmp], check=True)
    os.remove(tmp)


def skeleton(animal, w, h):
    return {
        "size": [w, h],
        "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": -h / 2}],
        "layers": [{"name": "body", "bone": "body", "picture": "body",
                   "pictures": {"body": {"sprite": f"Animals/{animal}/full.png", "y": h / 2}}}],
        "animations": [{"name": "Hop", "length": 0.5, "bones": {"body": {"move": [
            {"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0, "y": 4}, {"time": 0.5, "x": 0, "y": 0}]}}}],
    }


def dump(rel, doc):
    write(rel, (json.dumps(doc, indent=2) + "\n").encode())


ANIMALS = {
    # id: (colour, full size, number of parts)
    "Cow": ((120, 80, 40, 255), (24, 16), 3),
    "Pig": ((240, 150, 170, 255), (20, 14), 2),
    "Sheep": ((230, 230, 230, 255), (22, 16), 2),
    "Horse": ((140, 90, 50, 255), (24, 20), 3),
    "Bee": ((250, 210, 20, 255), (12, 10), 2),
    "Snail": ((170, 120, 200, 255), (14, 10), 2),
    "Frog": ((60, 190, 70, 255), (16, 12), 2),
    "Owl": ((150, 110, 80, 255), (14, 18), 2),
}

for i, (animal, (color, (w, h), parts)) in enumerate(ANIMALS.items()):
    write(f"Animals/{animal}/full.png", png(w, h, color))
    part_list = []
    for p in range(parts):
        pw, ph = max(3, w // parts), max(3, h // 2)
        write(f"Animals/{animal}/part{p}.png", png(pw, ph, color))
        part_list.append({"sprite": f"Animals/{animal}/part{p}.png",
                          "position": [pw / 2 + p * pw, ph / 2 + (p % 2) * (h - ph)]})
    dump(f"Animals/{animal}/skeleton.json", skeleton(animal, w, h))
    # One sound per animal in a different encoding, so every decoder path is used.
    name = f"Animals/{animal}/name"
    kind = i % 4
    if kind == 0:
        wav_int(name + ".wav", tone(0.1, 22050, 440), 22050, 1, 16)
    elif kind == 1:
        wav_int(name + ".wav", tone(0.1, 11025, 330), 11025, 1, 8)
    elif kind == 2:
        wav_float(name + ".wav", tone(0.1, 48000, 550), 48000, 2)
    else:
        ogg(name + ".ogg", tone(0.1, 44100, 660), 44100)
    sound = name + (".ogg" if kind == 3 else ".wav")
    dump(f"Animals/{animal}.json", {
        "fullSprite": f"Animals/{animal}/full.png",
        "parts": part_list,
        "animation": f"Animals/{animal}/skeleton.json",
        "sounds": [sound],
    })

# Sounds with a known length, for the decoder tests.
ogg("Sounds/tone_1s_44k.ogg", tone(1.0, 44100, 440), 44100)
wav_int("Sounds/tone_half_22k_mono16.wav", tone(0.5, 22050, 440), 22050, 1, 16)
wav_int("Sounds/tone_half_11k_mono8.wav", tone(0.5, 11025, 440), 11025, 1, 8)
wav_float("Sounds/tone_half_8k_stereo_float.wav", tone(0.5, 8000, 440), 8000, 2)
write("Sounds/not_a_sound.ogg", b"this is text, not a sound\n")

# An atlas: a 32x16 picture; Fox's parts are regions of it.
write("UI/atlas.png", png(32, 16, (200, 100, 30, 255)))
write("Animals/Fox/full.png", png(16, 12, (220, 110, 30, 255)))
dump("Animals/Fox.json", {
    "fullSprite": "Animals/Fox/full.png",
    "parts": [
        {"sprite": {"texture": "UI/atlas.png", "rect": [0, 0, 16, 16]}, "position": [8, 8]},
        {"sprite": {"texture": "UI/atlas.png", "rect": [16, 0, 16, 8]}, "position": [8, 4]},
    ],
})
write("Pictures/not_a_picture.png", b"this is text, not a picture\n")

write("Backgrounds/home.png", png(32, 18, (90, 160, 90, 255)))
write("Backgrounds/garden.png", png(32, 18, (120, 200, 120, 255)))
dump("WorldMap/Map_Home.json", {
    "isAutoUnlock": True,
    "animals": ["Cow", "Pig", "Sheep"],
    "gameplayBackground": "Backgrounds/home.png",
    "nextLevelMapId": "Map_Garden",
    "displayName": "Farm",
})
dump("WorldMap/Map_Garden.json", {
    "isAutoUnlock": False,
    "animals": ["Bee", "Snail", "Frog", "Cow"],
    "gameplayBackground": "Backgrounds/garden.png",
    "nextLevelMapId": "Map_Nowhere",
})
# Seven animals (the benchmark's location); no fields beyond the required list.
dump("WorldMap/Map_Seven.json", {
    "animals": ["Cow", "Pig", "Sheep", "Horse", "Bee", "Owl", "Fox"],
})
