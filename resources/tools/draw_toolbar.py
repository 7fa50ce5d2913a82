#!/usr/bin/env python3
"""Draws the 36 toolbar and menu pictures, 18 x 18 pixels each.

Run from anywhere; it writes resources/toolbar/00.png to 35.png next to this
script's folder, numbered as the palette's image list. Only the Python
standard library is used; the PNG writer and the shapes come from
draw_pictures.py beside this file.

Every picture is a stack of parts sampled once per pixel centre, so edges
stay crisp at the small size. A part has a fill and may have an outline: the
pixels of the part that touch the outside of that same part (left, right, up
or down) take the outline colour, which gives every object a one-pixel dark
rim no matter how it overlaps the parts below.
"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from draw_pictures import (  # noqa: E402
    TRANSPARENT, capsule, circle, difference, intersection, polygon, rect,
    rounded_rect, union, write_png)

RESOURCES = Path(__file__).resolve().parent.parent
SIZE = 18

# ---------------------------------------------------------------- palette
# The swatches and the check mark and cross show the colours they draw with.

INK = (44, 48, 56, 255)            # outlines and strokes, as on the icon
WHITE = (255, 255, 255, 255)
GREY = (150, 156, 166, 255)
LIGHT = (214, 218, 224, 255)
RED = (255, 0, 0, 255)
YELLOW = (255, 255, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
BLACK = (0, 0, 0, 255)
CHECK_GREEN = (0, 196, 0, 255)
CROSS_RED = (220, 0, 0, 255)
ACCENT = (60, 115, 205, 255)       # filled shapes, undo arrow, floppy, info
GLASS = (196, 222, 250, 255)
WOOD = (232, 190, 130, 255)
PENCIL = (255, 200, 40, 255)
ERASER = (240, 110, 130, 255)
BOARD = (180, 124, 66, 255)


# ---------------------------------------------------------------- drawing

def part(shape, fill, outline=INK, mode="over"):
    """One layer of a picture. outline None draws the part in its fill only.
    Mode "mask" ANDs the fill with what lies below, as the highlighter
    colours do on the drawing surface."""
    return shape, fill, outline, mode


def draw(parts):
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for shape, fill, outline, mode in parts:
        inside = [[shape(x + 0.5, y + 0.5) for x in range(SIZE)] for y in range(SIZE)]

        def at(x, y):
            return 0 <= x < SIZE and 0 <= y < SIZE and inside[y][x]

        for y in range(SIZE):
            for x in range(SIZE):
                if not inside[y][x]:
                    continue
                edge = not (at(x + 1, y) and at(x - 1, y) and at(x, y + 1) and at(x, y - 1))
                colour = outline if edge and outline is not None else fill
                if mode == "mask":
                    below = pixels[y][x]
                    if below[3] == 0:
                        below = WHITE
                    colour = tuple(c & b for c, b in zip(colour[:3], below[:3])) + (255,)
                pixels[y][x] = colour
    return pixels


# ---------------------------------------------------------------- more shapes

def ring(cx, cy, outer, inner):
    return difference(circle(cx, cy, outer), circle(cx, cy, inner))


def ellipse(left, top, right, bottom):
    cx, cy = (left + right) / 2, (top + bottom) / 2
    rx, ry = (right - left) / 2, (bottom - top) / 2
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def pixel_map(left, top, rows):
    """A shape given pixel by pixel: "#" marks a covered pixel."""
    cells = {(left + i, top + j) for j, row in enumerate(rows) for i, c in enumerate(row) if c == "#"}
    return lambda x, y: (math.floor(x), math.floor(y)) in cells


# ---------------------------------------------------------------- pictures

def opaque(colour):
    """A solid swatch: the colour covers what lies below."""
    return draw([part(rounded_rect(2, 2, 16, 16, 3), colour)])


def chisel_stroke(x, y):
    """The band a chisel-tipped marker leaves, slanting one pixel every four rows."""
    row, column = math.floor(y), math.floor(x)
    shift = (15 - row) // 4
    return 2 <= row <= 15 and 3 + shift <= column <= 11 + shift


def transparent(colour):
    """A highlighter stroke across three lines of text: the text stays
    readable through the ink, as the transparent colours mask rather than
    cover."""
    return draw([
        part(rect(1, 4, 17, 6), INK, None),
        part(rect(1, 8, 17, 10), INK, None),
        part(rect(1, 12, 12, 14), INK, None),
        part(chisel_stroke, colour, None, "mask"),
    ])


def width(thickness):
    """A horizontal stroke; 1, 2, 4 and 6 pixels stand for the widths 3, 7,
    13 and 21 in proportion."""
    if thickness <= 2:
        return draw([part(rect(2, 8, 16, 8 + thickness), INK, None)])
    r = thickness / 2
    return draw([part(capsule(2 + r, 9, 16 - r, 9, r), INK, None)])


def diagonal(test):
    """A shape on the diagonal from the bottom left to the top right, given by
    test(u, v) on whole pixels: u = x - y grows towards the top right, v = x + y
    across it. Edges along either axis then step exactly one pixel at a time."""
    return lambda x, y: test(math.floor(x) - math.floor(y), math.floor(x) + math.floor(y))


AXIS = 17   # v of the diagonal from pixel 1,16 to pixel 16,1


def pen():
    """A pencil, its point at the bottom left."""
    def cone(u, v):
        return -15 <= u <= -9 and abs(v - AXIS) <= (u + 15) // 2
    return draw([
        part(diagonal(lambda u, v: -10 <= u <= 6 and abs(v - AXIS) <= 3), PENCIL),
        part(diagonal(lambda u, v: 6 <= u <= 13 and abs(v - AXIS) <= 3), ERASER),
        part(diagonal(cone), WOOD),
        part(diagonal(lambda u, v: cone(u, v) and u <= -13), INK, None),
    ])


def eraser():
    """An eraser lying on the diagonal, its rubbing end at the bottom left."""
    return draw([
        part(diagonal(lambda u, v: -12 <= u <= -3 and abs(v - AXIS) <= 5), ERASER),
        part(diagonal(lambda u, v: -3 <= u <= 12 and abs(v - AXIS) <= 5), ACCENT),
    ])


def stroke(u, v):
    return abs(v - AXIS) <= 1


def line():
    return draw([part(diagonal(lambda u, v: -13 <= u <= 13 and stroke(u, v)), INK, None)])


def head(u, v, tip):
    """An arrow head with a right angle at its point, on the stroke's axis."""
    depth = abs(u - tip)
    return depth <= 6 and (u - tip) * tip <= 0 and abs(v - AXIS) <= depth


def arrow(both_ends):
    def shape(u, v):
        return ((-13 <= u <= 13 and stroke(u, v)) or head(u, v, 13)
                or (both_ends and head(u, v, -13)))
    return draw([part(diagonal(shape), INK, None)])


def rectangle(filled):
    if filled:
        return draw([part(rect(2, 4, 16, 14), ACCENT)])
    return draw([part(difference(rect(2, 4, 16, 14), rect(4, 6, 14, 12)), INK, None)])


def oval(filled):
    outer = ellipse(1, 3, 17, 15)
    if filled:
        return draw([part(outer, ACCENT)])
    return draw([part(difference(outer, ellipse(3, 5, 15, 13)), INK, None)])


def text():
    """A bold capital A."""
    return draw([part(pixel_map(2, 3, [
        ".....####.....",
        ".....####.....",
        "....######....",
        "....######....",
        "...###..###...",
        "...###..###...",
        "..###....###..",
        "..##########..",
        ".############.",
        ".###......###.",
        "###........###",
        "###........###",
    ]), INK, None)])


def check():
    return draw([part(union(capsule(3.5, 9.5, 7, 13, 1.8), capsule(7, 13, 14.5, 4.5, 1.8)),
                      CHECK_GREEN)])


def x_mark(u0, v0, arm, half):
    """Two crossing bars on the diagonals u = u0 and v = v0, half their width
    either side of those lines and arm long either side of the crossing."""
    return diagonal(lambda u, v: (abs(v - v0) <= half and abs(u - u0) <= arm)
                    or (abs(u - u0) <= half and abs(v - v0) <= arm))


def cross():
    return draw([part(x_mark(0, AXIS, 12, 2), CROSS_RED)])


def area():
    """A dashed selection frame with a crosshair at its lower right corner."""
    frame = difference(rect(1, 1, 14, 14), rect(2, 2, 13, 13))
    dashes = lambda x, y: (math.floor(x) + math.floor(y)) // 2 % 2 == 0
    return draw([
        part(frame, WHITE, None),
        part(intersection(frame, dashes), INK, None),
        part(union(rect(13, 9, 14, 18), rect(9, 13, 18, 14)), INK, None),
    ])


def magnifier(sign):
    """A magnifying glass with a plus or minus on its lens: the zoom view."""
    c = 7.0
    parts = [
        part(capsule(11.5, 11.5, 15.5, 15.5, 1.7), INK, None),
        part(circle(c, c, 6.2), INK, None),
        part(circle(c, c, 4.6), GLASS, None),
        part(rect(c - 3, c - 1, c + 3, c + 1), INK, None),
    ]
    if sign == "+":
        parts.append(part(rect(c - 1, c - 3, c + 1, c + 3), INK, None))
    return draw(parts)


def loupe():
    """A larger, plain glass with a glint: the magnifier that follows the pointer."""
    c = 7.5
    return draw([
        part(capsule(13, 13, 16, 16, 1.5), INK, None),
        part(circle(c, c, 7.2), INK, None),
        part(circle(c, c, 5.6), GLASS, None),
        part(intersection(ring(c, c, 4.4, 3.2), lambda x, y: x < c - 0.5 and y < c - 0.5), WHITE, None),
    ])


def undo():
    """An arrow pointing left whose shaft comes round from the lower left."""
    cx, cy = 10.5, 10.5
    bend = intersection(ring(cx, cy, 6.5, 2.5), lambda x, y: x >= cx)
    return draw([part(union(polygon([(0.5, 6), (6, 0.5), (6, 11.5)]),
                            rect(5, 4, cx, 8), bend, rect(3, 13, cx, 17)), ACCENT)])


def clear():
    """A sheet with a red cross over it."""
    return draw([
        part(polygon([(3, 1), (11, 1), (15, 5), (15, 17), (3, 17)]), WHITE),
        part(polygon([(10, 1), (15, 6), (10, 6)]), LIGHT),
        part(x_mark(0, 22, 7, 2), CROSS_RED),
    ])


def printer():
    return draw([
        part(rect(5, 1, 13, 8), WHITE),
        part(rounded_rect(1, 6, 17, 14, 1.5), LIGHT),
        part(rect(13, 8, 15, 9), CHECK_GREEN, None),
        part(rect(4, 11, 14, 17), WHITE),
        part(rect(6, 13, 12, 14), GREY, None),
    ])


def save():
    """A floppy disk."""
    return draw([
        part(polygon([(2, 2), (14, 2), (16, 4), (16, 16), (2, 16)]), ACCENT),
        part(rect(5, 2, 13, 7), LIGHT),
        part(rect(9, 3, 11, 6), INK, None),
        part(rect(4, 10, 14, 16), WHITE),
        part(rect(6, 12, 12, 13), GREY, None),
    ])


def clipboard():
    return draw([
        part(rounded_rect(2, 2, 16, 17, 1.5), BOARD),
        part(rect(4, 4, 14, 16), WHITE),
        part(rect(6, 1, 12, 5), GREY),
        part(rect(6, 8, 12, 9), GREY, None),
        part(rect(6, 10, 12, 11), GREY, None),
        part(rect(6, 12, 10, 13), GREY, None),
    ])


def info():
    return draw([
        part(circle(9, 9, 8), ACCENT),
        part(rect(8, 4, 10, 6), WHITE, None),
        part(union(rect(7, 7, 10, 9), rect(8, 9, 10, 13), rect(7, 13, 11, 14)), WHITE, None),
    ])


# In the order of the palette's image list: the position is the file's number.
PICTURES = [
    lambda: opaque(RED), lambda: opaque(YELLOW),                        # 0, 1
    lambda: opaque(GREEN), lambda: opaque(BLUE),                        # 2, 3
    lambda: transparent(RED), lambda: transparent(YELLOW),              # 4, 5
    lambda: transparent(GREEN), lambda: transparent(BLUE),              # 6, 7
    lambda: opaque(WHITE), lambda: opaque(BLACK),                       # 8, 9
    lambda: width(1), lambda: width(2),                                 # 10, 11
    lambda: width(4), lambda: width(6),                                 # 12, 13
    pen, eraser, line, lambda: arrow(False),                            # 14 - 17
    lambda: rectangle(False), lambda: rectangle(True),                  # 18, 19
    lambda: oval(False), lambda: oval(True),                            # 20, 21
    lambda: arrow(True), text, check, cross, area,                      # 22 - 26
    lambda: magnifier("+"), lambda: magnifier("-"),                     # 27, 28
    undo, clear, printer, save, clipboard, info,                        # 29 - 34
    loupe,                                                              # 35
]


def main():
    for index, picture in enumerate(PICTURES):
        write_png(RESOURCES / "toolbar" / f"{index:02d}.png", SIZE, SIZE, picture())


if __name__ == "__main__":
    main()
