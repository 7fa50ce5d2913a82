"""A drawing pass of the real program through XWayland, under a headless sway with Xwayland
and the screenshot portal: an X11 client on a Wayland desktop sees only the other X11
windows, so Start must freeze the output through the portal, whose file the program removes,
and the surface shows the known desktop picture exactly; Fertig gives the desktop back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import fail, main, step, wait_until
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH, start_pass, wait_size
from wayland_harness import PORTAL_FILE, WaylandSession


def coverage_problem(s, surface, _palette):
    """None when sway shows the surface visible over the whole output. Whether sway also
    counts the X11 window as full screen varies from run to run, so that is not asked."""
    node = s.view(surface)
    box = node["rect"]
    if node.get("visible") and (box["x"], box["y"], box["width"], box["height"]) \
            == (0, 0, WIDTH, HEIGHT):
        return None
    return f"the surface does not cover the output: {box}"


def through_xwayland():
    with WaylandSession(WIDTH, HEIGHT, xwayland=True) as s:
        program = s.start_program({"QT_QPA_PLATFORM": "xcb", "DISPLAY": s.x_display})
        palette = s.wait_window(PALETTE, timeout=20)
        shell = s.view(palette).get("shell")
        if shell != "xwayland":
            fail(f"the palette is a window of sway's {shell!r} shell, not of Xwayland")
        wait_size(s, palette, COLLAPSED)

        with step("Start freezes the output: the surface shows the desktop picture exactly"):
            surface, frame = start_pass(s, palette, coverage_problem)
            s.wait_desktop_shown(frame, "the surface after Start")
            wait_until(lambda: not os.path.exists(PORTAL_FILE), 5,
                       f"the portal's screenshot {PORTAL_FILE} is still there")

        with step("Fertig by F9 closes the surface and the desktop shows again"):
            # Not a click: under this sway a click on the palette above the full-screen X11
            # surface is often lost; F9 is the same command.
            s.key("F9", window=surface)
            s.wait_window_gone(SURFACE)
            wait_size(s, palette, COLLAPSED)
            if not program.running():
                fail(f"the program ended at Fertig (exit code {program.wait_exit()})")
            s.wait_desktop_shown([s.window_geometry(palette).client], "the desktop after Fertig")


if __name__ == "__main__":
    main([through_xwayland])
