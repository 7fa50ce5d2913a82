#!/usr/bin/env python3
"""Draws the program's own pictures: the two cursors and the program icon.

Run from anywhere; it writes resources/cursors/hand.png,
resources/cursors/pipette.png and resources/icon/scrawlpad.png next to this
script's folder. Only the Python standard library is used.

Shapes are described in continuous coordinates (pixel x covers x .. x+1).
Cursors are sampled once per pixel centre and come out black and white on a
transparent background; the icon is sampled 4 x 4 times per pixel.
"""

import math
import struct
import zlib
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent

TRANSPARENT = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


# ---------------------------------------------------------------- PNG output

def write_png_file(path, header, raw, palette=None):
    """A PNG file of the IHDR `header`, the unfiltered rows `raw` (each led by its filter
    byte) and, for an indexed picture, the PLTE `palette`."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + (chunk(b"PLTE", palette) if palette is not None else b"")
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    write_png_file(path, header, raw)


# ---------------------------------------------------------------- shapes
# A shape is a function (x, y) -> bool.

def capsule(x0, y0, x1, y1, r):
    """All points within r of the segment (x0, y0)-(x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r * r
    return inside


def rounded_rect(left, top, right, bottom, r):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    """Even-odd rule."""
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def intersection(*shapes):
    return lambda x, y: all(shape(x, y) for shape in shapes)


def difference(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


# ---------------------------------------------------------------- cursors

def draw_cursor(size, parts, creases=()):
    """parts: (shape, fill, separated) from bottom to top. Every part is white
    or black inside and outlined in black where it meets the outside; where a
    part marked separated meets a different part below it, a one-pixel black
    line keeps the two apart. creases: shapes drawn as black lines on top."""
    label = [[-1] * size for _ in range(size)]
    for index, (shape, _fill, _separated) in enumerate(parts):
        for y in range(size):
            for x in range(size):
                if shape(x + 0.5, y + 0.5):
                    label[y][x] = index

    def at(x, y):
        return label[y][x] if 0 <= x < size and 0 <= y < size else -1

    pixels = [[TRANSPARENT] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            own = label[y][x]
            if own < 0:
                continue
            _shape, fill, separated = parts[own]
            neighbours = [at(x + 1, y), at(x - 1, y), at(x, y + 1), at(x, y - 1)]
            edge = any(n < 0 for n in neighbours)
            seam = separated and any(0 <= n < own and parts[n][2] for n in neighbours)
            pixels[y][x] = BLACK if edge or seam or fill == BLACK else WHITE
    for crease in creases:
        for y in range(size):
            for x in range(size):
                if label[y][x] >= 0 and crease(x + 0.5, y + 0.5):
                    pixels[y][x] = BLACK
    return pixels


def hand():
    """An open hand, palm towards the viewer, fingers spread: the grip that
    drags the zoom view. Hot spot 16,16 in the palm."""
    finger = lambda cx, top, bottom, r: capsule(cx, top, cx, bottom, r)
    parts = [
        (union(rounded_rect(8.0, 14.0, 27.0, 28.0, 4.5),
               rounded_rect(10.0, 24.0, 25.0, 31.0, 2.0)), WHITE, False),   # palm and wrist
        (capsule(9.0, 23.0, 3.5, 14.5, 2.6), WHITE, True),                  # thumb
        (finger(10.5, 6.5, 17.0, 2.6), WHITE, True),                        # index
        (finger(15.5, 3.5, 17.0, 2.6), WHITE, True),                        # middle
        (finger(20.5, 4.5, 17.0, 2.6), WHITE, True),                        # ring
        (finger(25.0, 8.5, 18.0, 2.2), WHITE, True),                        # little
    ]
    creases = [capsule(12.5, 23.5, 14.5, 25.5, 0.4)]                       # ball of the thumb
    return draw_cursor(32, parts, creases)


def pipette():
    """An eyedropper lying from the bottom left to the top right, its bulb
    black. Hot spot 1,30: the tip."""
    parts = [
        (capsule(1.5, 30.5, 6.5, 25.5, 0.75), WHITE, False),                # needle of the tip
        (capsule(5.5, 26.5, 17.5, 14.5, 2.3), WHITE, False),                # glass tube
        (capsule(15.5, 10.5, 21.5, 16.5, 1.5), WHITE, True),                # collar
        (capsule(21.5, 10.5, 26.0, 6.0, 4.2), BLACK, True),                 # rubber bulb
    ]
    return draw_cursor(32, parts)


# ---------------------------------------------------------------- icon

def draw_icon(size, layers, samples=4):
    """layers: (shape, (r, g, b, a), mode) from bottom to top, with coverage
    from samples x samples points per pixel. Mode "over" blends by alpha;
    "multiply" multiplies the colour with what lies below, as a highlighter's
    ink does."""
    pixels = []
    offsets = [(i + 0.5) / samples for i in range(samples)]
    n = samples * samples
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied by coverage
            for sy in offsets:
                for sx in offsets:
                    r = g = b = a = 0.0
                    for shape, (lr, lg, lb, la), mode in layers:
                        if not shape(x + sx, y + sy):
                            continue
                        if mode == "multiply":
                            lr, lg, lb = r * lr / 255, g * lg / 255, b * lb / 255
                        alpha = la / 255.0
                        r = lr * alpha + r * (1 - alpha)
                        g = lg * alpha + g * (1 - alpha)
                        b = lb * alpha + b * (1 - alpha)
                        a = alpha + a * (1 - alpha)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if alpha <= 0:
                row.append(TRANSPARENT)
            else:
                colour = tuple(min(255, int(round(c / acc[3]))) for c in acc[:3])
                row.append(colour + (int(round(alpha * 255)),))
        pixels.append(row)
    return pixels


def icon():
    """A frozen screen with a line of text marked by a yellow highlighter,
    the highlighter resting at the end of its stroke, and a red check mark."""
    tip_x, tip_y = 45.0, 27.0
    ux, uy = math.sqrt(0.5), -math.sqrt(0.5)      # along the pen, towards its cap
    vx, vy = -uy, ux                              # across the pen

    def pen_part(start, end, half):
        """Rectangle along the pen, start to end measured from its tip."""
        corners = [(tip_x + ux * along + vx * across, tip_y + uy * along + vy * across)
                   for along, across in ((start, -half), (end, -half), (end, half), (start, half))]
        return polygon(corners)

    def text_line(y, right):
        return rounded_rect(11, y, right, y + 3, 1.5)

    grey = (150, 156, 166, 255)
    dark = (44, 48, 56, 255)
    over = "over"
    return draw_icon(64, [
        (rounded_rect(2, 5, 62, 51, 4), dark, over),                         # monitor
        (rect(6, 9, 58, 47), (250, 250, 250, 255), over),                    # screen
        (rect(6, 9, 58, 14), (70, 120, 200, 255), over),                     # title bar
        (text_line(19, 50), grey, over),
        (text_line(25, 43), grey, over),
        (text_line(31, 53), grey, over),
        (text_line(37, 36), grey, over),
        (polygon([(8, 23.5), (45, 22.0), (45, 30.0), (8, 31.5)]),
         (255, 226, 0, 255), "multiply"),                                    # highlighter ink
        (union(capsule(41, 38, 44.5, 41.5, 1.6), capsule(44.5, 41.5, 53, 32, 1.6)),
         (220, 40, 40, 255), over),                                          # check mark
        (rect(28, 51, 36, 56), dark, over),                                  # stand
        (rounded_rect(19, 55, 45, 60, 2), dark, over),                       # foot
        (pen_part(0, 4, 2.6), dark, over),                                   # chisel tip
        (pen_part(3, 19, 4.6), dark, over),                                  # outline of the body
        (pen_part(4, 18, 3.6), (255, 226, 0, 255), over),                    # body
        (pen_part(7.5, 8.5, 3.6), dark, over),                               # joint of the cap
        (pen_part(9.5, 18, 1.2), (255, 246, 170, 255), over),                # sheen
    ])


def main():
    size = 32
    write_png(RESOURCES / "cursors" / "hand.png", size, size, hand())
    write_png(RESOURCES / "cursors" / "pipette.png", size, size, pipette())
    write_png(RESOURCES / "icon" / "scrawlpad.png", 64, 64, icon())


if __name__ == "__main__":
    main()
