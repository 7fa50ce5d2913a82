"""Start on a Wayland desktop without a screenshot portal, under a headless sway whose
session bus has no portal and starts none on demand, and with the program's use of
sway's screencopy switched off: the screen cannot be read, so the
error box appears and the palette stays idle, collapsed, with no surface; Start works as
a button again afterwards, by click and by F9."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import fail, main, step, wait_until
from test_wayland_pass import COLLAPSED, PALETTE, SURFACE, size_of, wait_size
from sway_rig import SwaySession
from wayland_harness import on_rig

ERROR_BOX = "^Fehler$"


def error_box_then_idle(s, palette, start):
    """Starts a pass by `start()`: the error box appears, Return closes it, and the palette
    is idle as before, the desktop untouched around it."""
    start()
    box = s.wait_window(ERROR_BOX)
    if s.windows(SURFACE):
        fail("a surface opened although the screen could not be read")
    s.key("Return", window=box)
    s.wait_window_gone(ERROR_BOX)
    wait_size(s, palette, COLLAPSED)
    if s.windows(SURFACE):
        fail("a surface is open after the error box")
    s.wait_desktop_shown([s.window_geometry(palette).frame], "the desktop after the box")


def no_portal(rig):
    with rig(1280, 800, portal=False) as s:
        s.start_program(extra_env={"SCRAWLPAD_NO_SCREENCOPY": "1"})
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)
        start_button = s.window_geometry(palette).client.centre

        with step("a click on Start shows the error box and the palette stays idle"):
            error_box_then_idle(s, palette, lambda: s.click(*start_button))

        with step("F9 after that shows the error box again: the palette is still idle"):
            error_box_then_idle(s, palette, lambda: s.key("F9", window=palette))
            wait_until(lambda: size_of(s, palette) == COLLAPSED, 5, "the palette grew")


if __name__ == "__main__":
    main([on_rig(no_portal, SwaySession)])
