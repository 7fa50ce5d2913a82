"""The screenshot permission on GNOME, with none stored at the start: the first Start makes the
portal ask through the Shell's access dialog, and Start waits for the answer however long the
user takes, its button pressed, with no error box; Allow, clicked as a user would, freezes the
output, and the next Start freezes at once without asking; Deny tells that the desktop refused
the picture, and the next Start, from an idle palette, is refused at once."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import count_differences, fail, main, step, wait_until
from test_drawing import client_point
from test_wayland_no_portal import ERROR_BOX
from test_wayland_pass import (COLLAPSED, EXPANDED, HEIGHT, PALETTE, SURFACE, WIDTH, settled_frame,
                               wait_size)

# The access dialog's title as the Shell shows it in the session's English.
DIALOG_TITLE = "Allow Applications to Take Screenshots?"
# Longer than any limit of the program's own on a request the desktop answers at once.
USERS_TIME = 15


def start_button(s, palette):
    settled_frame(s, palette)
    return client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2)


def palette_look(s, palette):
    return s.screenshot().cropped(s.window_geometry(palette).client)


def expect_dialog(s):
    dialog = s.wait_access_dialog()
    if not any(DIALOG_TITLE in text for text in dialog["texts"]):
        fail(f"the access dialog says {dialog['texts']}, not {DIALOG_TITLE!r}")


def ask(s):
    """A session whose program is idle; the palette and its look then."""
    s.start_program()
    palette = s.wait_window(PALETTE, timeout=20)
    wait_size(s, palette, COLLAPSED)
    # Away from the button, so that its look is not the pointer's hover.
    s.move_pointer(WIDTH // 2, HEIGHT // 2)
    return palette, palette_look(s, palette)


def freeze_and_end(s, palette, what):
    surface = s.wait_window(SURFACE, timeout=10)
    wait_size(s, palette, EXPANDED)
    s.wait_desktop_shown([settled_frame(s, palette)], what)
    s.key("F9", window=surface)
    s.wait_window_gone(SURFACE)
    wait_size(s, palette, COLLAPSED)


def allowed():
    with GnomeSession(WIDTH, HEIGHT, screenshot_permission=False) as s:
        palette, idle = ask(s)

        with step("the first Start makes the Shell ask for the screenshot permission"):
            s.click(*start_button(s, palette))
            expect_dialog(s)

        with step(f"after {USERS_TIME} s of the user's thinking Start is still pending"):
            s.move_pointer(WIDTH // 2, HEIGHT // 2)
            time.sleep(USERS_TIME)
            if s.windows(ERROR_BOX):
                fail("the error box came up while the desktop asked its user")
            if s.windows(SURFACE):
                fail("a surface opened while the desktop asked its user")
            expect_dialog(s)
            pending = palette_look(s, palette)
            if count_differences(idle, pending) == 0:
                fail("the palette looks idle while Start waits for the desktop's answer",
                     idle=idle, pending=pending)

        with step("Allow freezes the output and F9 ends the pass"):
            s.answer_access_dialog("Allow")
            freeze_and_end(s, palette, "the surface after Allow")

        with step("the next Start freezes at once, without asking again"):
            s.click(*start_button(s, palette))
            freeze_and_end(s, palette, "the surface of the second Start")
            if s.access_dialog() is not None:
                fail("the Shell asked again")


def refusal_box(s):
    """The error box of a Start the desktop refused; taken away with Return."""
    box = s.wait_window(ERROR_BOX, timeout=10)
    if s.windows(SURFACE):
        fail("a surface opened though the desktop refused")
    s.key("Return", window=box)
    s.wait_window_gone(ERROR_BOX)


def denied():
    with GnomeSession(WIDTH, HEIGHT, screenshot_permission=False) as s:
        palette, _idle = ask(s)

        with step("Deny tells that the desktop refused"):
            s.click(*start_button(s, palette))
            expect_dialog(s)
            s.answer_access_dialog("Deny")
            refusal_box(s)

        with step("the palette is idle again: the next Start is refused at once, unasked"):
            s.click(*start_button(s, palette))
            refusal_box(s)
            if s.access_dialog() is not None:
                fail("the Shell asked again after Deny")


if __name__ == "__main__":
    main([allowed, denied])
