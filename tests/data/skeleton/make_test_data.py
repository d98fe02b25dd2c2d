#!/usr/bin/env python3
"""Writes the small test figures used by the skeleton and character tests: flat-coloured
pictures (an ellipse or a rounded box each), two skeleton files and a few short sounds.
Run from this folder; needs only the standard library and sox."""
import json
import math
import struct
import subprocess
import zlib


def png(path, w, h, rgb, shape="ellipse"):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            u = (x + 0.5) / w * 2 - 1
            v = (y + 0.5) / h * 2 - 1
            if shape == "ellipse":
                inside = u * u + v * v <= 1.0
            else:
                inside = max(abs(u), abs(v)) <= 1.0
            shade = 1.0 - 0.25 * max(0.0, v)  # a little darker at the bottom
            r, g, b = (int(c * shade) for c in rgb)
            row += bytes([r, g, b, 255 if inside else 0])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rot(t, v, curve=None):
    k = {"time": t, "value": v}
    if curve is not None:
        k["ease"] = curve
    return k


def xy(t, x, y, curve=None):
    k = {"time": t, "x": x, "y": y}
    if curve is not None:
        k["ease"] = curve
    return k


def wave(duration, amp, steps=4):
    return [rot(duration * i / steps, amp * math.sin(2 * math.pi * i / steps)) for i in range(steps + 1)]


S = "skeleton/"
png("body.png", 150, 90, (196, 140, 80))
png("head.png", 80, 70, (214, 164, 104))
png("ear.png", 26, 44, (120, 80, 40))
png("tail.png", 60, 18, (150, 100, 50))
png("leg.png", 22, 60, (170, 120, 70), "box")
png("hands.png", 70, 36, (250, 220, 90))
png("animal.png", 120, 100, (120, 180, 230))

dog = {
    "size": [300, 260],
    "bones": [
        {"name": "root"},
        {"name": "body", "parent": "root", "x": 0, "y": 95},
        {"name": "head", "parent": "body", "x": -75, "y": 55},
        {"name": "ear", "parent": "head", "x": 12, "y": 30, "angle": -20},
        {"name": "tail", "parent": "body", "x": 85, "y": 25, "angle": 20},
        {"name": "leg_front", "parent": "root", "x": -45, "y": 60},
        {"name": "leg_back", "parent": "root", "x": 45, "y": 60},
        {"name": "hands", "parent": "body", "x": -20, "y": 70},
    ],
    "layers": [
        {"name": "tail", "bone": "tail", "picture": "tail",
         "pictures": {"tail": {"sprite": S + "tail.png", "x": 25}}},
        {"name": "leg_back", "bone": "leg_back", "picture": "leg",
         "pictures": {"leg": {"sprite": S + "leg.png", "y": -30}}},
        {"name": "leg_front", "bone": "leg_front", "picture": "leg",
         "pictures": {"leg": {"sprite": S + "leg.png", "y": -30}}},
        {"name": "body", "bone": "body", "picture": "body",
         "pictures": {"body": {"sprite": S + "body.png"}}},
        {"name": "head", "bone": "head", "picture": "head",
         "pictures": {"head": {"sprite": S + "head.png"}}},
        {"name": "ear", "bone": "ear", "picture": "ear",
         "pictures": {"ear": {"sprite": S + "ear.png"}}},
        {"name": "hands", "bone": "hands", "picture": None,
         "pictures": {"clap": {"sprite": S + "hands.png"}}},
    ],
    "animations": [
        {"name": "Idle_1", "length": 1.0, "bones": {"head": {"turn": wave(1.0, 6)}}},
        {"name": "Idle_2", "length": 0.5, "bones": {"tail": {"turn": wave(0.5, 25)}}},
        {"name": "Wait", "length": 1.0,
         "bones": {"head": {"move": [xy(0, 0, 0), xy(0.5, 0, -12, [0.42, 0, 0.58, 1]), xy(1.0, 0, 0)]}}},
        {"name": "Correct_1", "length": 0.6,
         "bones": {"body": {"move": [xy(0, 0, 0), xy(0.3, 0, 40), xy(0.6, 0, 0)]},
                   "head": {"turn": [rot(0, 0), rot(0.3, 15), rot(0.6, 0)]}}},
        {"name": "Correct_2", "length": 0.8,
         "bones": {"body": {"scale": [xy(0, 1, 1), xy(0.4, 1.15, 0.9), xy(0.8, 1, 1)]}}},
        {"name": "Wrong_1", "length": 0.5,
         "bones": {"head": {"turn": [rot(0, 0, "hold"), rot(0.25, -15, "hold"), rot(0.5, 0)]}}},
        {"name": "Wrong_2", "length": 0.7,
         "layers": {"head": {"tint": [{"time": 0, "tint": "ffffffff"}, {"time": 0.35, "tint": "ff8080ff"},
                                      {"time": 0.7, "tint": "ffffffff"}]}}},
        {"name": "OpenBoard", "length": 0.5,
         "bones": {"head": {"turn": [rot(0, 0), rot(0.25, 30), rot(0.5, 0)]}}},
        {"name": "Clap", "length": 0.4,
         "layers": {"hands": {"picture": [{"time": 0, "name": "clap"}]}},
         "bones": {"hands": {"scale": [xy(0, 1, 1), xy(0.2, 0.6, 1), xy(0.4, 1, 1)]}}},
        {"name": "Walk", "length": 0.5,
         "bones": {"leg_front": {"turn": wave(0.5, 25)},
                   "leg_back": {"turn": [rot(0, 0), rot(0.125, -25), rot(0.25, 0), rot(0.375, 25), rot(0.5, 0)]},
                   "body": {"move": [xy(0, 0, 0), xy(0.25, 0, 6), xy(0.5, 0, 0)]}}},
    ],
}
with open("test_dog.json", "w") as f:
    json.dump(dog, f, indent=1)

cat = {
    "size": [200, 200],
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 60},
              {"name": "head", "parent": "body", "y": 60}],
    "layers": [{"name": "body", "bone": "body", "picture": "body",
               "pictures": {"body": {"sprite": S + "body.png", "scaleX": 0.7}}},
              {"name": "head", "bone": "head", "picture": "head",
               "pictures": {"head": {"sprite": S + "head.png"}}}],
    "animations": [
        {"name": "Idle", "length": 1.0, "bones": {"head": {"turn": wave(1.0, 5)}}},
        {"name": "Talk", "length": 0.4, "bones": {"head": {"scale": [xy(0, 1, 1), xy(0.2, 1, 1.1), xy(0.4, 1, 1)]}}},
        {"name": "Cheer_1", "length": 0.8, "bones": {"body": {"move": [xy(0, 0, 0), xy(0.4, 0, 30), xy(0.8, 0, 0)]}}},
        {"name": "Cheer_2", "length": 0.6, "bones": {"head": {"turn": wave(0.6, 20)}}},
    ],
}
with open("test_cat.json", "w") as f:
    json.dump(cat, f, indent=1)

animal = {
    "size": [120, 100],
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": -50}],
    "layers": [{"name": "body", "bone": "body", "picture": "body",
               "pictures": {"body": {"sprite": S + "animal.png", "y": 50}}}],
    "animations": [
        {"name": "Hop", "length": 0.5, "bones": {"body": {"move": [xy(0, 0, 0), xy(0.25, 0, 30), xy(0.5, 0, 0)]}}},
        {"name": "Sway", "length": 0.6, "bones": {"body": {"turn": wave(0.6, 10)}}},
        {"name": "Spin", "length": 0.8, "bones": {"body": {"turn": [rot(0, 0), rot(0.8, 360)]}}},
    ],
}
with open("test_animal.json", "w") as f:
    json.dump(animal, f, indent=1)

# Short mono sounds at a low rate keep the files tiny; the store converts them to 48 kHz stereo.
for name, seconds, freq in [("beep_short", 0.2, 880), ("beep_half", 0.5, 660), ("beep_long", 1.0, 440)]:
    subprocess.run(["sox", "-D", "-n", "-r", "8000", "-c", "1", "-b", "8", name + ".wav",
                    "synth", str(seconds), "sine", str(freq), "vol", "0.5"], check=True)
