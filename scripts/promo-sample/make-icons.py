#!/usr/bin/env python3
"""Draws the sample promotion icons (icons/1.png .. 3.png): a rounded tile with a simple emblem.
Only the standard library: each pixel is sampled 4x4 for smooth edges. Run it to redraw them."""
import math
import pathlib
import struct
import zlib

SIZE = 192


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def inside_tile(x, y):
    r, half = 36, SIZE / 2
    dx, dy = max(abs(x - half) - (half - r), 0), max(abs(y - half) - (half - r), 0)
    return dx * dx + dy * dy <= r * r


def mountains(x, y):
    height = max(80 * max(0, 1 - abs(x - 80) / 60), 55 * max(0, 1 - abs(x - 128) / 45))
    return 140 - height < y < 140


def snowflake(x, y):
    dx, dy = x - SIZE / 2, y - SIZE / 2
    d = math.hypot(dx, dy)
    if d > 62:
        return False
    angle = math.atan2(dy, dx) % (math.pi / 3)
    return d * abs(math.sin(angle)) < 7 or d * abs(math.sin(angle - math.pi / 3)) < 7 or d < 14


def wheel(x, y):
    d = math.hypot(x - SIZE / 2, y - SIZE / 2)
    spoke = d < 50 and (abs(x - SIZE / 2) < 5 or abs(y - SIZE / 2) < 5)
    return 42 < d < 60 or d < 12 or spoke


ICONS = [
    ((236, 120, 30), (255, 246, 230), mountains),  # 1: a ridge race
    ((40, 110, 200), (240, 248, 255), snowflake),  # 2: a snow race
    ((60, 150, 70), (70, 45, 25), wheel),           # 3: a mud race
]


def draw(tile, emblem, shape):
    pixels = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            samples = [(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4)]
            cover = sum(inside_tile(sx, sy) for sx, sy in samples) / 16
            mark = sum(inside_tile(sx, sy) and shape(sx, sy) for sx, sy in samples) / 16
            colour = [round(t * (cover - mark) / cover + e * mark / cover) if cover else 0 for t, e in zip(tile, emblem)]
            pixels += bytes(colour + [round(255 * cover)])
    return png(SIZE, SIZE, pixels)


if __name__ == "__main__":
    folder = pathlib.Path(__file__).parent / "icons"
    folder.mkdir(exist_ok=True)
    for number, (tile, emblem, shape) in enumerate(ICONS, start=1):
        (folder / f"{number}.png").write_bytes(draw(tile, emblem, shape))
