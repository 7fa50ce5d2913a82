"""The views on the real program: the area tool's square Shift-drag, its dotted frame, info
panel and clipboard copy; the zoom view entered and stepped by the wheel around the pointer,
its read-out panel and colour pick; the magnifier at 200 and 400 %. Each is proved in
screenshots of the root window against a desktop picture with a square of a known colour."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (wait_client_size, Picture, Rect, Session, count_differences, describe_differences,
                     differing_pixels, fail, main, make_test_picture, step, wait_until)

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
# On the separator below the palette's width buttons: over the palette but over no button.
REST = (13, 76)

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GREY = (238, 238, 238)
DODGER_BLUE = (30, 144, 255)
DODGER_BLUE_TEXT = "#1E90FF"
# A colour the test picture has nowhere else, in a place that every view below shows.
SQUARE = Rect(520, 280, 40, 40)

# The read-out panels of the area tool and of the zoom view are 266 x 19 pixels at (-1, -1):
# their top and left border lie off the screen.
READOUT = Rect(0, 0, 265, 18)
# The zoom read-out's colour swatch (17 x 13 at (180, 2) of the panel), and its inside
# less the edge pixels, where the colour is checked.
SWATCH_AREA = Rect(-1 + 180, -1 + 2, 17, 13)
SWATCH = Rect(-1 + 180 + 2, -1 + 2 + 2, 17 - 4, 13 - 4)

# The Shift-drag to (300, 160) is held to the square whose corner is (160, 160).
ANCHOR, DRAG_END, CORNER = (100, 100), (300, 160), (160, 160)
AREA = Rect(100, 100, 61, 61)
INFO = Rect(AREA.x, AREA.y - 19, 234, 19)  # the info panel sits right above the area
UNSELECT_CLICK = (700, 500)

ZOOM_POINT = (500, 300)
PICK_POINT = (SQUARE.x + 20, SQUARE.y + 20)
MAGNIFIER_POINT = (400, 300)
MAGNIFIER_SIZE = (320, 240)  # at width 13
PEN_CIRCLE = 13  # the diameter of the pen's circle at width 13


# --- the palette

def client_point(s, palette, x, y):
    client = s.window_geometry(palette).client
    return client.x + x, client.y + y


def rest_on_palette(s, palette):
    s.move_pointer(*client_point(s, palette, *REST))


# --- pictures

def filled(picture, rect, colour):
    """A copy of the picture with `rect` filled in one colour."""
    data = bytearray(picture.data)
    row = bytes(colour) * rect.w
    for y in range(rect.y, rect.bottom):
        start = (y * picture.width + rect.x) * 3
        data[start:start + len(row)] = row
    return Picture(picture.width, picture.height, data)


def magnified(picture, offset, factor, rect):
    """What a view of `picture` scaled by the integer factor with its top-left corner at
    `offset` shows in `rect`: view pixel (x, y) shows picture pixel
    (floor((x - offset x) / factor), floor((y - offset y) / factor))."""
    columns = [(x - offset[0]) // factor * 3 for x in range(rect.x, rect.right)]
    rows = {}
    out = []
    for y in range(rect.y, rect.bottom):
        source = (y - offset[1]) // factor
        if source not in rows:
            line = picture.data[source * picture.width * 3:(source + 1) * picture.width * 3]
            rows[source] = b"".join(line[i:i + 3] for i in columns)
        out.append(rows[source])
    return Picture(rect.w, rect.h, b"".join(out))


def pasted(picture, part, at):
    """A copy of the picture with `part` laid over it, its top-left corner at `at`."""
    data = bytearray(picture.data)
    for y in range(part.height):
        start = ((at[1] + y) * picture.width + at[0]) * 3
        data[start:start + part.width * 3] = part.data[y * part.width * 3:(y + 1) * part.width * 3]
    return Picture(picture.width, picture.height, data)


def zoomed(desktop, factor, centre):
    """The zoom view's screen at a factor with the picture point under `centre` kept there."""
    offset = tuple(c - c * factor for c in centre)
    return magnified(desktop, offset, factor, desktop.rect)


def inverse(colour):
    return tuple(255 - c for c in colour)


def row(y, x0, x1):
    return [(x, y) for x in range(x0, x1)]


def column(x, y0, y1):
    return [(x, y) for y in range(y0, y1)]


def crosshair(s, point):
    """The area tool's crosshair: a line across the screen's width at the point's row and one
    across its height at the point's column."""
    return [row(point[1], 0, s.width), column(point[0], 0, s.height)]


def inverted_once(lines):
    """The pixels that an odd number of the inverting lines cover: where two cross, the
    second takes the first one's inversion back."""
    odd = set()
    for line in lines:
        odd.symmetric_difference_update(line)
    return odd


def outside(point, rects):
    return not any(r.x <= point[0] < r.right and r.y <= point[1] < r.bottom for r in rects)


def inversion_problem(before, shot, lines, exclude):
    """None when `shot` is `before` with exactly the pixels inverted that an odd number of
    `lines` cover, everywhere outside `exclude` (a list of Rects); else what differs."""
    expected = {p for p in inverted_once(lines) if outside(p, exclude)}
    changed = set(differing_pixels(before, shot, exclude=exclude))
    stray = sorted(p for p in changed - expected)
    if stray:
        return (f"{len(stray)} pixels changed that the lines do not invert, the first at "
                f"{stray[0]}: {before.get(*stray[0])} became {shot.get(*stray[0])}")
    missing = sorted(p for p in expected - changed)
    if missing:
        return f"{len(missing)} pixels of the lines are not inverted, the first at {missing[0]}"
    wrong = sorted(p for p in changed if shot.get(*p) != inverse(before.get(*p)))
    if wrong:
        return f"{len(wrong)} pixels of the lines changed but are not inverted, first {wrong[0]}"
    return None


def equal_problem(expected, shot, exclude, where="outside"):
    if count_differences(expected, shot, exclude=exclude) == 0:
        return None
    return f"{where} {exclude}: {describe_differences(expected, shot, exclude=exclude)}"


def pixels(shot, rect):
    return [shot.get(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)]


def dark(colour):
    return max(colour) < 128


def neutral(colour):
    return colour[0] == colour[1] == colour[2]


def circle_problem(before, shot, centre, exclude):
    """None when the pen's inverted circle shows around `centre` and nothing else changed.
    Which pixels make up the circle is the raster layer's rule, pinned in its own tests:
    here every changed pixel must be inverted and lie in the circle's square, with enough
    of them to be its outline and the centre left as it was."""
    r = PEN_CIRCLE // 2
    box = Rect(centre[0] - r, centre[1] - r, PEN_CIRCLE, PEN_CIRCLE)
    problem = equal_problem(before, shot, exclude + [box], "outside the pen's circle and")
    if problem:
        return problem
    changed = list(differing_pixels(before, shot, box))
    inverted = [p for p in changed if shot.get(*p) == inverse(before.get(*p))]
    if len(inverted) < 2 * PEN_CIRCLE or len(inverted) != len(changed) or centre in changed:
        return (f"{len(inverted)} inverted and {len(changed) - len(inverted)} otherwise changed "
                f"pixels in {box}, expected the circle's outline inverted, its centre not")
    return None


# --- the area tool's overlays

def frame_edges():
    """The dotted frame's four edges, lying on the area's outermost pixels."""
    return {
        "left": Rect(AREA.x, AREA.y, 1, AREA.h),
        "right": Rect(AREA.right - 1, AREA.y, 1, AREA.h),
        "top": Rect(AREA.x, AREA.y, AREA.w, 1),
        "bottom": Rect(AREA.x, AREA.bottom - 1, AREA.w, 1),
    }


def frame_problem(shot):
    """None when each edge is dotted: black and white pixels only, at least a quarter of
    each. The length of the dots is the dotted pen's; the frame is one pixel wide."""
    for name, edge in frame_edges().items():
        colours = pixels(shot, edge)
        others = [c for c in colours if c not in (BLACK, WHITE)]
        if others:
            return f"the {name} edge {edge} has {len(others)} pixels neither black nor white"
        blacks = colours.count(BLACK)
        if not len(colours) // 4 <= blacks <= len(colours) - len(colours) // 4:
            return f"the {name} edge {edge} has {blacks} black of {len(colours)} pixels: not dotted"
    return None


def text_panel_problem(shot, rect, background, name, exclude=()):
    """None when `rect` shows a panel of that background with dark text on it. Smoothed
    glyph edges take grey levels, so the text pixels are checked as neutral: no pixel of
    the colourful picture shows through."""
    colours = [shot.get(x, y) for y in range(rect.y, rect.bottom)
               for x in range(rect.x, rect.right) if outside((x, y), exclude)]
    if colours.count(background) < len(colours) * 6 // 10:
        return f"only {colours.count(background)} of {len(colours)} pixels of the {name} " \
               f"{rect} have its background {background}"
    if sum(1 for c in colours if dark(c)) < 30:
        return f"the {name} {rect} shows no text"
    coloured = [c for c in colours if not neutral(c)]
    if coloured:
        return f"the {name} {rect} has {len(coloured)} coloured pixels, such as {coloured[0]}"
    return None


def readout_problem(shot, name, exclude=(), empty=False):
    """The read-out panel at the top left: white with black text, or `empty`, its right
    and bottom border black on the screen."""
    border = pixels(shot, Rect(READOUT.right - 1, 0, 1, READOUT.h)) + \
        pixels(shot, Rect(0, READOUT.bottom - 1, READOUT.w, 1))
    if any(c != BLACK for c in border):
        return f"the {name}'s right and bottom border in {READOUT} is not black"
    inside = Rect(0, 0, READOUT.w - 1, READOUT.h - 1)
    if empty:
        return None if set(pixels(shot, inside)) == {WHITE} else f"the {name} is not empty"
    return text_panel_problem(shot, inside, WHITE, name, exclude)


# --- the zoom view and the magnifier

def zoom_problem(desktop, shot, factor, centre, exclude):
    """None when the screen shows the desktop enlarged about `centre` and the zoom view's
    read-out panel; the swatch is checked on its own."""
    return (equal_problem(zoomed(desktop, factor, centre), shot, exclude + [READOUT],
                          f"at {factor * 100} % about {centre},")
            or readout_problem(shot, "zoom read-out", [SWATCH_AREA]))


def swatch_problem(shot):
    """None when the zoom read-out's swatch is filled with the square's colour."""
    colours = set(pixels(shot, SWATCH))
    if colours != {DODGER_BLUE}:
        return f"the swatch {SWATCH} shows {sorted(colours)}, not {DODGER_BLUE}"
    return None


def square_seen(shot):
    """The bounding box of the square's colour on the screen."""
    xs, ys = [], []
    for y in range(shot.height):
        line = shot.data[y * shot.width * 3:(y + 1) * shot.width * 3]
        x = line.find(bytes(DODGER_BLUE))
        while x >= 0:
            if x % 3 == 0:
                xs.append(x // 3)
                ys.append(y)
            x = line.find(bytes(DODGER_BLUE), x + 1)
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else None


def magnifier_layer(point):
    w, h = MAGNIFIER_SIZE
    return Rect(point[0] - w // 2, point[1] - h // 2, w, h)


def magnifier_expected(desktop, point, factor):
    """The screen with the magnifier at `point`: inside its layer the picture area around
    the point enlarged, in a one-pixel black frame, with the pointer's 17-pixel cross
    inverted; its corner text is found and checked apart."""
    layer = magnifier_layer(point)
    w, h = MAGNIFIER_SIZE
    area = (point[0] - w // factor // 2, point[1] - h // factor // 2)
    offset = (layer.x - area[0] * factor, layer.y - area[1] * factor)
    inside = magnified(desktop, offset, factor, layer)
    black = bytes(BLACK) * w
    data = bytearray(inside.data)
    data[:w * 3] = data[-w * 3:] = black
    for y in range(h):
        data[y * w * 3:y * w * 3 + 3] = data[(y * w + w - 1) * 3:(y * w + w) * 3] = bytes(BLACK)
    return pasted(desktop, Picture(w, h, data), layer[:2])


def magnifier_cross(point):
    return [row(point[1], point[0] - 8, point[0] + 9), column(point[0], point[1] - 8, point[1] + 9)]


def corner_text_box(shot, layer):
    """The magnifier's light grey corner text box, found from (1, 1) of the layer along its
    first row and column: its size follows the font's metrics."""
    x0, y0 = layer.x + 1, layer.y + 1
    w = next((i for i in range(layer.w) if shot.get(x0 + i, y0) != LIGHT_GREY), layer.w)
    h = next((j for j in range(layer.h) if shot.get(x0, y0 + j) != LIGHT_GREY), layer.h)
    return Rect(x0, y0, w, h)


def magnifier_problem(desktop, shot, point, factor, exclude):
    layer = magnifier_layer(point)
    text = corner_text_box(shot, layer)
    if not (20 <= text.w <= 100 and 8 <= text.h <= 30):
        return f"the corner text box found at (1, 1) of the magnifier is {text}"
    problem = text_panel_problem(shot, text, LIGHT_GREY, "magnifier's corner text")
    if problem:
        return problem
    return inversion_problem(magnifier_expected(desktop, point, factor), shot,
                             magnifier_cross(point), exclude + [text])


# --- the scenario

def desktop_with_square(s):
    """Puts the test picture with the square of the known colour on the desktop."""
    path = os.path.join(s.tmp, "desktop-views.ppm")
    make_test_picture(path, s.width, s.height)
    filled(Picture.load(path), SQUARE, DODGER_BLUE).save(path)
    s.set_desktop(path)
    if square_seen(s.desktop) != SQUARE:
        fail(f"the square's colour shows at {square_seen(s.desktop)} of the desktop, not only "
             f"at {SQUARE}")


def views():
    with Session(1024, 768) as s:
        desktop_with_square(s)
        desktop = s.desktop
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("Start shows the frozen desktop under the expanded palette"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            rest_on_palette(s, palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            palette_frame = [s.window_geometry(palette).frame]
            s.wait_desktop_shown(palette_frame, "the surface after Start")
            s.key("ctrl+3", window=surface)  # width 13: the magnifier's 320 x 240

        with step("a Shift-drag with the area tool holds the rubber band to a square"):
            s.key("alt+b", window=surface)
            beside = palette_frame + [READOUT]
            with s.holding("shift"):
                s.press_button(*ANCHOR)
                s.move_pointer(200, 130)
                s.move_pointer(*DRAG_END)
                # The crosshair at the held corner; the rubber band runs from the anchor
                # along its row and its column, and inverts the anchor pixel once more.
                s.wait_screen(lambda shot: inversion_problem(
                    desktop, shot, crosshair(s, CORNER) + [
                        row(ANCHOR[1], ANCHOR[0], CORNER[0]),
                        column(ANCHOR[0], ANCHOR[1], CORNER[1]), [ANCHOR]], beside)
                    or readout_problem(shot, "area read-out"),
                    "during the Shift-drag", expected=desktop)
                s.release_button()
            # Releasing Shift repeats the step at the pointer: the crosshair, now without
            # the constraint, at the pointer.
            overlays = beside + [INFO] + list(frame_edges().values())
            s.wait_screen(lambda shot: inversion_problem(desktop, shot,
                                                         crosshair(s, DRAG_END), overlays)
                          or frame_problem(shot)
                          or text_panel_problem(shot, INFO, LIGHT_GREY, "area's info panel"),
                          "the committed area", expected=desktop)

        with step("with the pointer on the palette only the frame and the panels remain"):
            rest_on_palette(s, palette)
            s.wait_screen(lambda shot: equal_problem(desktop, shot, overlays) or
                          frame_problem(shot) or
                          text_panel_problem(shot, INFO, LIGHT_GREY, "area's info panel"),
                          "the area with the pointer on the palette", expected=desktop)

        with step("Ctrl+C copies the area's 61 x 61 pixels without the frame"):
            s.key("ctrl+c", window=surface)
            wait_until(lambda: "image/png" in s.x("xclip", "-selection", "clipboard", "-t",
                                                  "TARGETS", "-o", check=False).split(),
                       5, "the clipboard offers no image/png")
            path = os.path.join(s.tmp, "clipboard.png")
            with open(path, "wb") as f:
                f.write(s.clipboard("image/png"))
            copied, expected = Picture.load(path), desktop.cropped(AREA)
            if (copied.width, copied.height) != (AREA.w, AREA.h):
                fail(f"the copied image is {copied.width} x {copied.height}, expected "
                     f"{AREA.w} x {AREA.h}", copied=copied, expected=expected)
            if copied.data != expected.data:
                fail(f"the copied image differs from the desktop's area {AREA}: "
                     f"{describe_differences(expected, copied)}", copied=copied,
                     expected=expected)

        with step("a click without moving removes the area, frame and info panel"):
            # The release takes the crosshair off; it comes back with the next move.
            s.click(*UNSELECT_CLICK)
            s.wait_screen(lambda shot: equal_problem(desktop, shot, beside), "after the click",
                          expected=desktop)
            s.move_pointer(UNSELECT_CLICK[0] + 1, UNSELECT_CLICK[1])
            s.wait_screen(lambda shot: inversion_problem(
                desktop, shot, crosshair(s, (UNSELECT_CLICK[0] + 1, UNSELECT_CLICK[1])), beside),
                "the crosshair after the click", expected=desktop)
            rest_on_palette(s, palette)
            s.wait_screen(lambda shot: equal_problem(desktop, shot, beside)
                          or readout_problem(shot, "area read-out", empty=True),
                          "no area with the pointer on the palette", expected=desktop)

        with step("a forward wheel turn enters the zoom view at 200 % around the pointer"):
            s.key("alt+s", window=surface)
            s.move_pointer(*ZOOM_POINT)
            # The area tool's read-out stays until the pointer next crosses the palette.
            s.wait_screen(lambda shot: circle_problem(desktop, shot, ZOOM_POINT, beside),
                          "the pen at the zoom point", expected=desktop)
            s.wheel(1)
            s.wait_screen(lambda shot: zoom_problem(desktop, shot, 2, ZOOM_POINT, palette_frame),
                          "after one forward turn", expected=zoomed(desktop, 2, ZOOM_POINT))

        panels = {}

        def zoom_turn(turns, factor, what):
            s.wheel(turns)
            shot = s.wait_screen(
                lambda shot: zoom_problem(desktop, shot, factor, ZOOM_POINT, palette_frame),
                what, expected=zoomed(desktop, factor, ZOOM_POINT))
            return shot.cropped(READOUT)

        with step("each further turn is one step: 300 % and 400 %, the read-out following"):
            panels[3] = zoom_turn(1, 3, "after a second forward turn")
            panels[4] = zoom_turn(1, 4, "after a third forward turn")
            if panels[4].data == panels[3].data:
                fail("the read-out panel shows the same at 300 and 400 %",
                     at300=panels[3], at400=panels[4])
            # The square stays where the kept point puts it, four times its size.
            seen = square_seen(s.last_screenshot)
            expected = Rect(ZOOM_POINT[0] + 4 * (SQUARE.x - ZOOM_POINT[0]),
                            ZOOM_POINT[1] + 4 * (SQUARE.y - ZOOM_POINT[1]),
                            4 * SQUARE.w, 4 * SQUARE.h)
            if seen != expected:
                fail(f"at 400 % the square shows at {seen}, expected {expected}")

        with step("back turns step down one at a time; at 100 % the pen is back"):
            if zoom_turn(-1, 3, "after one back turn").data != panels[3].data:
                fail("the read-out at 300 % on the way back differs from the way in")
            zoom_turn(-1, 2, "after two back turns")
            s.wheel(-1)
            s.wait_screen(lambda shot: circle_problem(desktop, shot, ZOOM_POINT, palette_frame),
                          "after three back turns: the picture 1:1 with the pen's circle",
                          expected=desktop)
            rest_on_palette(s, palette)
            s.wait_desktop_shown(palette_frame, "the pointer on the palette after the zoom view")

        layer = magnifier_layer(MAGNIFIER_POINT)
        texts = {}

        def magnifier_shown(factor, what):
            shot = s.wait_screen(lambda shot: magnifier_problem(
                desktop, shot, MAGNIFIER_POINT, factor, palette_frame), what,
                expected=magnifier_expected(desktop, MAGNIFIER_POINT, factor))
            texts[factor] = shot.cropped(corner_text_box(shot, layer))

        with step("the magnifier shows a 320 x 240 window at the pointer enlarged 2x"):
            s.move_pointer(*MAGNIFIER_POINT)
            s.key("alt+u", window=surface)
            magnifier_shown(2, "the magnifier at 200 %")

        with step("a click switches the magnifier to 4x"):
            s.click_here()
            magnifier_shown(4, "the magnifier at 400 %")
            if texts[2].data == texts[4].data:
                fail("the magnifier's corner text is the same at 200 and 400 %",
                     at200=texts[2], at400=texts[4])

        with step("after the pen and the pointer on the palette the picture is unchanged"):
            s.key("alt+s", window=surface)
            s.wait_screen(lambda shot: circle_problem(desktop, shot, MAGNIFIER_POINT,
                                                      palette_frame),
                          "the pen at the magnifier's point", expected=desktop)
            rest_on_palette(s, palette)
            s.wait_desktop_shown(palette_frame, "the pointer on the palette after the magnifier")

        with step(f"Shift+click in the zoom view copies {DODGER_BLUE_TEXT} as text"):
            s.move_pointer(*PICK_POINT)
            s.wheel(1)
            s.wait_screen(lambda shot: zoom_problem(desktop, shot, 2, PICK_POINT, palette_frame),
                          "the zoom view at the square", expected=zoomed(desktop, 2, PICK_POINT))
            with s.holding("shift"):
                s.click_here()
            wait_until(lambda: s.x("xclip", "-selection", "clipboard", "-o",
                                   check=False) == DODGER_BLUE_TEXT, 5,
                       lambda: "the clipboard holds "
                               f"{s.x('xclip', '-selection', 'clipboard', '-o', check=False)!r}"
                               f", not {DODGER_BLUE_TEXT!r}")

        with step("Ctrl+minus at 200 % returns to the pen"):
            s.key("ctrl+minus", window=surface)
            s.wait_screen(lambda shot: circle_problem(desktop, shot, PICK_POINT, palette_frame),
                          "after Ctrl+minus", expected=desktop)

        with step("the zoom read-out's swatch shows the colour under the pointer"):
            s.wheel(1)
            with s.holding("shift"):  # runs the zoom view's step at the pointer
                s.wait_screen(lambda shot: zoom_problem(desktop, shot, 2, PICK_POINT,
                                                        palette_frame)
                              or swatch_problem(shot), "the read-out at the square",
                              expected=zoomed(desktop, 2, PICK_POINT))


if __name__ == "__main__":
    main([views])
