"""The keyboard after the text field, and undo back into the zoom view, on the real program.

Once the text field has been shown and closed, the keys typed on the surface belong to the
surface again: with the pen they draw nothing, the next field opens empty, and after the
toolbar had the keyboard, releasing Shift lifts the line's constraint at once and Ctrl with
the keypad's minus zooms out. Undo back into the zoom view leaves no pen circle on the screen
or in the clipboard. Each scenario runs in a session of its own, so that one fault does not
hide the next."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (wait_client_size, Picture, Rect, Session, count_differences,
                     describe_differences, fail, main, step, wait_until)
from test_drawing import (COLLAPSED, EXPANDED, PALETTE, SILVER, SURFACE, TEXT_BOX, TEXT_CLICK,
                          changes_outside, click_button, client_point, feedback_problem, field_shown,
                          rest_on_palette)

PEN_POINT = (300, 600)
# A line dragged from the anchor to 31 degrees snaps to the diagonal with Shift: its end, and
# the pointer circle, move from the pointer to the corner (280, 380).
ANCHOR, POINTER, SNAPPED = (200, 300), (300, 360), (280, 380)
CIRCLE = 13  # the pen circle's diameter at the starting width 13
ZOOM_CLICK = (400, 300)


def circle_box(point):
    r = CIRCLE // 2
    return Rect(point[0] - r, point[1] - r, CIRCLE, CIRCLE)


def frozen(s, palette):
    """Presses Start and returns the surface's window and the palette's frame, the one part
    of the screen that does not show the picture."""
    s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
    rest_on_palette(s, palette)
    surface = s.wait_window(SURFACE)
    wait_client_size(s, palette, EXPANDED)
    palette_frame = [s.window_geometry(palette).frame]
    s.wait_desktop_shown(palette_frame, "the surface after Start")
    return surface, palette_frame


def field_columns(before, shot):
    """The columns of the text field's silver in the text box: its left and right edge."""
    xs = [x for y in range(TEXT_BOX.y, TEXT_BOX.bottom) for x in range(TEXT_BOX.x, TEXT_BOX.right)
          if shot.get(x, y) == SILVER != before.get(x, y)]
    return (min(xs), max(xs)) if xs else None


def field_shown_and_closed(s, surface, palette_frame):
    """Shows the text field once and closes it with Escape; returns its columns when empty."""
    start = s.desktop
    s.key("alt+t", window=surface)
    s.click(*TEXT_CLICK)
    shot = s.wait_screen(lambda shot: field_shown(start, shot), "the text field", expected=start)
    columns = field_columns(start, shot)
    s.key("Escape")
    s.wait_desktop_shown(palette_frame, "the field closed with Escape")
    return columns


def session(scenario):
    """Runs `scenario(s, palette, surface, palette_frame)` on a frozen test desktop."""
    def run():
        with Session(1024, 768) as s:
            s.set_test_desktop()
            s.start_program()
            palette = s.wait_window(PALETTE, timeout=20)
            wait_client_size(s, palette, COLLAPSED)
            surface, palette_frame = frozen(s, palette)
            scenario(s, palette, surface, palette_frame)
    run.__name__ = scenario.__name__
    return run


# --- the keyboard after the text field

@session
def typed_keys(s, palette, surface, palette_frame):
    start = s.desktop
    with step("after the field was closed, keys and Return with the pen draw nothing"):
        field_shown_and_closed(s, surface, palette_frame)
        s.key("alt+s")
        s.move_pointer(*PEN_POINT)
        box = circle_box(PEN_POINT)
        s.wait_screen(lambda shot: changes_outside(start, shot, palette_frame + [box],
                                                   "away from the pen circle")
                      or feedback_problem(start, shot, box, 2 * CIRCLE),
                      "the pen circle at the pointer", expected=start)
        s.type_text("abc")
        s.key("Return")
        # The keys come before the move: once the circle is off, they have been handled.
        rest_on_palette(s, palette)
        s.wait_desktop_shown(palette_frame, "the picture after typing with the pen")


@session
def next_field(s, palette, surface, palette_frame):
    start = s.desktop
    with step("keys typed with the pen do not reach the next text field"):
        empty = field_shown_and_closed(s, surface, palette_frame)
        s.key("alt+s")
        s.move_pointer(*PEN_POINT)
        s.type_text("abc")
        s.key("alt+t")
        s.click(*TEXT_CLICK)
        shot = s.wait_screen(lambda shot: field_shown(start, shot), "the next text field",
                             expected=start)
        # The field is as wide as its text followed by "xx": an empty one is as wide as the
        # first, which opened empty.
        columns = field_columns(start, shot)
        if columns != empty:
            fail(f"the next field spans columns {columns}, the empty one {empty}: it opened "
                 "with text in it", screen=shot)


def constrained_problem(before, shot, at, not_at):
    """None when the line tool's pointer circle is at `at` and not at `not_at`."""
    elsewhere = circle_box(not_at)
    if count_differences(before, shot, rect=elsewhere):
        return f"the pointer circle is still at {not_at}"
    return feedback_problem(before, shot, circle_box(at), 2 * CIRCLE)


@session
def shift_release(s, palette, surface, palette_frame):
    start = s.desktop
    with step("releasing Shift lifts the line's constraint at once"):
        field_shown_and_closed(s, surface, palette_frame)
        # The toolbar takes the keyboard to the palette; the press brings it back.
        click_button(s, palette, "LinieBtn")
        s.press_button(*ANCHOR)
        s.move_pointer(*POINTER)
        s.wait_screen(lambda shot: constrained_problem(start, shot, POINTER, SNAPPED),
                      "the rubber band to the pointer", expected=start)
        with s.holding("shift"):
            s.wait_screen(lambda shot: constrained_problem(start, shot, SNAPPED, POINTER),
                          "the rubber band with Shift down", expected=start)
        s.wait_screen(lambda shot: constrained_problem(start, shot, POINTER, SNAPPED),
                      "the rubber band after Shift came up", expected=start)
        s.release_button()


@session
def keypad_minus(s, palette, surface, palette_frame):
    start = s.desktop
    with step("Ctrl with the keypad's minus zooms out of the zoom view"):
        field_shown_and_closed(s, surface, palette_frame)
        click_button(s, palette, "ZoomInBtn")
        s.wait_screen(lambda shot: None if count_differences(start, shot, exclude=palette_frame)
                      > start.width * start.height // 2 else "the picture is not enlarged",
                      "the zoom view", expected=start)
        # A click in the zoom view only pans it, by nothing; it brings the keyboard back.
        s.click(*ZOOM_CLICK)
        s.key("ctrl+KP_Subtract")
        rest_on_palette(s, palette)
        s.wait_desktop_shown(palette_frame, "the picture after Ctrl+keypad minus")


# --- undo into the zoom view

def check_clipboard(s, surface, expected):
    """Fails unless Ctrl+C puts exactly `expected` on the clipboard."""
    s.key("ctrl+c", window=surface)
    wait_until(lambda: "image/png" in s.x("xclip", "-selection", "clipboard", "-t", "TARGETS",
                                          "-o", check=False).split(),
               5, "the clipboard offers no image/png")
    path = os.path.join(s.tmp, "clipboard.png")
    with open(path, "wb") as f:
        f.write(s.clipboard("image/png"))
    copied = Picture.load(path)
    if copied.data != expected.data:
        fail(f"the copied picture differs from the desktop: "
             f"{describe_differences(expected, copied)}", copied=copied, expected=expected)


def undo_into_zoom_view(width_key):
    """Start, the zoom view, a click in it, the pen, the pointer on the picture, undo, the pen
    again and the pointer on the palette: the picture is the desktop, without a ring."""
    def scenario(s, palette, surface, palette_frame):
        with step(f"undo back into the zoom view at {width_key} leaves no pen circle"):
            s.key(width_key, window=surface)
            s.move_pointer(*ZOOM_CLICK)
            s.key("ctrl+z")
            s.click_here()
            s.key("alt+s")
            s.move_pointer(*PEN_POINT)
            s.key("ctrl+BackSpace")
            s.key("alt+s")
            rest_on_palette(s, palette)
            s.wait_desktop_shown(palette_frame, "the picture with the pointer on the palette")
            check_clipboard(s, surface, s.desktop)
    scenario.__name__ = f"undo_into_zoom_view_{width_key}"
    return session(scenario)


if __name__ == "__main__":
    main([typed_keys, next_field, shift_release, keypad_minus,
          undo_into_zoom_view("ctrl+1"), undo_into_zoom_view("ctrl+4")])
