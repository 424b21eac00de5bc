#!/usr/bin/env python3
"""Draws the application icon: a 32 x 32 picture in the 16 VGA colours
(compare.png), the same pixels doubled for screens at twice the density
(compare@2x.png), the design as SVG for any other size (compare.svg), and
for Windows the pixels at 1, 2, 4 and 8 times in one icon file (compare.ico).
Two bars of different heights on a teal tile: one number against another."""
import struct
import zlib
from pathlib import Path

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, TEAL, SILVER, YELLOW, WHITE = 0, 6, 7, 11, 15

# (colour, x, y, width, height) on the 32 x 32 grid, painted in order.
SHAPES = [
    (BLACK, 1, 1, 30, 30),
    (TEAL, 2, 2, 28, 28),
    (BLACK, 7, 7, 8, 19),
    (YELLOW, 8, 8, 6, 17),
    (BLACK, 17, 14, 8, 12),
    (WHITE, 18, 15, 6, 10),
    (BLACK, 5, 25, 22, 2),
]


def pixels(scale=1):
    size = 32 * scale
    grid = [[None] * size for _ in range(size)]
    for colour, x, y, w, h in SHAPES:
        for row in range(y * scale, (y + h) * scale):
            for col in range(x * scale, (x + w) * scale):
                grid[row][col] = colour
    return grid


def png(grid):
    # Indexed colour, 4 bits a pixel. The design does not use silver, so its
    # palette entry is made transparent and stands for the corners.
    palette = PALETTE[:]
    transparent = SILVER
    size = len(grid)
    rows = b""
    for line in grid:
        nibbles = [transparent if p is None else p for p in line]
        rows += b"\x00" + bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    trns = bytes(0 if i == transparent else 255 for i in range(16))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">']
    for colour, x, y, w, h in SHAPES:
        r, g, b = PALETTE[colour]
        parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def ico(scales):
    """An icon file of PNG images, as Windows Vista and later read it."""
    images = [png(pixels(scale)) for scale in scales]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for scale, image in zip(scales, images):
        side = 32 * scale
        entries += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    (here / "compare.png").write_bytes(png(pixels()))
    (here / "compare@2x.png").write_bytes(png(pixels(2)))
    (here / "compare.svg").write_text(svg())
    (here / "compare.ico").write_bytes(ico([1, 2, 4, 8]))
