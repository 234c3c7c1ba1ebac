#!/usr/bin/env python3
"""Writes vemora.ico: the application icon, nine uncompressed bitmaps with
one-bit transparency masks (48, 32 and 16 pixels at 4, 8 and 24 bits per
pixel, in that order).

The picture is a rounded tile filled with the four-corner blend the showcase
draws (rose at the top-left and bottom-right, blue at the other two corners)
inside a dark rim. Every blended colour lies on the line from rose to blue, so
the palette images take a ramp along that line and lose little.

Run from anywhere: python3 app/make_icon.py
"""
import os
import struct

ROSE = (255, 100, 100)
BLUE = (100, 100, 255)
RIM = (70, 40, 110)
SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def inside_tile(x, y, size):
    """True for pixels of the rounded tile; corners of radius size/5 are cut."""
    r = size / 5.0
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def on_rim(x, y, size):
    width = max(1, size // 16)
    return any(not inside_tile(x + dx, y + dy, size)
               for dx in range(-width, width + 1) for dy in range(-width, width + 1)
               if 0 <= x + dx < size and 0 <= y + dy < size) or \
        x < width or y < width or x >= size - width or y >= size - width


def picture(size):
    """Rows top-down of (r, g, b) or None for transparent pixels."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if not inside_tile(x, y, size):
                row.append(None)
            elif on_rim(x, y, size):
                row.append(RIM)
            else:
                u = x / (size - 1)
                v = y / (size - 1)
                # Weight of rose: top-left (1-u)(1-v) plus bottom-right u*v.
                rose = (1 - u) * (1 - v) + u * v
                row.append(blend(BLUE, ROSE, rose))
        rows.append(row)
    return rows


def palette_for(bits):
    count = 1 << bits
    ramp = [blend(ROSE, BLUE, i / (count - 3)) for i in range(count - 2)]
    return [(0, 0, 0), RIM] + ramp  # index 0 under transparent pixels


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][c] - colour[c]) ** 2 for c in range(3)))


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_row(values, bits, width):
    out = bytearray(row_bytes(width, bits))
    if bits == 24:
        for x, (r, g, b) in enumerate(values):
            out[3 * x:3 * x + 3] = bytes((b, g, r))
        return bytes(out)
    per_byte = 8 // bits
    for x, v in enumerate(values):
        shift = 8 - bits * (x % per_byte + 1)
        out[x // per_byte] |= v << shift
    return bytes(out)


def encode_image(size, bits):
    rows = picture(size)
    palette = palette_for(bits) if bits <= 8 else []
    colour_rows, mask_rows = [], []
    for row in reversed(rows):  # bitmaps are stored bottom-up
        if bits <= 8:
            values = [0 if p is None else (1 if p == RIM else nearest(palette, p)) for p in row]
        else:
            values = [(0, 0, 0) if p is None else p for p in row]
        colour_rows.append(pack_row(values, bits, size))
        mask_rows.append(pack_row([1 if p is None else 0 for p in row], 1, size))
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    palette_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header + palette_bytes + pixels


def main():
    images = [(size, bits, encode_image(size, bits)) for bits in DEPTHS for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        colours = 1 << bits if bits < 8 else 0
        directory += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vemora.ico")
    with open(path, "wb") as f:
        f.write(directory + b"".join(data for _, _, data in images))


if __name__ == "__main__":
    main()
