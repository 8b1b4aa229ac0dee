#!/usr/bin/env python3
"""Draws the program's icon, a gold padlock on teal, as a 16-colour .ico
with a 32x32 and a 16x16 image. Run it again only to change the picture."""
import struct
import sys

# The standard Windows 16-colour palette, as (red, green, blue).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]
TRANSPARENT, DARK, TEAL, GOLD, LIGHT = None, 0, 6, 11, 15

def padlock(size):
    """Rows of palette indices (None = transparent), top row first."""
    s = size / 32.0
    px = [[TRANSPARENT] * size for _ in range(size)]
    def fill(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                px[y][x] = c
    fill(1, 1, 31, 31, TEAL)                    # background tile
    fill(9, 4, 23, 8, DARK); fill(11, 6, 21, 8, TEAL)   # shackle top
    fill(9, 6, 13, 16, DARK); fill(19, 6, 23, 16, DARK)  # shackle legs
    fill(6, 15, 26, 29, DARK)                   # body outline
    fill(7, 16, 25, 28, GOLD)                   # body
    fill(8, 17, 24, 18, LIGHT)                  # shine
    fill(14, 20, 18, 24, DARK); fill(15, 24, 17, 27, DARK)  # keyhole
    return px

def image(size):
    px = padlock(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor = b''
    and_mask = b''
    and_stride = ((size + 31) // 32) * 4
    for row in reversed(px):  # bitmaps are stored bottom-up
        nibbles = [0 if c is None else c for c in row]
        xor += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        mask = bytearray(and_stride)
        for x, c in enumerate(row):
            if c is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_mask += bytes(mask)
    return header + palette + xor + and_mask

def main(path):
    images = [image(32), image(16)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))

if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'app/Vantrel.ico')
