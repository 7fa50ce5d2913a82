"""The output's scale changed while the program runs, under a headless sway: the user runs a
pass at scale 1, then sets the output to each larger scale in turn, and each Start freezes
the output one captured pixel on one device pixel (the surface equals grim's picture of the
desktop, in device pixels, outside the palette) and a straight stroke of the pen has its
width and place in device pixels; through the compositor's read and through the portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Picture, Rect, TestFailure, count_differences, fail, main, step, wait_until
from test_drawing import BUTTON, BUTTONS, ROW_TOPS, TOOLBAR, line_problem
from test_wayland_pass import COLLAPSED, PALETTE, SURFACE, wait_size
from sway_rig import OUTPUT, SwaySession
from wayland_harness import on_rig

NO_SCREENCOPY = {"SCRAWLPAD_NO_SCREENCOPY": "1"}
# Both sides divide by 6, so that the output has a whole logical size at scales 2 and 3.
WIDTH, HEIGHT = 1440, 900
OUTPUT_RECT = Rect(0, 0, WIDTH, HEIGHT)
# The scales set one after the other while the program runs: the window painted at the
# one before has back buffers of the same pixel size at another scale.
SCALES = (1, 2, 3)
# The palette's client point that rests the pointer on its toolbar, in its own units.
REST = (13, 76)
# A pen stroke in device pixels, its points on one straight line: at scale 2 and 3 most of
# them lie inside a logical unit, not on its edge.
STROKE = [(120, 300), (276, 378), (430, 455)]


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


def click_button(s, palette, scale, name):
    column, row = BUTTONS[name]
    s.click(*palette_point(s, palette, scale, TOOLBAR[0] + column * BUTTON[0] + BUTTON[0] // 2,
                           TOOLBAR[1] + ROW_TOPS[row] + BUTTON[1] // 2))
    s.move_pointer(*palette_point(s, palette, scale, *REST))


def set_scale(s, scale):
    """The user's display setting: the output at that scale, which sway then reports."""
    s.sway("output", OUTPUT, "scale", str(scale))

    def reported():
        outputs = [o for o in s.tree()["nodes"] if o.get("name") == OUTPUT]
        return outputs and outputs[0]["rect"]["width"] == WIDTH // scale

    wait_until(reported, 10, f"sway did not take scale {scale}")


def start(s, palette, scale, desktop):
    """Start on the collapsed palette showing over the picture `desktop`, the pointer then
    resting on the expanded one; the palette's device rectangle on the surface, once the
    compositor shows it and so gives it input."""
    s.click(*palette_point(s, palette, scale, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
    surface = s.wait_window(SURFACE)

    def shown():
        try:
            below, above = s.state(surface), s.state(palette)
        except TestFailure:
            return False
        return below.fullscreen and below.visible and above.visible and above.rect.h > COLLAPSED[1]

    wait_until(shown, 10, "the surface is not shown full screen below the expanded palette")
    expanded = device_rect(s, palette, scale)
    s.wait_screen(lambda shot: None if count_differences(desktop, shot, rect=expanded)
                  > expanded.w * expanded.h // 2 else f"the palette at {expanded} is not drawn",
                  "the expanded palette")
    s.move_pointer(*palette_point(s, palette, scale, *REST))
    return expanded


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


def pass_at_scale(s, palette, scale, how, desktops):
    """A pass at the scale that freezes the first of the two desktop picture files and
    shows the other behind the surface; the two files for the next pass, which freezes the
    other, unlike any picture this pass left."""
    frozen_file, behind = desktops
    with step(f"at scale {scale}, set while the program runs, Start through {how} shows the "
              "desktop one captured pixel on one device pixel"):
        set_scale(s, scale)
        collapsed = device_rect(s, palette, scale)
        s.desktop = Picture.load(frozen_file)
        desktop = s.wait_desktop_shown([collapsed], "the desktop before Start")
        frame = [collapsed, start(s, palette, scale, desktop)]
        # Only the surface keeps showing the frozen desktop now.
        s.set_background(behind)
        frozen = s.wait_screen_equal(desktop, frame, "the surface after Start")

    with step(f"at scale {scale} a straight stroke of the pen is 3 device pixels wide between "
              "the device pixels of its ends"):
        for name in ("Dicke1Btn", "DeckCol6Btn", "StiftBtn"):
            click_button(s, palette, scale, name)
        s.drag(STROKE)
        s.move_pointer(*palette_point(s, palette, scale, *REST))
        s.wait_screen(lambda shot: line_problem(frozen, shot, STROKE[0], STROKE[-1], frame),
                      "after the line", expected=frozen)
        fertig(s, palette, scale)
    return behind, frozen_file


def scale_while_running(how, extra_env):
    def scenario(rig):
        with rig(WIDTH, HEIGHT) as s:
            s.start_program(extra_env=extra_env)
            palette = s.wait_window(PALETTE, timeout=20)
            wait_size(s, palette, COLLAPSED)
            mirrored = os.path.join(s.tmp, "mirrored-desktop.png")
            s.run("convert", s.desktop_path, "-flop", mirrored)
            desktops = (s.desktop_path, mirrored)
            for scale in SCALES:
                desktops = pass_at_scale(s, palette, scale, how, desktops)

    scenario.__name__ = f"scale_while_running_through_{how.split()[-1]}"
    return scenario


if __name__ == "__main__":
    main([on_rig(scale_while_running(how, env), SwaySession)
          for how, env in (("the compositor's read", {}), ("the portal", NO_SCREENCOPY))])
