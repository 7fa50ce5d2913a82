"""The program's spine on a real X server: the collapsed palette, the single-instance guard,
Start (a frozen picture of the desktop without the palette, the palette above it), Fertig,
closing, a start after a crash, and one picture pixel per screen pixel on a scaled screen."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import wait_client_size, Rect, Session, count_differences, fail, main, step, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
INFORMATION = "^Information$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)


def scaled(size, scale):
    return tuple(n * scale for n in size)


def at_top_right(s, wid):
    frame = s.window_geometry(wid).frame
    return frame.right == s.width and frame.y == 0


def start_button(s, wid):
    """The centre of the Start/Fertig button: it fills the top 52 x 23 of the client area."""
    client = s.window_geometry(wid).client
    return Rect(client.x, client.y, client.w, client.w * COLLAPSED[1] // COLLAPSED[0]).centre


def start_palette(s):
    program = s.start_program()
    return program, s.wait_window(PALETTE, timeout=20)


def expect_palette_visible(s, client, when):
    """Most of the palette's pixels differ from the desktop picture behind it."""
    shot = s.screenshot()
    changed = count_differences(s.desktop, shot, rect=client)
    if changed < client.w * client.h // 2:
        fail(f"{when}: only {changed} pixels of the palette's client area {client} differ "
             "from the desktop: the palette is not on top of the surface", screen=shot)


def expect_exit_code_0(program):
    code = program.wait_exit(10)
    if code != 0:
        fail(f"the program ended with exit code {code}")


def spine():
    with Session(1024, 768) as s:
        s.set_test_desktop()

        with step("the palette appears collapsed at the top right corner"):
            first, palette = start_palette(s)
            wait_client_size(s, palette, COLLAPSED)
            wait_until(lambda: at_top_right(s, palette), 5,
                       lambda: f"palette frame {s.window_geometry(palette).frame} is not at the "
                               f"top right of the {s.width} x {s.height} screen")

        with step("a second copy shows an information box and ends with exit code 0"):
            second = s.start_program()
            box = s.wait_window(INFORMATION, timeout=20)
            s.key("Return", window=box)
            expect_exit_code_0(second)
            s.wait_window_gone(INFORMATION, timeout=5)
            palettes = s.windows(PALETTE)
            if palettes != [palette] or not first.running():
                fail(f"after the second copy: palette windows {palettes} (expected "
                     f"[{palette}]), first copy running: {first.running()}")

        with step("Start shows the frozen desktop full screen and expands the palette"):
            s.click(*start_button(s, palette))
            surface = s.wait_window(SURFACE)
            wait_until(lambda: s.window_geometry(surface).client == s.screen, 5,
                       lambda: f"the surface covers {s.window_geometry(surface).client}, "
                               f"not the screen {s.screen}")
            wait_client_size(s, palette, EXPANDED)
            s.wait_desktop_shown(s.window_geometry(palette).frame, "the surface after Start")

        with step("the palette is not in the frozen picture but stays above it"):
            old = s.window_geometry(palette).frame
            s.move_window(palette, 300, 150)
            moved = s.window_geometry(palette)
            s.wait_desktop_shown(moved.frame, f"where the palette was ({old})")
            expect_palette_visible(s, moved.client, "after the move")
            # Activating the full-screen surface raises it as far as the window manager lets
            # it; the palette must still be above.
            s.activate(surface)
            s.wait_desktop_shown(moved.frame, "the activated surface")
            expect_palette_visible(s, moved.client, "with the surface activated")

        with step("Fertig closes the surface and collapses the palette"):
            s.click(*start_button(s, palette))
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)
            s.wait_desktop_shown(s.window_geometry(palette).frame, "the desktop after Fertig")

        with step("closing the palette ends the program with exit code 0"):
            s.close_window(palette)
            expect_exit_code_0(first)
            s.wait_window_gone(PALETTE)

        with step("after kill -9 of a running copy the next start succeeds"):
            crashed, _ = start_palette(s)
            crashed.kill9()
            s.wait_window_gone(PALETTE)
            # The guard runs before any window exists: a palette means the start got past it.
            survivor, palette = start_palette(s)
            if s.windows(INFORMATION):
                fail("an information box appeared although the other copy was killed")
            s.close_window(palette)
            expect_exit_code_0(survivor)


def scale_factor_2():
    with Session(2048, 1536, scale=2) as s:
        s.set_test_desktop()

        with step("at scale factor 2 one picture pixel is one screen pixel"):
            program, palette = start_palette(s)
            wait_client_size(s, palette, scaled(COLLAPSED, 2))
            s.click(*start_button(s, palette))
            s.wait_window(SURFACE)
            wait_client_size(s, palette, scaled(EXPANDED, 2))
            s.wait_desktop_shown(s.window_geometry(palette).frame, "the surface at scale 2")
            s.close_window(palette)
            expect_exit_code_0(program)


if __name__ == "__main__":
    main([spine, scale_factor_2])
