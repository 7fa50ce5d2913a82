#!/usr/bin/env python3
"""Draws the ten kind bitmaps of the dialogs' push button.

Run from anywhere; it writes resources/buttons/BBOK.png and its nine
siblings next to this script's folder. Only the Python standard library is
used; the shapes come from draw_pictures.py and draw_toolbar.py beside this
file.

Each bitmap holds two sub-images of 18 pixels' width side by side: the
picture for the normal state, then the same picture greyed for the disabled
state (its dark pixels grey, with a white copy one pixel right and down
beneath them). They are 16-colour pictures: 4-bit palette PNGs with the standard
16-colour palette and no transparency. The background is olive: the button
takes the colour of a bitmap's lower-left pixel as its transparent colour.

Every picture is a stack of parts sampled once per pixel centre; a part's
pixels that touch the outside of the part take its outline colour.
"""

import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from draw_pictures import (  # noqa: E402
    capsule, circle, difference, intersection, polygon, rect, union, write_png_file)
from draw_toolbar import pixel_map, ring  # noqa: E402

RESOURCES = Path(__file__).resolve().parent.parent
WIDTH = 18

# The standard 16-colour palette, by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
BACKGROUND = OLIVE


# ---------------------------------------------------------------- PNG output

def write_indexed_png(path, rows):
    """rows: lists of palette indexes, all of one even length."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        raw += bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 4, 3, 0, 0, 0)  # 4-bit palette
    write_png_file(path, header, raw, b"".join(bytes(colour) for colour in PALETTE))


# ---------------------------------------------------------------- drawing

def part(shape, fill, outline=None):
    return shape, fill, outline


def draw(parts, height=18):
    pixels = [[BACKGROUND] * WIDTH for _ in range(height)]
    for shape, fill, outline in parts:
        inside = [[shape(x + 0.5, y + 0.5) for x in range(WIDTH)] for y in range(height)]

        def at(x, y):
            return 0 <= x < WIDTH and 0 <= y < height and inside[y][x]

        for y in range(height):
            for x in range(WIDTH):
                if not inside[y][x]:
                    continue
                edge = not (at(x + 1, y) and at(x - 1, y) and at(x, y + 1) and at(x, y - 1))
                pixels[y][x] = outline if edge and outline is not None else fill
    return pixels


def dark(index):
    r, g, b = PALETTE[index]
    return index != BACKGROUND and 0.299 * r + 0.587 * g + 0.114 * b < 160


def disabled(picture):
    """The greyed picture: the dark pixels grey, with a white copy of them one
    pixel right and down beneath; light pixels fall back to the background,
    so that a light mark on a dark disc stays visible as a hole."""
    height = len(picture)
    ink = [[dark(index) for index in row] for row in picture]
    result = [[BACKGROUND] * WIDTH for _ in range(height)]
    for y in range(height):
        for x in range(WIDTH):
            if ink[y][x]:
                result[y][x] = GREY
            elif x > 0 and y > 0 and ink[y - 1][x - 1]:
                result[y][x] = WHITE
    return result


def side_by_side(picture):
    return [normal + greyed for normal, greyed in zip(picture, disabled(picture))]


# ---------------------------------------------------------------- pictures

def check_mark(dx=0.0, dy=0.0):
    return union(capsule(3.5 + dx, 9.5 + dy, 7 + dx, 13 + dy, 1.8),
                 capsule(7 + dx, 13 + dy, 14.5 + dx, 4.5 + dy, 1.8))


def ok():
    """A green check mark."""
    return draw([part(check_mark(), LIME, GREEN)])


def cancel():
    """A red cross."""
    return draw([part(union(capsule(4.5, 4.5, 13.5, 13.5, 1.8), capsule(13.5, 4.5, 4.5, 13.5, 1.8)),
                      RED, MAROON)])


def help_mark():
    """A blue question mark."""
    return draw([part(pixel_map(4, 2, [
        "..######..",
        ".########.",
        "###....###",
        "###....###",
        "......####",
        ".....####.",
        "....####..",
        "....###...",
        "....###...",
        "..........",
        "....###...",
        "....###...",
        "....###...",
    ]), BLUE, NAVY)])


def yes():
    """A white check mark on a green disc."""
    return draw([
        part(circle(9, 9, 8), GREEN, BLACK),
        part(union(capsule(5, 9.5, 7.8, 12.3, 1.1), capsule(7.8, 12.3, 13, 6, 1.1)), WHITE),
    ])


def no():
    """A red ring with a bar across: the no-entry sign."""
    return draw([part(union(ring(9, 9, 8, 5.2), capsule(4.8, 4.8, 13.2, 13.2, 1.5)), RED, MAROON)])


def close():
    """A door standing open in its frame."""
    return draw([
        part(rect(3, 1, 15, 17), SILVER, BLACK),
        part(rect(5, 3, 13, 17), BLACK),
        part(polygon([(5, 3), (11, 5), (11, 17.5), (5, 16)]), YELLOW, BLACK),
        part(rect(9, 10, 10, 11), BLACK),
    ])


def abort():
    """A red octagon with a white bar: stop."""
    return draw([
        part(polygon([(6, 1), (12, 1), (17, 6), (17, 12), (12, 17), (6, 17), (1, 12), (1, 6)]), RED, MAROON),
        part(rect(4, 8, 14, 10), WHITE),
    ])


def retry():
    """A circular arrow coming round to its start."""
    arc = difference(ring(9, 9.5, 7, 4), intersection(lambda x, y: x > 9, lambda x, y: y < 9.5))
    head = polygon([(9, 0.5), (14.5, 4), (9, 7.5)])
    return draw([part(union(arc, head), TEAL, NAVY)])


def ignore():
    """An arrow leaping over a block: go on regardless."""
    arc = intersection(ring(7.5, 13, 6.5, 4), lambda x, y: y < 13)
    head = polygon([(9.5, 12), (16.5, 12), (13, 16.5)])
    return draw([
        part(rect(5.5, 11, 9.5, 17), SILVER, BLACK),
        part(union(arc, head), BLUE, NAVY),
    ])


def all_marks():
    """Two check marks, one behind the other. One row higher than the others."""
    return draw([
        part(check_mark(-1.5, -1.5), GREEN, BLACK),
        part(check_mark(1.5, 3.5), LIME, GREEN),
    ], height=19)


PICTURES = {
    "BBOK": ok, "BBCANCEL": cancel, "BBHELP": help_mark, "BBYES": yes, "BBNO": no,
    "BBCLOSE": close, "BBABORT": abort, "BBRETRY": retry, "BBIGNORE": ignore, "BBALL": all_marks,
}


def main():
    for name, picture in PICTURES.items():
        rows = side_by_side(picture())
        assert rows[-1][0] == BACKGROUND, f"{name}: the lower-left pixel must be the background"
        write_indexed_png(RESOURCES / "buttons" / f"{name}.png", rows)


if __name__ == "__main__":
    main()
