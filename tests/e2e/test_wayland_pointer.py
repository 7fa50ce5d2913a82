"""The frozen picture holds no mouse pointer, as on X11, on the Wayland desktops with a
pointer a person sees (an opaque magenta square): with the pointer parked on the desktop
away from the palette, `scrawlpad --start` freezes the output, and the picture saved by
Ctrl+S equals the desktop picture outside the palette, under the pointer too: through KWin's
screenshot interface and the GNOME portal. A read that holds the pointer, which the program
cannot take out, is said so with its reason."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import Rect, count_differences, fail, main, step, wait_until
from kde_rig import KdePortalSession, KdeSession
from sway_rig import SwaySession
from test_wayland_pass import COLLAPSED, EXPANDED, HEIGHT, PALETTE, SURFACE, WIDTH, wait_size
from wayland_harness import CURSOR_SIZE, on_rig

MAGENTA = (255, 0, 255)
PARKED = (200, 600)  # away from the palette, which the desktop places about the centre
UNDER_POINTER = Rect(PARKED[0], PARKED[1], CURSOR_SIZE, CURSOR_SIZE)


class SwayPortalSession(SwaySession):
    """The sway rig with wlroots' screencopy switched off in the program, whose screen then
    comes through the wlroots portal."""

    rig = "sway portal"

    def start_program(self, extra_env=None, args=()):
        return super().start_program(dict(extra_env or {}, SCRAWLPAD_NO_SCREENCOPY="1"), args)


# Reads that hold the pointer, which the program cannot take out of the picture: it knows
# neither the pointer's picture nor, on Wayland, where the pointer is.
POINTER_IN_THE_READ = {
    # The headless output has no cursor plane: sway draws the pointer into the output's
    # picture, which screencopy and grim copy. An output with a hardware cursor keeps the
    # pointer out of a screencopy asked for without it, as the program asks.
    "sway": "pointer drawn into the headless output",
    "sway portal": "pointer drawn into the headless output",
    # KDE's portal draws the pointer into its screenshot; KWin's own read leaves it out.
    "KDE portal": "the KDE portal's picture has the pointer",
}


def magenta_pixels(picture, rect):
    return sum(1 for x in range(rect.x, rect.right) for y in range(rect.y, rect.bottom)
               if picture.get(x, y) == MAGENTA)


def pointer_free(rig):
    with rig(WIDTH, HEIGHT, cursor_colour=MAGENTA) as s:
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step("the desktop shows the parked pointer"):
            s.move_pointer(*PARKED)
            shown = wait_until(lambda: magenta_pixels(s.screenshot(pointer=True), UNDER_POINTER)
                               and s.last_screenshot, 5, f"the desktop shows no pointer at {PARKED}")
            if s.window_geometry(palette).frame.clipped(UNDER_POINTER).w:
                fail(f"the palette lies under the parked pointer at {PARKED}", screen=shown)

        with step("scrawlpad --start freezes the output, the pointer left out where the read "
                  "leaves it out"):
            code = s.start_program(args=["--start"]).wait_exit(20)
            if code != 0:
                fail(f"scrawlpad --start ended with {code}")
            surface = s.wait_window(SURFACE, timeout=10)
            wait_size(s, palette, EXPANDED)
            saved = s.save_picture(surface, os.path.join(s.home, "frozen.png"))
            frame = s.window_geometry(palette).frame
            differing = count_differences(s.desktop, saved, exclude=[frame])
            pointer = magenta_pixels(saved, UNDER_POINTER)
            if rig.rig in POINTER_IN_THE_READ and pointer:
                print(f"EXPECTED FAILURE ({rig.rig}, {POINTER_IN_THE_READ[rig.rig]}): "
                      f"{pointer} pointer pixels in the frozen picture", flush=True)
                return
            if differing or pointer:
                fail(f"the frozen picture differs from the desktop in {differing} pixels outside "
                     f"the palette, {pointer} of them the pointer's", screen=saved)


if __name__ == "__main__":
    main([on_rig(pointer_free, rig)
          for rig in (SwaySession, SwayPortalSession, GnomeSession, KdeSession, KdePortalSession)])
