"""The views of the real program on a Wayland desktop, under a headless sway with the
screenshot portal, with the expectations of the X11 views test: the area tool's square
Shift-drag with its crosshair and read-out, then its dotted frame and info panel; the zoom
view entered by the wheel, enlarged about the pointer; the magnifier at the pointer,
following it when it moves, which takes the surface's own pointer coordinates, and showing
at the pointer's first move from the palette onto the surface; Fertig
gives the desktop back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Rect, fail, main, step, wait_until
from test_views import (ANCHOR, CORNER, DRAG_END, INFO, LIGHT_GREY, MAGNIFIER_POINT, READOUT,
                        SQUARE, UNSELECT_CLICK, ZOOM_POINT, circle_problem, client_point,
                        column, crosshair, desktop_with_square, equal_problem, frame_edges,
                        frame_problem, inversion_problem, magnifier_expected,
                        magnifier_problem, readout_problem, rest_on_palette, row, square_seen,
                        text_panel_problem, zoom_problem, zoomed)
from test_wayland_pass import (COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH,
                               start_pass, wait_size)
from sway_rig import SwaySession
from wayland_harness import on_rig

# Where the magnifier goes when the pointer moves on: its whole layer is away from the
# first one and from the palette, so nothing of the first may be left on the screen.
MAGNIFIER_MOVED = (900, 600)


def rest_on_palette_moving(s, palette):
    """Puts the pointer on the palette and moves it there: the surface's feedback comes off
    with a move over the palette, and on Wayland entering a window is no move."""
    rest_on_palette(s, palette)
    x, y = s.pointer()
    s.move_pointer(x + 1, y)


def views(rig):
    with rig(WIDTH, HEIGHT) as s:
        desktop_with_square(s)
        desktop = s.desktop
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step("Start shows the frozen desktop under the expanded palette"):
            surface, palette_frame = start_pass(s, palette)
            s.wait_desktop_shown(palette_frame, "the surface after Start")
            s.key("ctrl+3", window=surface)  # width 13: the magnifier's 320 x 240

        with step("a Shift-drag with the area tool shows the crosshair held to a square"):
            s.key("alt+b", window=surface)
            beside = palette_frame + [READOUT]
            with s.holding("shift"):
                s.press_button(*ANCHOR)
                s.move_pointer(200, 130)
                s.move_pointer(*DRAG_END)
                s.wait_screen(lambda shot: inversion_problem(
                    desktop, shot, crosshair(s, CORNER) + [
                        row(ANCHOR[1], ANCHOR[0], CORNER[0]),
                        column(ANCHOR[0], ANCHOR[1], CORNER[1]), [ANCHOR]], beside)
                    or readout_problem(shot, "area read-out"),
                    "during the Shift-drag", expected=desktop)
                s.release_button()

        with step("the committed area shows its dotted frame and its info panel"):
            overlays = beside + [INFO] + list(frame_edges().values())
            s.wait_screen(lambda shot: inversion_problem(desktop, shot,
                                                         crosshair(s, DRAG_END), overlays)
                          or frame_problem(shot)
                          or text_panel_problem(shot, INFO, LIGHT_GREY, "area's info panel"),
                          "the committed area", expected=desktop)
            rest_on_palette_moving(s, palette)
            s.wait_screen(lambda shot: equal_problem(desktop, shot, overlays) or
                          frame_problem(shot) or
                          text_panel_problem(shot, INFO, LIGHT_GREY, "area's info panel"),
                          "the area with the pointer on the palette", expected=desktop)
            s.click(*UNSELECT_CLICK)
            s.wait_screen(lambda shot: equal_problem(desktop, shot, beside),
                          "after a click that removes the area", expected=desktop)

        with step("forward wheel turns enter the zoom view at 200 and 300 % about the pointer"):
            s.key("alt+s", window=surface)
            s.move_pointer(*ZOOM_POINT)
            s.wait_screen(lambda shot: circle_problem(desktop, shot, ZOOM_POINT, beside),
                          "the pen at the zoom point", expected=desktop)
            for factor in (2, 3):
                s.wheel(1)
                s.wait_screen(
                    lambda shot: zoom_problem(desktop, shot, factor, ZOOM_POINT, palette_frame),
                    f"at {factor * 100} %", expected=zoomed(desktop, factor, ZOOM_POINT))
            seen = square_seen(s.last_screenshot)
            expected = Rect(ZOOM_POINT[0] + 3 * (SQUARE.x - ZOOM_POINT[0]),
                            ZOOM_POINT[1] + 3 * (SQUARE.y - ZOOM_POINT[1]),
                            3 * SQUARE.w, 3 * SQUARE.h)
            if seen != expected:
                fail(f"at 300 % the square shows at {seen}, expected {expected}")

        with step("back turns return to the picture 1:1 with the pen"):
            s.wheel(-1)
            s.wait_screen(lambda shot: zoom_problem(desktop, shot, 2, ZOOM_POINT, palette_frame),
                          "after one back turn", expected=zoomed(desktop, 2, ZOOM_POINT))
            s.wheel(-1)
            s.wait_screen(lambda shot: circle_problem(desktop, shot, ZOOM_POINT, palette_frame),
                          "after two back turns", expected=desktop)

        with step("the magnifier shows the region around the pointer enlarged 2x"):
            s.move_pointer(*MAGNIFIER_POINT)
            s.key("alt+u", window=surface)
            s.wait_screen(lambda shot: magnifier_problem(
                desktop, shot, MAGNIFIER_POINT, 2, palette_frame), "the magnifier at 200 %",
                expected=magnifier_expected(desktop, MAGNIFIER_POINT, 2))

        with step("the magnifier follows the pointer to its new place"):
            s.move_pointer(*MAGNIFIER_MOVED)
            s.wait_screen(lambda shot: magnifier_problem(
                desktop, shot, MAGNIFIER_MOVED, 2, palette_frame),
                f"the magnifier after the pointer moved to {MAGNIFIER_MOVED}",
                expected=magnifier_expected(desktop, MAGNIFIER_MOVED, 2))

        with step("the magnifier shows at the pointer's first move from the palette onto the "
                  "surface"):
            rest_on_palette(s, palette)
            s.move_pointer(*MAGNIFIER_POINT)
            s.wait_screen(lambda shot: magnifier_problem(
                desktop, shot, MAGNIFIER_POINT, 2, palette_frame),
                "the magnifier after one move from the palette onto the surface",
                expected=magnifier_expected(desktop, MAGNIFIER_POINT, 2))

        with step("with the pen and the pointer on the palette the picture is unchanged"):
            s.key("alt+s", window=surface)
            rest_on_palette_moving(s, palette)
            s.wait_desktop_shown(palette_frame, "the pointer on the palette after the magnifier")

        with step("Fertig closes the surface and the palette collapses"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.wait_window_gone(SURFACE)
            wait_until(lambda: s.windows(PALETTE) or not program.running(), 10,
                       "the palette did not show again")
            if not program.running():
                fail(f"the program ended at Fertig (exit code {program.wait_exit()})")
            wait_size(s, palette, COLLAPSED)
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the desktop after Fertig")


if __name__ == "__main__":
    main([on_rig(views, SwaySession)])
