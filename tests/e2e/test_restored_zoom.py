"""A zoom view stored in the settings file comes back on the real program about the centre
of the screen, as the zoom buttons and keys have it, steps on about that centre and returns
to the pen at 100 %. While the surface is shown the palette is transient for it, which keeps
it above the full-screen surface; after Fertig it is tied to the hidden surface no more."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Session, fail, main, step, wait_client_size, wait_until
from test_palette import COLLAPSED, EXPANDED, PALETTE, SURFACE, rest_on_palette
from test_shortcuts import zoom_shown

SETTINGS = "[General]\nWerkzeugMode=15\n"


def transient_for(s, wid):
    """The window the X window is transient for (WM_TRANSIENT_FOR), or None."""
    found = re.search(r"window id # (0x[0-9a-f]+)",
                      s.x("xprop", "-id", str(wid), "WM_TRANSIENT_FOR", check=False))
    return int(found.group(1), 16) if found else None


def restored_zoom():
    with Session(800, 600) as s:
        s.set_test_desktop()
        folder = os.path.join(s.config_dir, "Kestrelworks")
        os.makedirs(folder)
        with open(os.path.join(folder, "Scrawlpad.conf"), "w") as f:
            f.write(SETTINGS)
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("Start shows the stored zoom view at 200 % about the screen's centre"):
            s.key("F9", window=palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            rest_on_palette(s, palette)
            zoom_shown(s, palette, 2, "the restored zoom view")

        with step("the palette is transient for the shown surface"):
            wait_until(lambda: transient_for(s, palette) == surface, 5,
                       lambda: f"the palette is transient for {transient_for(s, palette)}, "
                               f"not for the surface {surface}")

        with step("the zoom keys step on about the centre and 100 % returns to the pen"):
            s.key("ctrl+KP_Add", window=surface)
            zoom_shown(s, palette, 3, "after Ctrl+keypad plus")
            for factor in (2, 1):
                s.key("ctrl+KP_Subtract", window=palette)
                zoom_shown(s, palette, factor, "after Ctrl+keypad minus")
            s.move_pointer(400, 300)
            s.wait_screen(lambda shot: None if shot.data != s.desktop.data else
                          "no pen circle at the pointer", "the pen at 100 %")

        with step("after Fertig the palette is no longer transient for the hidden surface"):
            s.key("F9", window=palette)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)
            wait_until(lambda: transient_for(s, palette) != surface, 5,
                       "the palette is still transient for the hidden surface")
            if not s.windows(PALETTE):
                fail("the palette is not shown after Fertig")


if __name__ == "__main__":
    main([restored_zoom])
