"""Dialogs opened during a pass take the keyboard on a Wayland desktop, under sway, GNOME
Shell and KWin, driven by the virtual keyboard alone: Ctrl+S on the surface opens the save
dialog, whose name field takes the typed path, and Return writes the file; Ctrl+P opens the
print dialog, where Return prints without a printer and the message box saying so takes the
Return that closes it; the dialog's margin field, reached by its mnemonic, takes a typed
number, which the settings file holds after the program's end."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import SAVE_DIALOG, Picture, fail, main, step, wait_until
from kde_rig import KdeSession
from sway_rig import SwaySession
from test_settings import close_politely
from test_wayland_pass import COLLAPSED, HEIGHT, PALETTE, WIDTH, start_pass, wait_size
from test_wayland_session import fertig, settings_path
from wayland_harness import on_rig

PRINT_DIALOG = "^Bildschirminhalt drucken$"
ERROR_BOX = "^Fehler$"


def stored_left_margin(s):
    try:
        with open(settings_path(s), encoding="utf-8") as f:
            found = re.search(r"^Drucken-LiRand=(.*)$", f.read(), re.M)
    except FileNotFoundError:
        return None
    return found.group(1) if found else None


def dialog_keys(rig):
    with rig(WIDTH, HEIGHT) as s:
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)
        surface, _ = start_pass(s, palette)

        with step("the save dialog takes the typed name, and Return writes the file"):
            s.key("ctrl+s", window=surface)
            dialog = s.wait_window(SAVE_DIALOG)
            path = os.path.join(s.home, "typed.png")
            s.type_text(path, window=dialog)
            s.key("Return")
            s.wait_window_gone(SAVE_DIALOG)
            picture = wait_until(lambda: os.path.exists(path) and Picture.load(path), 10,
                                 f"no picture was saved in {path}")
            if (picture.width, picture.height) != (WIDTH, HEIGHT):
                fail(f"the saved picture is {picture.width} x {picture.height}")

        with step("the message box of a print without a printer takes the Return closing it"):
            s.key("ctrl+p", window=surface)
            dialog = s.wait_window(PRINT_DIALOG)
            s.key("Return", window=dialog)
            box = s.wait_window(ERROR_BOX)
            s.key("Return", window=box)
            s.wait_window_gone(ERROR_BOX)

        with step("the print dialog's margin field takes a number typed after its mnemonic"):
            s.key("alt+l", window=dialog)
            s.key("ctrl+a")
            s.type_text("3,5")
            s.key("Escape")
            s.wait_window_gone(PRINT_DIALOG)
            fertig(s, palette)

        with step("the settings written at the end hold the typed margin"):
            close_politely(s, program, palette)
            wait_until(lambda: stored_left_margin(s) in ("3.5", "3,5"), 5,
                       lambda: f"the settings hold the left margin {stored_left_margin(s)}, "
                               "not the typed 3,5")


if __name__ == "__main__":
    main([on_rig(dialog_keys, rig) for rig in (SwaySession, GnomeSession, KdeSession)])
