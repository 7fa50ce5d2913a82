"""The compositor's own read, here wlroots' screencopy under a headless sway (the scenarios
take the rig, and KWin's screenshot interface runs them too): with no screenshot portal on
the bus, Start freezes the output through the compositor's read alone and the surface shows
the desktop picture exactly, and a second Start after the background changed shows the new
one, not the last read's; with the compositor's read switched off the same freeze comes
through the portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import TestFailure, fail, main, step
from test_drawing import client_point
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH, start_pass, wait_size
from sway_rig import SwaySession
from wayland_harness import on_rig

NO_SCREENCOPY = {"SCRAWLPAD_NO_SCREENCOPY": "1"}


def fertig(s, palette):
    """Clicks Fertig until the surface closes: a click in the moment the palette is mapped
    anew may reach it before it takes input."""
    for _ in range(20):
        s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
        try:
            return s.wait_window_gone(SURFACE, timeout=0.5)
        except TestFailure:
            pass
    fail("Fertig did not close the surface")


def freeze_then_fertig(s, palette, what):
    """Start, the surface showing the desktop picture outside the palette, then Fertig, the
    desktop shown again."""
    _surface, frame = start_pass(s, palette)
    s.wait_desktop_shown(frame, f"the surface after Start {what}")
    fertig(s, palette)
    wait_size(s, palette, COLLAPSED)
    s.wait_desktop_shown([s.window_geometry(palette).frame], f"the desktop after Fertig {what}")


def compositor_read_alone(rig):
    with rig(WIDTH, HEIGHT, portal=False) as s:
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step(f"without a portal Start freezes the output through {rig.rig}'s own read"):
            freeze_then_fertig(s, palette, "through the compositor's read")

        with step("a second Start reads the changed background anew"):
            other = os.path.join(s.tmp, "mirrored-desktop.png")
            s.run("convert", s.desktop_path, "-flop", other)
            s.set_desktop(other, [s.window_geometry(palette).frame])
            freeze_then_fertig(s, palette, "on the mirrored background")


def portal_without_compositor_read(rig):
    with rig(WIDTH, HEIGHT) as s:
        s.start_program(extra_env=NO_SCREENCOPY)
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)
        with step(f"with {rig.rig}'s own read switched off Start freezes the output through "
                  "the portal"):
            freeze_then_fertig(s, palette, "through the portal")


if __name__ == "__main__":
    main([on_rig(compositor_read_alone, SwaySession),
          on_rig(portal_without_compositor_read, SwaySession)])
