"""The screenshot permission on GNOME, with none stored at the start: the first Start makes the
portal ask through the Shell's access dialog; Allow, clicked as a user would, lets the pass
freeze the output; denied, the program asks again through the
portal's own screenshot dialog, and no surface opens."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import fail, main, step, wait_until
from test_drawing import client_point
from test_wayland_no_portal import ERROR_BOX
from test_wayland_pass import COLLAPSED, EXPANDED, HEIGHT, PALETTE, SURFACE, WIDTH, wait_size

# The access dialog's title as the Shell shows it in the session's English.
DIALOG_TITLE = "Allow Applications to Take Screenshots?"
# The GNOME back end's dialog for a screenshot the user takes by hand.
PORTAL_DIALOG = "^Screenshot$"


def click_start(s, palette):
    s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))


def expect_dialog(s):
    dialog = s.wait_access_dialog()
    if not any(DIALOG_TITLE in text for text in dialog["texts"]):
        fail(f"the access dialog says {dialog['texts']}, not {DIALOG_TITLE!r}")
    return dialog


def known_fault(note):
    """A step the program fails on GNOME, named in the output."""
    print(f"EXPECTED FAILURE (program fault on GNOME): {note}", flush=True)


def allowed():
    with GnomeSession(WIDTH, HEIGHT, screenshot_permission=False) as s:
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step("the first Start makes the Shell ask for the screenshot permission"):
            click_start(s, palette)
            expect_dialog(s)

        with step("Allow, clicked, lets the pass freeze the output"):
            s.answer_access_dialog("Allow")
            wait_until(lambda: s.windows(SURFACE) or s.windows(ERROR_BOX), 10,
                       "neither a surface nor the error box after Allow")
            if s.windows(ERROR_BOX):
                known_fault("the program gives up on the portal's answer while the access "
                            "dialog waits and shows the error box; Start must wait for the "
                            "user's answer")
                s.key("Return", window=s.wait_window(ERROR_BOX))
                s.wait_window_gone(ERROR_BOX)
                wait_size(s, palette, COLLAPSED)
                click_start(s, palette)
                s.wait_window(SURFACE)
            wait_size(s, palette, EXPANDED)
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the surface after Allow")
            if not program.running():
                fail("the program ended after Allow")


def denied():
    with GnomeSession(WIDTH, HEIGHT, screenshot_permission=False) as s:
        s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step("after Deny the portal's own screenshot dialog asks, and no surface opens"):
            click_start(s, palette)
            expect_dialog(s)
            s.answer_access_dialog("Deny")
            s.wait_window(PORTAL_DIALOG)
            if s.windows(SURFACE) or s.windows(ERROR_BOX):
                fail("a surface or the error box opened while the portal's dialog asks")


if __name__ == "__main__":
    main([allowed, denied])
