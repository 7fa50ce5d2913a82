"""The keyboard of the real program on a US and on a German layout: every shortcut of the
context menu and the key handlers' zoom keys, given alternately to the palette and to the
surface. Widths, colours and tools show as the toolbar's down button; the zoom keys as the
picture enlarged about the screen's centre, stepping in and out; undo, clear, copy, save,
print, info and Start/Fertig by what they do on the screen, the clipboard and the windows.

The zoom-in key of the main keyboard is a key, not a character: "=" on the US layout, "+"
on the German one, with Ctrl alone. The same key with Shift as well does nothing, nor does
Ctrl+Shift with the keypad's plus."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (Picture, Rect, Session, describe_differences, fail, main, step,
                     wait_client_size, wait_until)
from test_palette import (BUTTONS, COLLAPSED, EXPANDED, SURFACE, button_rect, look,
                          rest_on_palette, start_frozen)
from test_views import READOUT, equal_problem, zoom_problem, zoomed

WIDTH, HEIGHT = 800, 600
CENTRE = (WIDTH // 2, HEIGHT // 2)  # the buttons and keys zoom about it

WIDTHS = ("Dicke1Btn", "Dicke2Btn", "Dicke3Btn", "Dicke4Btn")
COLOURS = ("MarkCol1Btn", "MarkCol2Btn", "MarkCol3Btn", "MarkCol4Btn", "DeckCol1Btn",
           "DeckCol2Btn", "DeckCol3Btn", "DeckCol4Btn", "DeckCol5Btn", "DeckCol6Btn")
TOOLS = ("StiftBtn", "SchwammBtn", "LinieBtn", "PfeilBtn", "RechteckBtn", "RechteckGefuelltBtn",
         "EllipseBtn", "EllipseGefuelltBtn", "DoppelpfeilBtn", "TextBtn", "HaekchenBtn",
         "KreuzBtn", "BereichBtn", "LupeBtn", "ZoomInBtn")

# (xdotool keys, the button that goes down in its group). Each key moves its group's down
# button, and each group ends where it began: width 3, transparent red, the pen.
SELECTIONS = (
    [(f"ctrl+{n}", f"Dicke{n}Btn") for n in (1, 2, 4, 3)]
    + [(f"alt+{n}", f"MarkCol{n}Btn") for n in (2, 3, 4)]
    + [(f"shift+alt+{n}", f"DeckCol{n}Btn") for n in range(1, 7)]
    + [("alt+1", "MarkCol1Btn")]
    + [("alt+g", "SchwammBtn"), ("alt+l", "LinieBtn"), ("alt+p", "PfeilBtn"),
       ("alt+r", "RechteckBtn"), ("shift+alt+r", "RechteckGefuelltBtn"), ("alt+e", "EllipseBtn"),
       ("shift+alt+e", "EllipseGefuelltBtn"), ("alt+d", "DoppelpfeilBtn"), ("alt+t", "TextBtn"),
       ("alt+h", "HaekchenBtn"), ("alt+k", "KreuzBtn"), ("alt+b", "BereichBtn"),
       ("alt+u", "LupeBtn"), ("alt+s", "StiftBtn")]
)

# The main keyboard's zoom-in key with Ctrl alone, and the same key with Shift too, by layout.
PLUS_KEY = {"us": "ctrl+equal", "de": "ctrl+plus"}
PLUS_KEY_SHIFTED = {"us": "ctrl+plus", "de": "ctrl+equal"}

STROKE = [(120, 420), (220, 470), (330, 430)]


# --- the toolbar

def down_buttons(shot, client, looks, group):
    """The buttons of the group that look down; None when one looks neither up nor down."""
    down = set()
    for name in group:
        seen = look(shot, button_rect(client, name))
        if seen == looks["down"]:
            down.add(name)
        elif seen != looks["up"]:
            return None
    return down


def wait_down(s, palette, looks, button, what):
    group = next(g for g in (WIDTHS, COLOURS, TOOLS) if button in g)
    client = s.window_geometry(palette).client

    def problem(shot):
        down = down_buttons(shot, client, looks, group)
        if down is None:
            return "a button of the group looks neither up nor down"
        return None if down == {button} else f"down: {sorted(down)}, expected {button} alone"

    s.wait_screen(problem, what)


# --- the picture

def zoom_shown(s, palette, factor, what):
    frame = [s.window_geometry(palette).frame]
    if factor == 1:
        return s.wait_desktop_shown(frame, what)
    return s.wait_screen(lambda shot: zoom_problem(s.desktop, shot, factor, CENTRE, frame),
                         what, expected=zoomed(s.desktop, factor, CENTRE))


def drawn_stroke(s, palette, surface):
    """Draws a pen stroke and returns the screen with it, the pointer on the palette."""
    s.activate(surface)
    s.drag(STROKE)
    rest_on_palette(s, palette)
    frame = [s.window_geometry(palette).frame]
    return s.wait_screen(lambda shot: None if equal_problem(s.desktop, shot, frame) else
                         "the stroke does not show", "the pen stroke")


def clear_clipboard(s):
    """Puts an empty text on the clipboard, so that a picture there is a new one. xclip
    stays in the background to serve it; it ends with the X server."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=b"", env=s.xenv,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10, check=True)
    wait_until(lambda: "image/png" not in s.x("xclip", "-selection", "clipboard", "-t",
                                              "TARGETS", "-o", check=False).split(),
               5, "the clipboard still offers a picture")


def clipboard_picture(s):
    wait_until(lambda: "image/png" in s.x("xclip", "-selection", "clipboard", "-t", "TARGETS",
                                          "-o", check=False).split(),
               5, "the clipboard offers no image/png")
    path = os.path.join(s.tmp, "clipboard.png")
    with open(path, "wb") as f:
        f.write(s.clipboard("image/png"))
    return Picture.load(path)


def dialog_opens_and_closes(s, keys, window, title):
    s.key(keys, window=window)
    dialog = s.wait_window(title)
    s.key("Escape", window=dialog)
    s.wait_window_gone(title)


# --- the scenario

def layout(s, name):
    s.x("setxkbmap", "-layout", name)
    wait_until(lambda: f"layout:     {name}" in s.x("setxkbmap", "-query"), 5,
               f"the layout did not become {name}")


def shortcuts():
    with Session(WIDTH, HEIGHT) as s:
        palette, surface = start_frozen(s)
        rest_on_palette(s, palette)
        frame = [s.window_geometry(palette).frame]
        started = s.wait_desktop_shown(frame, "after Start")
        client = s.window_geometry(palette).client
        looks = {"down": look(started, button_rect(client, "Dicke3Btn")),
                 "up": look(started, button_rect(client, "Dicke1Btn"))}
        if looks["down"] == looks["up"]:
            fail("the down width button looks like the others", screen=started)

        for turn, name in enumerate(("us", "de")):
            windows = ((palette, "palette"), (surface, "surface"))
            # Alternate the windows, the other way round on the second layout.
            def window(i):
                return windows[(i + turn) % 2]

            layout(s, name)

            with step(f"{name}: every width, colour and tool shortcut moves its down button"):
                for i, (keys, button) in enumerate(SELECTIONS):
                    wid, where = window(i)
                    s.key(keys, window=wid)
                    wait_down(s, palette, looks, button, f"{keys} on the {where}")

            for wid, where in windows:
                with step(f"{name}: the zoom keys step in and out on the {where}"):
                    chain = (("ctrl+z", 2), (PLUS_KEY[name], 3), ("ctrl+KP_Add", 4),
                             # Neither of these two does anything: the next step shows 3.
                             ("ctrl+shift+KP_Add", None), (PLUS_KEY_SHIFTED[name], None),
                             ("ctrl+KP_Divide", 3), ("ctrl+KP_Subtract", 2), ("ctrl+minus", 1))
                    for keys, factor in chain:
                        s.key(keys, window=wid)
                        if factor is not None:
                            zoom_shown(s, palette, factor, f"after {keys}")
                    wait_down(s, palette, looks, "StiftBtn", "the pen back after the zoom view")

            with step(f"{name}: Ctrl+Backspace takes a stroke back, Ctrl+Del clears one"):
                for i, keys in enumerate(("ctrl+BackSpace", "ctrl+Delete")):
                    drawn_stroke(s, palette, surface)
                    wid, where = window(i)
                    s.key(keys, window=wid)
                    s.wait_desktop_shown(frame, f"{keys} on the {where}")

            with step(f"{name}: Ctrl+C copies the picture"):
                clear_clipboard(s)
                wid, where = window(0)
                s.key("ctrl+c", window=wid)
                copied = clipboard_picture(s)
                if copied.data != s.desktop.data:
                    fail(f"Ctrl+C on the {where} copied something else than the picture: "
                         f"{describe_differences(s.desktop, copied)}", copied=copied)

            with step(f"{name}: Ctrl+S, Ctrl+P and F1 open their dialogs"):
                for i, (keys, title) in enumerate((("ctrl+s", "^Bildschirminhalt speichern$"),
                                                   ("ctrl+p", "^Bildschirminhalt drucken$"),
                                                   ("F1", "^Info$"))):
                    dialog_opens_and_closes(s, keys, window(i)[0], title)

            with step(f"{name}: F9 ends the drawing pass and starts the next"):
                for i in range(2):
                    wid, where = window(i + 1) if s.windows(SURFACE) else (palette, "palette")
                    s.key("F9", window=wid)
                    if i == 0:
                        s.wait_window_gone(SURFACE)
                        wait_client_size(s, palette, COLLAPSED)
                    else:
                        surface = s.wait_window(SURFACE)
                        wait_client_size(s, palette, EXPANDED)
                rest_on_palette(s, palette)
                s.wait_desktop_shown(frame, "the new drawing pass")


if __name__ == "__main__":
    main([shortcuts])
