"""The screen read from the X server, through shared memory and, on a server without it,
through the socket: at a size that is not a multiple of the pictures' 64-pixel tiles, the
frozen surface shows the desktop as it was at Start, pixel for pixel, in two passes."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Picture, Session, main, step, wait_client_size

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)


def start_button(s, palette):
    client = s.window_geometry(palette).client
    return client.x + client.w // 2, client.y + COLLAPSED[1] // 2


def rest_on_palette(s, palette):
    """On the separator below the width buttons: over no button and off the picture."""
    client = s.window_geometry(palette).client
    s.move_pointer(client.x + 13, client.y + 76)


def frozen_desktop(xvfb_options):
    with Session(1000, 700, xvfb_options=xvfb_options) as s:
        s.set_test_desktop()
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)
        for number in (1, 2):
            with step(f"pass {number}: the surface shows the desktop read at Start"):
                s.click(*start_button(s, palette))
                s.wait_window(SURFACE)
                wait_client_size(s, palette, EXPANDED)
                rest_on_palette(s, palette)
                s.wait_desktop_shown(s.window_geometry(palette).frame, f"the surface of pass {number}")
            with step(f"pass {number}: Fertig"):
                s.click(*start_button(s, palette))
                s.wait_window_gone(SURFACE)
                wait_client_size(s, palette, COLLAPSED)
                s.move_pointer(s.width // 2, s.height - 1)
            if number == 1:
                # The second pass reads a changed desktop, into the memory the first one used.
                negative = os.path.join(s.tmp, "desktop-negative.ppm")
                Picture(s.width, s.height, s.desktop.data.translate(bytes(range(255, -1, -1)))).save(
                    negative)
                s.set_desktop(negative, exclude=[s.window_geometry(palette).frame])


def through_shared_memory():
    frozen_desktop(())


def through_the_socket():
    frozen_desktop(("-extension", "MIT-SHM"))


if __name__ == "__main__":
    main([through_shared_memory, through_the_socket])
