"""The program's own session on a Wayland desktop, under a headless sway with the screenshot
portal: `scrawlpad --start` freezes the output at once, and sent to the running copy starts its
next pass; the print dialog and the info box come up visibly above the full-screen surface; the palette's position from the settings file, which a Wayland compositor does not
let a window take, is written back unchanged at the close, also when it lies beyond this output
(kept from a larger screen), where it would be pulled in to place the window on X11."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import fail, main, step, wait_until
from test_drawing import client_point, rest_on_palette
from test_settings import close_politely
from test_wayland_pass import (COLLAPSED, EXPANDED, HEIGHT, PALETTE, SURFACE, WIDTH, settled_frame,
                               surface_problem, wait_size)
from sway_rig import SwaySession
from wayland_harness import on_rig

PRINT_DIALOG = "^Bildschirminhalt drucken$"
INFO_BOX = "^Info$"
# Beyond the 1280 x 800 output: a place on a larger screen.
STORED = (2400, 1500)


def settings_path(s):
    return os.path.join(s.config_dir, "Kestrelworks", "Scrawlpad.conf")


def stored_position(s):
    with open(settings_path(s), encoding="utf-8") as f:
        text = f.read()
    values = dict(re.findall(r"^(WinPos-Left|WinPos-Top)=(-?\d+)$", text, re.M))
    return int(values.get("WinPos-Left", -1)), int(values.get("WinPos-Top", -1))


def expect_frozen(s, palette, what):
    surface = s.wait_window(SURFACE, timeout=10)
    wait_size(s, palette, EXPANDED)
    wait_until(lambda: surface_problem(s, surface, palette) is None, 5,
               lambda: surface_problem(s, surface, palette))
    s.wait_desktop_shown([settled_frame(s, palette)], what)
    return surface


def fertig(s, palette):
    rest_on_palette(s, palette)
    # sway passes on no button that follows the pointer's first move onto the
    # palette mapped anew at once; nothing of it can be waited for.
    time.sleep(0.5)
    s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
    s.wait_window_gone(SURFACE)
    wait_size(s, palette, COLLAPSED)
    settled_frame(s, palette)


def session(rig):
    with rig(WIDTH, HEIGHT) as s:
        # Written as the program's user, who must be able to replace it.
        owner = os.stat(s.config_dir)
        os.makedirs(os.path.dirname(settings_path(s)), exist_ok=True)
        with open(settings_path(s), "w", encoding="utf-8") as f:
            f.write(f"[General]\nWinPos-Left={STORED[0]}\nWinPos-Top={STORED[1]}\n")
        for path in (os.path.dirname(settings_path(s)), settings_path(s)):
            os.chown(path, owner.st_uid, owner.st_gid)

        with step("scrawlpad --start freezes the output without a click"):
            program = s.start_program(args=["--start"])
            palette = s.wait_window(PALETTE, timeout=20)
            surface = expect_frozen(s, palette, "the surface after scrawlpad --start")

        with step("the print dialog and the info box show above the surface"):
            for keys, title in (("ctrl+p", PRINT_DIALOG), ("F1", INFO_BOX)):
                s.key(keys, window=surface)
                dialog = s.wait_window(title)
                s.key("Escape", window=dialog)
                s.wait_window_gone(title)
            fertig(s, palette)

        with step("scrawlpad --start sent to the running copy starts its next pass"):
            sender = s.start_program(args=["--start"])
            code = sender.wait_exit(20)
            if code != 0:
                fail(f"the second scrawlpad --start ended with {code}")
            expect_frozen(s, palette, "the surface after the second scrawlpad --start")
            fertig(s, palette)

        with step("the palette's stored position is written back unchanged at the close"):
            close_politely(s, program, palette)
            wait_until(lambda: stored_position(s) == STORED, 5,
                       lambda: f"the settings hold {stored_position(s)}, expected {STORED}")


if __name__ == "__main__":
    main([on_rig(session, SwaySession)])
