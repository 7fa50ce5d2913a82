"""The Wayland harness itself under a headless sway: grim reads the background as the known
desktop picture pixel for pixel, the program's palette shows on the Wayland platform, and
our virtual keyboard and pointer reach it: F1 opens the information box and Escape closes
it, a right click opens the context menu and Escape closes it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import count_differences, describe_differences, fail, main, step, wait_until
from sway_rig import SwaySession
from wayland_harness import on_rig

PALETTE = "^Scrawlpad$"
INFO = "^Info$"
COLLAPSED = (52, 23)


def palette_shown(s, palette):
    """None once the palette has its collapsed size and its pixels show on the output."""
    client = s.window_geometry(palette).client
    if (client.w, client.h) != COLLAPSED:
        return f"the palette is {client.w} x {client.h}, not {COLLAPSED[0]} x {COLLAPSED[1]}"
    changed = count_differences(s.desktop, s.screenshot(), rect=client)
    if changed < client.w * client.h // 2:
        return f"only {changed} pixels of the palette at {client} differ from the desktop"
    return None


def harness_proof(rig):
    # Not the size of the other Wayland tests: the output follows the size asked for.
    with rig(1024, 768, portal=False) as s:
        with step(f"the screenshot reads {rig.rig}'s background as the desktop picture, pixel for pixel"):
            shot = s.screenshot()
            if (shot.width, shot.height) != (1024, 768):
                fail(f"the screenshot read {shot.width} x {shot.height}, the output is 1024 x 768",
                     screen=shot)
            if count_differences(s.desktop, shot):
                fail(f"screenshot: {describe_differences(s.desktop, shot)}", screen=shot)

        with step("the palette shows on the Wayland platform, collapsed"):
            s.start_program()
            palette = s.wait_window(PALETTE, timeout=20)
            problem = None

            def shown():
                nonlocal problem
                problem = palette_shown(s, palette)
                return problem is None

            wait_until(shown, 10, lambda: problem)
            geometry = s.window_geometry(palette)
            frame = geometry.frame

        with step("a key of the virtual keyboard reaches the palette: F1 opens the box"):
            s.key("F1", window=palette)
            box = s.wait_window(INFO)
            s.key("Escape", window=box)
            s.wait_window_gone(INFO)
            s.wait_desktop_shown(frame, "the desktop after the box closed")

        with step("a right click of the virtual pointer opens the context menu"):
            s.click(*geometry.client.centre, button=3)

            def menu_open(shot):
                outside = count_differences(s.desktop, shot, exclude=frame)
                return None if outside > 1000 else f"{outside} pixels changed outside the palette"

            s.wait_screen(menu_open, "the context menu beside the palette")
            s.key("Escape")
            s.wait_desktop_shown(frame, "the desktop after Escape closed the menu")


if __name__ == "__main__":
    main([on_rig(harness_proof, SwaySession)])
