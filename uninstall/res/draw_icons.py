#!/usr/bin/env python3
"""Draws the uninstaller's two icons as 16-colour ICO files (run once; the results are kept):
appicon.ico (128): a window with a pickaxe across it, 32x32 and 16x16;
question.ico (129): a blue question mark in a white speech balloon, 32x32."""
import struct
import sys

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, OLIVE, NAVY, SILVER, GRAY, BLUE, WHITE = 0, 1, 3, 4, 7, 8, 12, 15
CLEAR = None


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0)) or 1
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x, y, x + width - 1, y + width - 1, colour)

    def ellipse(self, cx, cy, rx, ry, fill, outline):
        for y in range(self.size):
            for x in range(self.size):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    self.put(x, y, outline if d > 0.78 else fill)


def window_with_pickaxe(size):
    c = Canvas(size)
    s = size / 32
    sc = lambda v: int(round(v * s))
    c.rect(sc(2), sc(4), sc(27), sc(25), GRAY)            # frame
    c.rect(sc(3), sc(5), sc(26), sc(8), NAVY)             # title bar
    c.rect(sc(3), sc(9), sc(26), sc(24), WHITE)           # client area
    c.line(sc(6), sc(29), sc(26), sc(9), MAROON, max(1, sc(3)))    # handle
    c.line(sc(16), sc(5), sc(30), sc(19), BLACK, max(1, sc(3)))    # head
    c.line(sc(17), sc(6), sc(29), sc(18), SILVER, 1)
    return c


def question_balloon():
    c = Canvas(32)
    c.ellipse(16, 13, 14.5, 11.5, WHITE, BLACK)
    for i in range(7):                                      # the balloon's tail
        c.line(7 + i // 2, 22 + i, 11 - i // 3, 22 + i, WHITE)
        c.put(6 + i // 2, 22 + i, BLACK)
        c.put(12 - i // 3, 22 + i, BLACK)
    c.line(12, 9, 13, 6, BLUE, 2)                          # the question mark
    c.line(13, 6, 19, 6, BLUE, 2)
    c.line(19, 6, 20, 10, BLUE, 2)
    c.line(20, 10, 16, 14, BLUE, 2)
    c.line(16, 14, 16, 16, BLUE, 2)
    c.rect(16, 19, 17, 20, BLUE)
    return c


def ico_image(canvas):
    n = canvas.size
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor_row = (n // 2 + 3) & ~3
    and_row = ((n + 31) // 32) * 4
    xor, mask = b'', b''
    for y in reversed(range(n)):
        row = canvas.pixels[y]
        packed = bytearray(xor_row)
        bits = bytearray(and_row)
        for x, colour in enumerate(row):
            index = 0 if colour is CLEAR else colour
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if colour is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(packed)
        mask += bytes(bits)
    return header + palette + xor + mask


def write_ico(path, canvases):
    images = [ico_image(c) for c in canvases]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        out += struct.pack('<BBBBHHII', canvas.size % 256, canvas.size % 256, 16, 0, 1, 4,
                           len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else '.'
    write_ico(f'{folder}/appicon.ico', [window_with_pickaxe(32), window_with_pickaxe(16)])
    write_ico(f'{folder}/question.ico', [question_balloon()])
