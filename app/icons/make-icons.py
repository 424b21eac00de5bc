#!/usr/bin/env python3
"""Draws the application icon: a 32 x 32 picture in the 16 VGA colours
(compare.png), the same pixels doubled for screens at twice the density
(compare@2x.png), the design as SVG for any other size (compare.svg), and
for Windows one icon file (compare.ico) with every size it draws: 16, 24, 32,
48, 64 and 256 pixels.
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

# (colour, x, y, width, height, outlined) on the 32 x 32 grid, painted in
# order. An outlined rectangle has a black edge inside it, one pixel wide at
# 32 pixels and as many as the size has multiples of 32.
SHAPES = [
    (TEAL, 1, 1, 30, 30, True),
    (YELLOW, 7, 7, 8, 19, True),
    (WHITE, 17, 14, 8, 12, True),
    (BLACK, 5, 25, 22, 2, False),
]


def rectangles():
    """The design as plain rectangles on the 32 x 32 grid."""
    for colour, x, y, w, h, outlined in SHAPES:
        if outlined:
            yield BLACK, x, y, w, h, 0
            yield colour, x, y, w, h, 1
        else:
            yield colour, x, y, w, h, 0


def pixels(side=32):
    """The design at side x side pixels. Edges fall on the nearest pixel
    edge below; an outline is at least one pixel wide, so that the sizes
    between the multiples of 32 keep the tile's edge and both bars."""
    grid = [[None] * side for _ in range(side)]
    edge_width = max(1, side // 32)

    def at(v):
        return v * side // 32

    for colour, x, y, w, h, inset in rectangles():
        d = inset * edge_width
        for row in range(at(y) + d, at(y + h) - d):
            for col in range(at(x) + d, at(x + w) - d):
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
    for colour, x, y, w, h, inset in rectangles():
        r, g, b = PALETTE[colour]
        x, y, w, h = x + inset, y + inset, w - 2 * inset, h - 2 * inset
        parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def ico(sides):
    """An icon file of PNG images, as Windows Vista and later read it."""
    images = [png(pixels(side)) for side in sides]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for side, image in zip(sides, images):
        entries += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    (here / "compare.png").write_bytes(png(pixels()))
    (here / "compare@2x.png").write_bytes(png(pixels(64)))
    (here / "compare.svg").write_text(svg())
    (here / "compare.ico").write_bytes(ico([16, 24, 32, 48, 64, 256]))
