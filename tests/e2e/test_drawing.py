"""Drawing on the real program: a dragged line, a transparent filled rectangle over black
writing on white, a typed text, undo and Fertig, each proved in screenshots of the root
window against the picture before the gesture. Tools, colours and widths are chosen with
the keyboard shortcuts and with the toolbar, as a user would."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (wait_client_size, Picture, Rect, Session, count_differences, describe_differences, fail,
                     main, step, wait_until)

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)

# The toolbar lies at (1, 24) of the palette's client area, two buttons of 25 x 24 pixels to
# a row; the rows start at these heights within it, separators between the groups.
TOOLBAR = (1, 24)
BUTTON = (25, 24)
ROW_TOPS = (0, 24, 57, 81, 105, 129, 153, 185, 209, 233, 257, 281, 305, 329, 361, 393, 417, 441)
BUTTONS = {  # name: (column, row)
    "Dicke1Btn": (0, 0),
    "DeckCol6Btn": (1, 6),
    "StiftBtn": (0, 7),
    "LinieBtn": (0, 8),
    "RechteckGefuelltBtn": (1, 9),
    "ZoomInBtn": (0, 14),
    "RueckgaengigBtn": (0, 15),
}
# On the separator below the width buttons: over the palette but over no button, so that no
# hint opens over the picture while the pointer rests there.
REST = (TOOLBAR[0] + 12, TOOLBAR[1] + 52)

BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)
SILVER = (192, 192, 192)  # the text field's background

# The desktop picture has a white panel of black glyphs in every 256 x 192 tile; the
# rectangle covers the one of the tile at (256, 192) and some of the colours around it.
PANEL = Rect(256 + 16, 192 + 24, 112, 36)

LINE = [(120, 300), (200, 420), (330, 300), (400, 480), (430, 455)]  # press, moves, release
AWAY_FROM_LINE = (470, 425)
RECTANGLE = [(262, 206), (300, 240), (380, 250), (394, 262)]
TEXT_CLICK = (600, 420)
ASIDE_FROM_TEXT = (700, 600)
# The text lies at the upper right of the click point: its cell's lower left corner is the
# click point and a 24-point "Hallo" is about 80 x 37 pixels; its shadow reaches one pixel
# further right and down. The box leaves room for font metrics without taking in the line.
TEXT_BOX = Rect(TEXT_CLICK[0], TEXT_CLICK[1] - 64, 160, 65)


# --- the palette

def client_point(s, palette, x, y):
    client = s.window_geometry(palette).client
    return client.x + x, client.y + y


def rest_on_palette(s, palette):
    s.move_pointer(*client_point(s, palette, *REST))


def click_button(s, palette, name):
    """Clicks a toolbar button and leaves the pointer resting on the palette."""
    column, row = BUTTONS[name]
    s.click(*client_point(s, palette, TOOLBAR[0] + column * BUTTON[0] + BUTTON[0] // 2,
                          TOOLBAR[1] + ROW_TOPS[row] + BUTTON[1] // 2))
    rest_on_palette(s, palette)


# --- expected pictures

def with_pixels(picture, rect, colour_at):
    """A copy of the picture whose pixels (x, y) inside `rect` are colour_at(x, y)."""
    data = bytearray(picture.data)
    for y in range(rect.y, rect.bottom):
        for x in range(rect.x, rect.right):
            i = (y * picture.width + x) * 3
            data[i:i + 3] = bytes(colour_at(x, y))
    return Picture(picture.width, picture.height, data)


def masked(colour, below):
    """Drawing in a transparent colour ANDs it with what lies below."""
    return tuple(a & b for a, b in zip(colour, below))


def inverse(colour):
    return tuple(255 - c for c in colour)


def normalised(a, b):
    """The pixels from corner a to corner b, both included."""
    return Rect(min(a[0], b[0]), min(a[1], b[1]), abs(a[0] - b[0]) + 1, abs(a[1] - b[1]) + 1)


def distance_to_segment(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def changes_outside(before, shot, exclude, where):
    """None when `shot` is `before` outside `exclude` (a list of Rects), else what differs."""
    if count_differences(before, shot, exclude=exclude) == 0:
        return None
    return f"{where} {describe_differences(before, shot, exclude=exclude)}"


def feedback_problem(before, shot, box, least):
    """None when at least `least` pixels inside `box` are inverted, as the pointer feedback
    inverts them, and no other pixel there changed; else what is wrong."""
    changed = [(x, y) for y in range(box.y, box.bottom) for x in range(box.x, box.right)
               if shot.get(x, y) != before.get(x, y)]
    inverted = [p for p in changed if shot.get(*p) == inverse(before.get(*p))]
    if len(inverted) >= least and len(inverted) == len(changed):
        return None
    return (f"{len(inverted)} inverted pixels in {box}, expected at least {least}, and "
            f"{len(changed) - len(inverted)} otherwise changed")


def line_problem(before, shot, a, b, exclude):
    """None when `shot` is `before` with a black line of width 3 from a to b, else what is
    wrong. The round pen's edge runs 1.5 pixels from the segment; which pixels with centres
    between 1 and 2 pixels from it it covers is the raster layer's own rule (pinned pixel by
    pixel in its tests), so either colour is right there. Nearer pixels must be black, every
    pixel farther away must be as it was."""
    box = normalised(a, b)
    box = Rect(box.x - 3, box.y - 3, box.w + 6, box.h + 6)
    problem = changes_outside(before, shot, exclude + [box], "away from the line")
    if problem:
        return problem
    wrong = []
    for y in range(box.y, box.bottom):
        for x in range(box.x, box.right):
            distance = distance_to_segment(x, y, a, b)
            now, then = shot.get(x, y), before.get(x, y)
            if distance <= 1.0:
                allowed, expected = (BLACK,), "black"
            elif distance > 2.0:
                allowed, expected = (then,), "unchanged"
            else:
                allowed, expected = (BLACK, then), "black or unchanged"
            if now not in allowed:
                wrong.append(f"({x}, {y}), {distance:.2f} from the line, is {now} instead of "
                             f"{expected} (it was {then})")
    if wrong:
        return f"{len(wrong)} pixels wrong near the line; first {wrong[0]}"
    return None


def text_problem(before, shot, colour, exclude):
    """None when the committed text shows: the field is gone, pixels of the text colour and
    of the black shadow appear in the text box, nothing changed outside it."""
    problem = changes_outside(before, shot, exclude + [TEXT_BOX], "outside the text box")
    if problem:
        return problem
    changed = {}
    for y in range(TEXT_BOX.y, TEXT_BOX.bottom):
        for x in range(TEXT_BOX.x, TEXT_BOX.right):
            if shot.get(x, y) != before.get(x, y):
                changed[(x, y)] = shot.get(x, y)
    field = [p for p, c in changed.items() if c == SILVER]
    if field:
        return f"{len(field)} pixels of the text field's silver remain, the first at {field[0]}"
    # The glyphs' edges are smoothed, so only their inside is the pure colour. Five bold
    # letters of 24 points have far more than 100 pixels of it and span more than 48 pixels.
    # Smoothed yellow never becomes pure black: such pixels are the shadow, showing along
    # the letters' lower right edges wherever it falls on something other than black.
    text = [x for (x, _), c in changed.items() if c == colour]
    shadow = [p for p, c in changed.items() if c == BLACK]
    if len(text) < 100 or max(text) - min(text) < 48:
        return (f"{len(text)} pixels of the text colour {colour} in {TEXT_BOX}"
                + (f", spanning columns {min(text)} to {max(text)}" if text else ""))
    if len(shadow) < 10:
        return f"only {len(shadow)} pixels of the black shadow in {TEXT_BOX}"
    return None


def field_shown(before, shot):
    """None when the silver text field shows at the upper right of the click point."""
    silver = sum(1 for y in range(TEXT_BOX.y, TEXT_BOX.bottom)
                 for x in range(TEXT_BOX.x, TEXT_BOX.right)
                 if shot.get(x, y) == SILVER != before.get(x, y))
    return None if silver >= 100 else f"only {silver} silver pixels of the text field"


# --- the scenario

def drawing():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("Start shows the frozen desktop under the expanded palette"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            # Straight off the button before its hint opens; the palette grows downwards
            # from the same corner, so the resting point is on it once it has expanded.
            rest_on_palette(s, palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            palette_frame = [s.window_geometry(palette).frame]
            start = s.wait_desktop_shown(palette_frame, "the surface after Start")

        with step("a dragged opaque black line of width 3 runs between its end points"):
            click_button(s, palette, "Dicke1Btn")
            s.key("shift+alt+6", window=surface)
            s.key("alt+l", window=surface)
            before = s.wait_screen_equal(start, palette_frame, "before the line")
            s.drag(LINE)
            lined = s.wait_screen(
                lambda shot: line_problem(before, shot, LINE[0], LINE[-1], palette_frame),
                "after the line", expected=before)

        with step("moving onto the palette takes the pointer circle off the picture"):
            s.move_pointer(*AWAY_FROM_LINE)
            # The 3-pixel pen's circle has radius 1.
            circle = Rect(AWAY_FROM_LINE[0] - 1, AWAY_FROM_LINE[1] - 1, 3, 3)
            s.wait_screen(lambda shot: changes_outside(lined, shot, palette_frame + [circle],
                                                       "away from the pointer circle")
                          or feedback_problem(lined, shot, circle, 1),
                          "the pointer circle on the surface", expected=lined)
            rest_on_palette(s, palette)
            lined = s.wait_screen(
                lambda shot: line_problem(before, shot, LINE[0], LINE[-1], palette_frame),
                "the picture with the pointer on the palette", expected=before)

        with step("a transparent yellow filled rectangle keeps the black writing black"):
            click_button(s, palette, "RechteckGefuelltBtn")
            s.key("alt+2", window=surface)
            before = s.wait_screen_equal(lined, palette_frame, "before the rectangle")
            area = normalised(RECTANGLE[0], RECTANGLE[-1])
            colours = {before.get(x, y) for y in range(PANEL.y, PANEL.bottom)
                       for x in range(PANEL.x, PANEL.right)}
            if not {BLACK, (255, 255, 255)} <= colours:
                fail(f"the desktop's panel {PANEL} has no black on white to draw over")
            s.drag(RECTANGLE)
            rest_on_palette(s, palette)
            # Former white becomes yellow, black stays black, any other colour loses its blue.
            rectangled = s.wait_screen_equal(
                with_pixels(before, area, lambda x, y: masked(YELLOW, before.get(x, y))),
                palette_frame, "after the filled rectangle")

        with step("a text typed and committed with Return appears in the current colour"):
            # Width 13 gives the 24-point font, which draws a black shadow under a colour.
            s.key("ctrl+3", window=surface)
            s.key("alt+t", window=surface)
            before = s.wait_screen_equal(rectangled, palette_frame, "before the text")
            s.click(*TEXT_CLICK)
            s.wait_screen(lambda shot: field_shown(before, shot), "the text field",
                          expected=before)
            # Aside while typing: the field keeps the keys, and the text cursor bar, which
            # Return shows again at the pointer, stays clear of the text.
            s.move_pointer(*ASIDE_FROM_TEXT)
            s.type_text("Hallo")
            s.key("Return")
            # The bar is two pixels wide; its lower end is the pointer, and it is as high as
            # the field, more than 20 pixels at 24 points.
            bar = Rect(ASIDE_FROM_TEXT[0], ASIDE_FROM_TEXT[1] - 64, 2, 64)
            texted = s.wait_screen(
                lambda shot: text_problem(before, shot, YELLOW, palette_frame + [bar])
                or feedback_problem(before, shot, bar, 2 * 20),
                "after Return", expected=before)
            rest_on_palette(s, palette)
            s.wait_screen_equal(with_pixels(texted, bar, before.get), palette_frame,
                                "the text with the pointer on the palette")

        with step("undo returns exactly to the picture before the last gesture, also after "
                  "clearing"):
            s.key("ctrl+BackSpace", window=surface)
            s.wait_screen_equal(before, palette_frame, "after Ctrl+Backspace")
            # Clearing takes no snapshot and does not use it up: undo from the toolbar brings
            # back the same picture.
            s.key("ctrl+Delete", window=surface)
            s.wait_desktop_shown(palette_frame, "after Ctrl+Delete")
            click_button(s, palette, "RueckgaengigBtn")
            s.wait_screen_equal(before, palette_frame, "after undo from the toolbar")

        with step("Fertig shows the live desktop again"):
            s.key("F9", window=surface)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)
            palette_frame = [s.window_geometry(palette).frame]
            s.wait_desktop_shown(palette_frame, "the desktop after Fertig")
            # A frozen picture would not follow a change of the desktop.
            negative = os.path.join(s.tmp, "desktop-negative.ppm")
            Picture(s.width, s.height, s.desktop.data.translate(bytes(range(255, -1, -1)))).save(
                negative)
            s.set_desktop(negative, exclude=palette_frame)


if __name__ == "__main__":
    main([drawing])
