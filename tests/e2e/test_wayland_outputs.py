"""Two outputs under a headless sway, the second one plugged in right of the first: with the
second output focused, Start freezes the first, the primary one, and the palette and a dialog
come up on it, not on the focused one; with `--screen pointer` and the pointer on the second
output, Start freezes the second (the
surface covers it and shows its desktop exactly) and the palette comes up on it, and after
Fertig a `--start` to the running copy freezes the palette's output again, where the pointer
last was (Qt's own idea of the palette's output is then the first one); when that
output's scale changes so that the palette's place lies past its edge, the palette comes back
whole onto it. (Headless outputs of sway 1.7 can be neither unplugged nor switched off.)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Picture, Rect, fail, main, step, wait_until
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH, wait_size
from test_wayland_screencopy import fertig
from sway_rig import SwaySession

SECOND = (1024, 768)
EXPANDED = (52, 490)


def within(rect, area):
    return rect.x >= area.x and rect.y >= area.y and rect.right <= area.right and \
        rect.bottom <= area.bottom


def wait_within(s, window, area, what):
    wait_until(lambda: within(s.window_geometry(window).frame, area), 10,
               lambda: f"{what}: /{window.title}/ at {s.window_geometry(window).frame} is not "
                       f"within {area}")


INFO = "^Info$"


def second_output(s):
    """The second output, showing the desktop picture mirrored and squeezed to its size; its
    name, rectangle and picture."""
    picture = os.path.join(s.tmp, "second-desktop.png")
    s.run("convert", s.desktop_path, "-flop", "-resize", f"{SECOND[0]}x{SECOND[1]}!", picture)
    name = s.add_output(*SECOND, picture)
    return name, s.output_rect(name), picture


def primary_screen():
    with SwaySession(WIDTH, HEIGHT) as s:
        _name, area, _picture = second_output(s)
        first = Rect(0, 0, WIDTH, HEIGHT)

        with step("with the second output focused, --start freezes the first with the palette on "
                  "it"):
            # A click on its desktop puts sway's focus there, as a user's does.
            s.click(area.x + area.w // 2, area.y + area.h // 2)
            s.start_program(args=["--start"])
            surface = s.wait_window(SURFACE, timeout=20)
            wait_until(lambda: s.state(surface).fullscreen and s.state(surface).rect == first, 10,
                       lambda: f"the surface is not full screen on the first output: "
                               f"{s.state(surface)}")
            palette = s.wait_window(PALETTE)
            wait_size(s, palette, EXPANDED)
            wait_within(s, palette, first, "the palette")
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the first output frozen")

        with step("a dialog opened during the pass comes up on the first output too"):
            # The surface has sway's focus, and the palette's shortcuts work there.
            s.key("F1")
            info = s.wait_window(INFO)
            wait_within(s, info, first, "the info box")


def pointer_screen():
    with SwaySession(WIDTH, HEIGHT) as s:
        second, area, picture = second_output(s)

        with step("with the pointer on the second output, --start --screen pointer freezes it"):
            # A click on its desktop puts sway's focus there, as a user's does.
            s.click(area.x + area.w // 2, area.y + area.h // 2)
            s.start_program(args=["--start", "--screen", "pointer"])
            surface = s.wait_window(SURFACE, timeout=20)
            wait_until(lambda: s.state(surface).fullscreen and s.state(surface).rect == area, 10,
                       lambda: f"the surface is not full screen on {second}: {s.state(surface)}")
            palette = s.wait_window(PALETTE)
            wait_within(s, palette, area, "the palette")
            frame = s.window_geometry(palette).frame
            s.shown_output = second
            s.wait_screen_equal(Picture.load(picture),
                                [Rect(frame.x - area.x, frame.y - area.y, frame.w, frame.h)],
                                f"{second} frozen")
            s.shown_output = "HEADLESS-1"
            s.wait_desktop_shown([], "the first output, live and unfrozen")

        with step("after Fertig, --start to the copy running freezes the palette's output again"):
            fertig(s, palette)
            wait_size(s, palette, COLLAPSED)
            client = s.start_program(args=["--start"])
            if client.wait_exit(10) != 0:
                fail(f"scrawlpad --start failed\n{client.output()}")
            wait_until(lambda: s.state(s.wait_window(SURFACE)).rect == area, 10,
                       lambda: f"the surface is not on {second}: {s.state(s.wait_window(SURFACE))}")

        with step("the second output rescaled under the palette brings it back whole onto it"):
            fertig(s, palette)
            wait_size(s, palette, COLLAPSED)
            wait_within(s, palette, area, "the collapsed palette")
            # At scale 3 the output is a third as wide: sway keeps the palette's place, which
            # is then past the output's right edge.
            s.sway("output", second, "scale", "3")
            scaled = wait_until(lambda: (lambda r: r if r and r.w < area.w else None)(
                s.output_rect(second)), 10, f"sway did not scale {second}")
            s.set_layout_extent(WIDTH + scaled.w, HEIGHT)
            wait_within(s, palette, scaled, "after the scale change")

        with step("the palette is still used there: Start with the pointer on it freezes it"):
            frame = s.window_geometry(palette).frame
            s.click(frame.x + COLLAPSED[0] // 2, frame.y + COLLAPSED[1] // 2)
            surface = s.wait_window(SURFACE)
            wait_until(lambda: s.state(surface).fullscreen and s.state(surface).rect == scaled, 10,
                       lambda: f"the surface is not full screen on {second}: {s.state(surface)}")


if __name__ == "__main__":
    main([primary_screen, pointer_screen])
