"""What the real program saves and copies while the pointer rests on the picture: the
captured picture with the committed markup only. The pen's circle, the eraser's frame, the
text cursor, the area tool's crosshair and a line's rubber band stay out of the PNG file
written by Ctrl+S and of the picture Ctrl+C puts on the clipboard, both decoded and
compared pixel for pixel; on the screen the feedback stays as it was, and a second copy
and the pointer's next moves find it just as before."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (Picture, Rect, Session, count_differences, describe_differences, fail,
                     main, step, wait_until)
from test_palette import rest_on_palette, start_frozen
from test_shortcuts import clear_clipboard, clipboard_picture
from test_views import pasted

STROKE = [(120, 420), (220, 470), (330, 430)]  # committed with the pen before the outputs
# Where the save dialog does not open, so that the pointer stays on the picture.
SAVE_POINT = (90, 520)

# (what, the tool's key, where the pointer rests): the feedback that each leaves there;
# for the saves also the file's name.
SAVED = (("the pen's circle", "alt+s", SAVE_POINT, "pen.png"),
         ("the eraser's frame", "alt+g", SAVE_POINT, "eraser.png"))
COPIED = (("the pen's circle", "alt+s", (200, 430)),
          ("the eraser's frame", "alt+g", (260, 300)),
          ("the text cursor", "alt+t", (420, 250)))
AREA_DRAG = ((150, 150), (450, 350))
AREA = Rect(150, 150, 301, 201)  # from the press to the release, both included
CROSSHAIR_POINT = (300, 250)
RUBBER_BAND = ((200, 200), (400, 300))  # inside the area, so that its copy would show it


def feedback_shown(s, clean, frame, what):
    """Waits until the screen differs from `clean` and has settled; returns it."""
    last = [None]

    def problem(shot):
        if count_differences(clean, shot, exclude=frame) == 0:
            return "nothing differs from the picture without feedback"
        settled = last[0] is not None and last[0].data == shot.data
        last[0] = shot
        return None if settled else "the screen is still changing"

    return s.wait_screen(problem, what)


def same_picture(found, expected, what):
    if (found.width, found.height) != (expected.width, expected.height):
        fail(f"{what} is {found.width} x {found.height}, expected {expected.width} x "
             f"{expected.height}", found=found, expected=expected)
    if found.data != expected.data:
        fail(f"{what} differs from the picture with its markup: "
             f"{describe_differences(expected, found)}", found=found, expected=expected)


def copied_twice(s, surface, expected, what):
    """Ctrl+C twice: feedback taken off for the first copy and not put back in its place
    would show in the second."""
    for turn in ("first", "second"):
        clear_clipboard(s)
        s.key("ctrl+c", window=surface)
        same_picture(clipboard_picture(s), expected, f"the {turn} copy with {what}")


def output_feedback():
    with Session(800, 600) as s:
        palette, surface = start_frozen(s)
        frame = [s.window_geometry(palette).frame]

        with step("a pen stroke is committed; the pointer on the palette shows no feedback"):
            s.activate(surface)
            s.drag(STROKE)
            rest_on_palette(s, palette)
            clean = feedback_shown(s, s.desktop, frame, "the committed stroke")
            # Under the palette the picture is the desktop: nothing was drawn there.
            picture = pasted(clean, s.desktop.cropped(frame[0]), frame[0][:2])

        def pointer_on_picture(keys, point, what):
            s.key(keys, window=surface)
            s.move_pointer(*point)
            return feedback_shown(s, clean, frame, f"{what} at {point}")

        def feedback_as_before(shown, point, what):
            s.wait_screen_equal(shown, frame, f"{what} after the output")
            rest_on_palette(s, palette)
            s.wait_screen_equal(clean, frame, f"the pointer on the palette after {what}")
            s.move_pointer(*point)
            s.wait_screen_equal(shown, frame, f"{what} when the pointer comes back")

        for what, keys, point, name in SAVED:
            with step(f"Ctrl+S with {what} on the picture saves the picture without it"):
                shown = pointer_on_picture(keys, point, what)
                same_picture(s.save_picture(surface, os.path.join(s.tmp, name)), picture,
                             f"the file saved with {what}")
                feedback_as_before(shown, point, what)

        for what, keys, point in COPIED:
            with step(f"Ctrl+C with {what} on the picture copies the picture without it"):
                shown = pointer_on_picture(keys, point, what)
                copied_twice(s, surface, picture, what)
                feedback_as_before(shown, point, what)

        with step("Ctrl+C with the crosshair over a selected area copies the area without it"):
            s.key("alt+b", window=surface)
            s.drag(list(AREA_DRAG))
            s.move_pointer(*CROSSHAIR_POINT)
            shown = feedback_shown(s, clean, frame, "the crosshair over the area")
            copied_twice(s, surface, picture.cropped(AREA), "the crosshair")
            s.wait_screen_equal(shown, frame, "the crosshair after the copies")

        with step("Ctrl+C while a line is dragged copies the area without its rubber band"):
            s.key("alt+l", window=surface)
            s.press_button(*RUBBER_BAND[0])
            try:
                s.move_pointer(*RUBBER_BAND[1])
                shown = feedback_shown(s, clean, frame, "the line's rubber band")
                copied_twice(s, surface, picture.cropped(AREA), "the rubber band")
                s.wait_screen_equal(shown, frame, "the rubber band after the copies")
            finally:
                s.release_button()


if __name__ == "__main__":
    main([output_feedback])
