#!/usr/bin/env python3
"""Writes fuzz seeds at and just past the limits the game reads with (docs/settings.md,
docs/content.md), made here so that no large file is kept in the repository.
    fuzz/near_limits.py OUTDIR    -> OUTDIR/<target>/<seed>
"""
import json
import struct
import sys
import zlib
from pathlib import Path

SETTINGS_LIMIT = 256 * 1024   # engine::PrefsStore::kMaxFileBytes
MAX_ANIMALS = 80              # game::WorldMapConfig::kMaxAnimals
MAX_PARTS = 60                # game::AnimalConfig::kMaxParts
MAX_BONES = 100               # engine::SkeletonData::kMaxBones
MAX_KEYS = 2600               # engine::SkeletonData::kMaxKeys


def settings():
    def compact(size, extra=''):
        text, i = '{' + extra, 0
        while len(text) + 14 < size:
            text += ('' if text.endswith('{') else ',') + '"k%06d":1' % i
            i += 1
        return (text + '}').ljust(size)
    return {
        'at-limit.json': compact(SETTINGS_LIMIT),
        'past-limit.json': compact(SETTINGS_LIMIT + 1),
        'at-limit-beyond-double.json': compact(SETTINGS_LIMIT, '"n":1e400,'),
        'indented-near-limit.json': json.dumps(
            {'world_unlocked:Map_%05d' % i: 1 for i in range(SETTINGS_LIMIT // 36)}, indent=2),
    }


def content():
    def location(n):
        return json.dumps({'animals': ['Cow'] * n})
    def animal(n):
        part = {'sprite': 'Animals/Cow/part0.png', 'position': [1, 2]}
        return json.dumps({'fullSprite': 'Animals/Cow/full.png', 'parts': [part] * n})
    return {
        'location-at-limit.json': location(MAX_ANIMALS),
        'location-past-limit.json': location(MAX_ANIMALS + 1),
        'location-thousands.json': location(5000),
        'animal-at-limit.json': animal(MAX_PARTS),
        'animal-past-limit.json': animal(MAX_PARTS + 1),
    }


def skeleton():
    def chain(n):
        bones = [{'name': 'b0'}] + [{'name': 'b%d' % i, 'parent': 'b%d' % (i - 1)}
                                    for i in range(1, n)]
        return json.dumps({'bones': bones})
    def keys(n):
        turn = [{'time': i / 100, 'value': i % 30} for i in range(n)]
        return json.dumps({'bones': [{'name': 'root'}],
                           'animations': [{'name': 'a', 'bones': {'root': {'turn': turn}}}]})
    return {
        'bones-at-limit.json': chain(MAX_BONES),
        'bones-past-limit.json': chain(MAX_BONES + 1),
        'bones-thousands.json': chain(3000),
        'keys-at-limit.json': keys(MAX_KEYS),
        'keys-past-limit.json': keys(MAX_KEYS + 1),
    }


def png(width, height, rows, extra=b''):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    packer = zlib.compressobj(9)
    data = packer.compress(rows) + packer.compress(extra) + packer.flush()
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', data) +
            chunk(b'IEND', b''))


def pictures():
    def grey(width, height):
        return b''.join(b'\0' + b'\x80' * (width * 4) for _ in range(height))
    return {
        'wide.png': png(4096, 64, grey(4096, 64)),
        'tall.png': png(64, 4096, grey(64, 4096)),
        # Image data that inflates far past the rows, within and past what the load check lets in.
        'bomb-within-the-check.png': png(64, 64, grey(64, 64), bytes(64 << 20)),
        'bomb-past-the-check.png': png(64, 64, grey(64, 64), bytes(128 << 20)),
    }


def main():
    out = Path(sys.argv[1])
    pics = pictures()
    for target, seeds in (('settings', settings()), ('content', content()),
                          ('skeleton', skeleton()), ('picture', pics), ('picture_stb', pics)):
        (out / target).mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (out / target / name).write_bytes(data if isinstance(data, bytes) else data.encode())


main()
