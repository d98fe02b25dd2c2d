"""Minimal PNG reading and writing (8-bit RGBA), standard library only.

Pictures are held as `Image`: width, height and a bytearray of RGBA rows from the top-left.
Written files carry no metadata (no time, no text chunks), so the same pixels give the same bytes.
"""

import struct
import zlib


class Image:
    """An 8-bit RGBA picture, rows top to bottom."""

    __slots__ = ("w", "h", "px")

    def __init__(self, w, h, px=None):
        self.w = w
        self.h = h
        self.px = px if px is not None else bytearray(w * h * 4)

    def alpha(self, x, y):
        return self.px[(y * self.w + x) * 4 + 3]

    def crop(self, x0, y0, x1, y1):
        """The region [x0, x1) x [y0, y1) as a new picture."""
        w, h = x1 - x0, y1 - y0
        out = bytearray(w * h * 4)
        sw = self.w * 4
        for y in range(h):
            s = (y0 + y) * sw + x0 * 4
            out[y * w * 4:(y + 1) * w * 4] = self.px[s:s + w * 4]
        return Image(w, h, out)

    def opaque_bbox(self, threshold=0):
        """Bounding box (x0, y0, x1, y1) of pixels whose alpha exceeds threshold, or None."""
        w, h, px = self.w, self.h, self.px
        x0, y0, x1, y1 = w, h, -1, -1
        for y in range(h):
            row = px[y * w * 4 + 3:(y + 1) * w * 4:4]
            if max(row) <= threshold:
                continue
            if y < y0:
                y0 = y
            y1 = y
            first = next(i for i, a in enumerate(row) if a > threshold)
            last = w - 1 - next(i for i, a in enumerate(reversed(row)) if a > threshold)
            x0 = min(x0, first)
            x1 = max(x1, last)
        if y1 < 0:
            return None
        return (x0, y0, x1 + 1, y1 + 1)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def png_size(path):
    """(width, height) from a PNG's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def read_png(path):
    """Decodes a non-interlaced PNG of any colour type (bit depth 8, or 1-8 for palette/grey) to RGBA."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos = 8
    idat = []
    palette = b""
    trns = b""
    w = h = ctype = depth = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace or depth == 16 or ctype not in _CHANNELS:
                raise ValueError(f"{path}: unsupported PNG layout")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    ch = _CHANNELS[ctype]
    bpp = max(1, ch * depth // 8)
    stride = (w * ch * depth + 7) // 8
    out = bytearray(h * stride)
    prev = bytearray(stride)
    p = 0
    for y in range(h):
        ft = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                if i >= bpp:
                    line[i] = (line[i] + _paeth(line[i - bpp], prev[i], prev[i - bpp])) & 255
                else:
                    line[i] = (line[i] + prev[i]) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if ctype == 6 and depth == 8:
        return Image(w, h, out)
    rgba = bytearray(w * h * 4)
    for y in range(h):
        row = out[y * stride:(y + 1) * stride]
        for x in range(w):
            if depth == 8:
                s = row[x * ch:(x + 1) * ch]
            else:
                bit = x * depth
                v = (row[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                s = bytes([v])
            d = (y * w + x) * 4
            if ctype == 3:
                i = s[0]
                rgba[d:d + 3] = palette[i * 3:i * 3 + 3]
                rgba[d + 3] = trns[i] if i < len(trns) else 255
            elif ctype == 0:
                g = s[0] * 255 // ((1 << depth) - 1)
                rgba[d:d + 4] = bytes((g, g, g, 255))
            elif ctype == 4:
                rgba[d:d + 4] = bytes((s[0], s[0], s[0], s[1]))
            else:
                rgba[d:d + 3] = s
                rgba[d + 3] = 255
                if trns and len(trns) == 6 and bytes(s) == trns[1::2]:
                    rgba[d + 3] = 0
    return Image(w, h, rgba)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, img):
    """Writes an RGBA PNG with no ancillary chunks (optipng shrinks it afterwards)."""
    stride = img.w * 4
    raw = bytearray()
    for y in range(img.h):
        raw.append(0)
        raw += img.px[y * stride:(y + 1) * stride]
    ihdr = struct.pack(">IIBBBBB", img.w, img.h, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", ihdr))
        f.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(_chunk(b"IEND", b""))
