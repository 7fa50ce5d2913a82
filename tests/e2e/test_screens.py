"""The palette among changing screens on X11: when the primary screen shrinks under it, or
the screen it was dragged onto goes away, it comes back wholly onto a screen; `--screen pointer` with the pointer on the second screen freezes
that one, with the palette on it. The screens are RandR monitors on one X screen, as a
laptop docked to a second monitor shows them."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Rect, Session, fail, main, step, wait_client_size, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)


def inside(frame, screen):
    x, y, w, h = screen
    return frame.x >= x and frame.x + frame.w <= x + w and frame.y >= y and \
        frame.y + frame.h <= y + h


def wait_inside(s, palette, screen, what):
    wait_until(lambda: inside(s.window_geometry(palette).frame, screen), 5,
               lambda: f"{what}: the palette's frame {s.window_geometry(palette).frame} is not "
                       f"within the screen {screen}")


def monitor(s, name, x, y, w, h, output="none"):
    """A RandR monitor of that size at (x, y); "*" before the name makes it the primary
    one."""
    s.x("xrandr", "--setmonitor", name, f"{w}/{w // 4}x{h}/{h // 4}+{x}+{y}", output)


def screens():
    with Session(2400, 1200) as s:
        # The X screen's one output shows the first monitor, the primary one.
        monitor(s, "*first", 0, 0, 1600, 1200, "screen")
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)
        wait_inside(s, palette, (0, 0, 1600, 1200), "at the start")

        with step("the primary screen shrinks: the palette comes back onto it whole"):
            # The server replaces no monitor in place: the old one goes first.
            s.x("xrandr", "--delmonitor", "first")
            monitor(s, "*first", 0, 0, 1200, 900, "screen")
            wait_inside(s, palette, (0, 0, 1200, 900), "after the shrink")

        with step("the palette dragged onto a second screen that goes away comes back"):
            monitor(s, "second", 1600, 0, 800, 600)
            frame = s.window_geometry(palette).frame
            grip = (frame.x + frame.w // 2, frame.y + 5)
            s.drag([grip, (grip[0] + 400, grip[1] + 100), (grip[0] + 900, grip[1] + 200)])
            wait_inside(s, palette, (1600, 0, 800, 600), "dragged by its title bar")
            s.x("xrandr", "--delmonitor", "second")
            wait_inside(s, palette, (0, 0, 1200, 900), "after the second screen went")

        with step("the palette still closes the program"):
            s.close_window(palette)
            code = program.wait_exit(10)
            if code != 0:
                fail(f"the program ended with {code}\n{program.output()}")


def pointer_screen():
    with Session(2400, 1200) as s:
        s.set_test_desktop()
        monitor(s, "*first", 0, 0, 1600, 1200, "screen")
        monitor(s, "second", 1600, 0, 800, 600)
        program = s.start_program(args=["--screen", "pointer"])
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)
        wait_inside(s, palette, (0, 0, 1600, 1200), "at the start")

        with step("--start with the pointer on the second screen freezes that screen"):
            s.move_pointer(2000, 300)
            client = s.start_program(args=["--start"])
            if client.wait_exit(10) != 0:
                fail(f"scrawlpad --start failed\n{client.output()}")
            surface = s.wait_window(SURFACE, timeout=10)
            second = Rect(1600, 0, 800, 600)
            wait_until(lambda: s.window_geometry(surface).client == second, 5,
                       lambda: f"the surface covers {s.window_geometry(surface).client}")
            wait_client_size(s, palette, EXPANDED)
            wait_inside(s, palette, tuple(second), "the expanded palette")
            s.wait_desktop_shown(s.window_geometry(palette).frame, "the second screen frozen")
            if not program.running():
                fail(f"the program ended\n{program.output()}")


if __name__ == "__main__":
    main([screens, pointer_screen])
