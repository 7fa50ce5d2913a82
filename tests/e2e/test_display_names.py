"""The display as DISPLAY names it: a screen that the X server does not have ends the
program with one German line, and every spelling of one display (":N", "unix:N", ":N.0")
reaches the one copy that runs there: a second plain start says it is already running,
and `scrawlpad --start` freezes the screen in the running copy."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Session, fail, main, step, wait_client_size, wait_until
from test_command_line import second_start

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
INFORMATION = "^Information$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)


def spellings(s):
    """Other names of the session's display ":N" that reach the same screen."""
    number = s.display[1:]
    return (f"unix:{number}", f":{number}.0", f"unix:{number}.0")


def expect_exit(program, code, what):
    ended = program.wait_exit(20)
    if ended != code:
        fail(f"{what}: ended with {ended}, expected {code}\n{program.output()}")


def missing_screen():
    with Session(640, 480) as s:
        for display in (f"{s.display}.99", f"unix{s.display}.1"):
            with step(f"DISPLAY={display}: one German line, exit code 1, no window"):
                program = s.start_program(extra_env={"DISPLAY": display})
                expect_exit(program, 1, "the program")
                with open(program.log + ".err", encoding="utf-8") as f:
                    err = f.read()
                expected = (f"scrawlpad: der X-Server hat den genannten Bildschirm nicht "
                            f"(DISPLAY={display}).\n")
                if err != expected:
                    fail(f"stderr {err!r}, expected {expected!r}")
                if s.windows(PALETTE):
                    fail("a palette appeared")


def one_copy_per_display():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        for display in spellings(s):
            with step(f"a second start as DISPLAY={display} says the copy runs already"):
                second_start(s, extra_env={"DISPLAY": display})
                if s.windows(PALETTE) != [palette] or not program.running():
                    fail(f"palettes {s.windows(PALETTE)}, expected only the first copy's")

        for display in spellings(s):
            with step(f"--start as DISPLAY={display} freezes the screen in the running copy"):
                client = s.start_program(extra_env={"DISPLAY": display}, args=["--start"])
                expect_exit(client, 0, "scrawlpad --start")
                surface = s.wait_window(SURFACE, timeout=10)
                wait_until(lambda: s.window_geometry(surface).client == s.screen, 5,
                           lambda: f"the surface covers {s.window_geometry(surface).client}")
                wait_client_size(s, palette, EXPANDED)
                if s.windows(INFORMATION) or s.windows(PALETTE) != [palette]:
                    fail("--start did not reach the running copy alone")
                s.key("F9", window=palette)
                s.wait_window_gone(SURFACE)
                wait_client_size(s, palette, COLLAPSED)

        s.close_window(palette)
        expect_exit(program, 0, "the copy")


if __name__ == "__main__":
    main([missing_screen, one_copy_per_display])
