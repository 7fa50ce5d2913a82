"""A drawing pass of the real program through XWayland, under a headless sway with Xwayland
and the screenshot portal: an X11 client on a Wayland desktop sees only the other X11
windows, so Start must freeze the output through the portal, whose file the program removes,
and the surface shows the known desktop picture exactly; Fertig gives the desktop back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import fail, main, step, wait_until
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH, start_pass, wait_size
from sway_rig import SwaySession
from wayland_harness import on_rig


def coverage_problem(s, surface, _palette):
    """None when the compositor shows the surface visible over the whole output. Whether
    sway also counts the X11 window as full screen varies from run to run, so that is not
    asked."""
    state = s.state(surface)
    if state.visible and state.rect == (0, 0, WIDTH, HEIGHT):
        return None
    return f"the surface does not cover the output: {state.rect}"


def through_xwayland(rig):
    with rig(WIDTH, HEIGHT, xwayland=True) as s:
        program = s.start_program({"QT_QPA_PLATFORM": "xcb", "DISPLAY": s.x_display})
        palette = s.wait_window(PALETTE, timeout=20)
        if not s.state(palette).x11:
            fail(f"the palette is a Wayland window of {rig.rig}, not one of Xwayland")
        wait_size(s, palette, COLLAPSED)

        with step("Start freezes the output: the surface shows the desktop picture exactly"):
            surface, frame = start_pass(s, palette, coverage_problem)
            s.wait_desktop_shown(frame, "the surface after Start")
            wait_until(lambda: not s.portal_files(), 5,
                       lambda: f"the portal's screenshot {s.portal_files()} is still there")

        with step("Fertig by F9 closes the surface and the desktop shows again"):
            # Not a click: under this sway a click on the palette above the full-screen X11
            # surface is often lost; F9 is the same command.
            s.key("F9", window=surface)
            s.wait_window_gone(SURFACE)
            wait_size(s, palette, COLLAPSED)
            if not program.running():
                fail(f"the program ended at Fertig (exit code {program.wait_exit()})")
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the desktop after Fertig")


if __name__ == "__main__":
    main([on_rig(through_xwayland, SwaySession)])
