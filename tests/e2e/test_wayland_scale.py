"""The output's scale changed while the program runs, under a headless sway: after a pass at
scale 1 the user sets the output to scale 2, and Start freezes the output one captured pixel
on one device pixel (the surface equals grim's picture of the desktop, in device pixels,
outside the palette); through the compositor's read and through the portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Rect, TestFailure, count_differences, describe_differences, fail, main, \
    step, wait_until
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, SURFACE, WIDTH, wait_size
from sway_rig import OUTPUT, SwaySession
from wayland_harness import on_rig

NO_SCREENCOPY = {"SCRAWLPAD_NO_SCREENCOPY": "1"}
OUTPUT_RECT = Rect(0, 0, WIDTH, HEIGHT)
# The palette's client point that rests the pointer on its toolbar, in its own units.
REST = (13, 76)


def device_rect(s, window, scale):
    """The window's client area in the output's device pixels, clipped to the output: sway
    tells it in logical units, the pointer and grim count device pixels."""
    client = s.window_geometry(window).client
    return Rect(client.x * scale, client.y * scale, client.w * scale,
                client.h * scale).clipped(OUTPUT_RECT)


def palette_point(s, palette, scale, x, y):
    """The device pixel of the palette's client point, kept inside the shown part of it: at
    a larger scale the palette may reach past the output's edge."""
    shown = device_rect(s, palette, scale)
    return (min(shown.x + x * scale, shown.right - 1), min(shown.y + y * scale, shown.bottom - 1))


def set_scale(s, scale):
    """The user's display setting: the output at that scale, which sway then reports."""
    s.sway("output", OUTPUT, "scale", str(scale))

    def reported():
        outputs = [o for o in s.tree()["nodes"] if o.get("name") == OUTPUT]
        return outputs and outputs[0]["rect"]["width"] == WIDTH // scale

    wait_until(reported, 10, f"sway did not take scale {scale}")


def start(s, palette, scale):
    """Start on the collapsed palette, the pointer then resting on the expanded one; the
    palette's device rectangle on the surface."""
    s.click(*palette_point(s, palette, scale, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
    surface = s.wait_window(SURFACE)

    def shown():
        try:
            below, above = s.state(surface), s.state(palette)
        except TestFailure:
            return False
        return below.fullscreen and below.visible and above.visible and above.rect.h > COLLAPSED[1]

    wait_until(shown, 10, "the surface is not shown full screen below the expanded palette")
    s.move_pointer(*palette_point(s, palette, scale, *REST))
    return device_rect(s, palette, scale)


def fertig(s, palette, scale):
    """Clicks Fertig until the surface closes: a click in the moment the palette is mapped
    anew may reach it before it takes input."""
    for _ in range(20):
        s.click(*palette_point(s, palette, scale, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
        try:
            s.wait_window_gone(SURFACE, timeout=0.5)
            wait_size(s, palette, COLLAPSED)
            return
        except TestFailure:
            pass
    fail("Fertig did not close the surface")


def pass_at_scale_one(s, palette):
    with step("a pass at scale 1 makes the surface's window at that scale"):
        start(s, palette, 1)
        s.move_pointer(*palette_point(s, palette, 1, *REST))
        fertig(s, palette, 1)


def frozen_at_scale(s, palette, scale, how):
    with step(f"at scale {scale}, set while the program runs, Start through {how} shows the "
              "desktop one captured pixel on one device pixel"):
        set_scale(s, scale)
        s.move_pointer(*palette_point(s, palette, scale, *REST))
        collapsed = device_rect(s, palette, scale)
        desktop = s.screenshot()
        if (desktop.width, desktop.height) != (WIDTH, HEIGHT):
            fail(f"grim's picture at scale {scale} is {desktop.width} x {desktop.height}")
        shown = start(s, palette, scale)
        frame = [collapsed, shown]
        s.wait_screen(
            lambda shot: None if count_differences(desktop, shot, exclude=frame) == 0
            else f"outside {frame} {describe_differences(desktop, shot, exclude=frame)}",
            "the surface after Start", expected=desktop)
        fertig(s, palette, scale)


def scale_while_running(how, extra_env):
    def scenario(rig):
        with rig(WIDTH, HEIGHT) as s:
            s.start_program(extra_env=extra_env)
            palette = s.wait_window(PALETTE, timeout=20)
            wait_size(s, palette, COLLAPSED)
            pass_at_scale_one(s, palette)
            frozen_at_scale(s, palette, 2, how)

    scenario.__name__ = f"scale_while_running_through_{how.split()[-1]}"
    return scenario


if __name__ == "__main__":
    main([on_rig(scale_while_running(how, env), SwaySession)
          for how, env in (("the compositor's read", {}), ("the portal", NO_SCREENCOPY))])
