"""Drawing passes one after another on the real program. Fertig lets go of the surface's
screen-sized buffers while its window stays; the next Start must show the new desktop in
full, repaint a stroke drawn on it, and leave the live desktop again at its own Fertig."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (wait_client_size, Picture, Rect, Session, count_differences, fail, main, step)

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)

# Strokes of the default pen (13 pixels, transparent red) across several 64-pixel tiles.
FIRST_STROKE = [(150, 200), (260, 260), (380, 240), (470, 330)]
SECOND_STROKE = [(560, 420), (640, 500), (760, 470), (830, 560)]


def start_button(s, palette):
    client = s.window_geometry(palette).client
    return Rect(client.x, client.y, client.w, COLLAPSED[1]).centre


def rest_on_palette(s, palette):
    """On the separator below the width buttons of the expanded palette: over no button, so
    no hint opens, and off the picture, so no pointer feedback is drawn on it."""
    client = s.window_geometry(palette).client
    s.move_pointer(client.x + 13, client.y + 76)


def around(points, pen=13):
    """The box the stroke's pixels lie in, with the pen's half width on every side."""
    xs, ys = [x for x, _ in points], [y for _, y in points]
    reach = pen // 2 + 1
    return Rect(min(xs) - reach, min(ys) - reach, max(xs) - min(xs) + 2 * reach,
                max(ys) - min(ys) + 2 * reach)


def stroke_shown(desktop, shot, stroke, palette_frame):
    """None when the shot is the desktop with changes inside the stroke's box only."""
    box = around(stroke)
    outside = count_differences(desktop, shot, exclude=[box, palette_frame])
    if outside:
        return f"{outside} pixels changed outside the stroke's box {box}"
    inside = count_differences(desktop, shot, rect=box)
    if inside < 200:
        return f"only {inside} pixels of the stroke's box {box} changed"
    return None


def start_pass(s, palette, what):
    s.click(*start_button(s, palette))
    s.wait_window(SURFACE)
    wait_client_size(s, palette, EXPANDED)
    rest_on_palette(s, palette)
    frame = s.window_geometry(palette).frame
    s.wait_desktop_shown(frame, what)
    return frame


def end_pass(s, palette, what):
    s.click(*start_button(s, palette))
    s.wait_window_gone(SURFACE)
    wait_client_size(s, palette, COLLAPSED)
    s.move_pointer(s.width // 2, s.height - 1)  # off the button, whose hint would open
    s.wait_desktop_shown(s.window_geometry(palette).frame, what)


def passes():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("the first pass shows the desktop and a stroke on it"):
            frame = start_pass(s, palette, "the surface of the first pass")
            s.drag(FIRST_STROKE)
            rest_on_palette(s, palette)
            s.wait_screen(lambda shot: stroke_shown(s.desktop, shot, FIRST_STROKE, frame),
                          "the first stroke", expected=s.desktop)
            end_pass(s, palette, "the desktop after the first Fertig")

        with step("the second pass shows the changed desktop in full, without the first "
                  "stroke"):
            negative = os.path.join(s.tmp, "desktop-negative.ppm")
            Picture(s.width, s.height, s.desktop.data.translate(bytes(range(255, -1, -1)))).save(
                negative)
            s.set_desktop(negative, exclude=[s.window_geometry(palette).frame])
            frame = start_pass(s, palette, "the surface of the second pass")

        with step("a stroke in the second pass is repainted where it lies"):
            s.drag(SECOND_STROKE)
            rest_on_palette(s, palette)
            s.wait_screen(lambda shot: stroke_shown(s.desktop, shot, SECOND_STROKE, frame),
                          "the second stroke", expected=s.desktop)

        with step("the second Fertig shows the live desktop again"):
            end_pass(s, palette, "the desktop after the second Fertig")


if __name__ == "__main__":
    main([passes])
