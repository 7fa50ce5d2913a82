"""End-to-end test of the settings: a translation file next to the program relabels the
palette's Start button and its context menu (keys it lacks read as "xxx"), and the pointer
setting read from the settings file blanks the X pointer over the picture, where mode 1
shows the arrow, and is written back at the close."""

import contextlib
import ctypes
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import Rect, Session, fail, main, step, wait_until
from test_palette import COLLAPSED, PALETTE, SURFACE, open_menu, wait_client_size

TRANSLATION = "[scrawlpad_translation]\nbtn_start=Los\nbtn_stift=Feder\n"
CAPTION_COLUMN = (28, 60)  # left edge within the menu and width
MENU_ITEMS = 26  # captions of the palette's context menu, separators not counted


# --- the program

@contextlib.contextmanager
def program_file(path):
    """Lets `Session.start_program` start another copy of the program."""
    built, harness.PROGRAM = harness.PROGRAM, path
    try:
        yield
    finally:
        harness.PROGRAM = built


def start(s):
    program = s.start_program()
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    return program, palette


def close_politely(s, program, palette):
    """Closes the palette as its close button would; the program must end without error."""
    s.close_window(palette)
    code = program.wait_exit(20)
    if code != 0:
        fail(f"the program ended with {code} after its palette was closed")


def client_shot(s, wid):
    return s.screenshot().cropped(s.window_geometry(wid).client)


def painted(s, wid):
    """The window's client area once it is painted and stays the same between two looks."""
    client = s.window_geometry(wid).client
    desktop = s.desktop.cropped(client)
    last = [None]

    def settled():
        shot = client_shot(s, wid)
        done = shot.data != desktop.data and shot.data == last[0]
        last[0] = shot.data
        return shot if done else None

    return wait_until(settled, 5, "the window is not painted", interval=0.2)


# --- the context menu's captions

def ink_bands(shot, popup):
    """The rows of each caption in a painted menu: runs of rows whose caption column holds
    pixels other than the background, leaving out the separator lines (rows of one colour).
    The column starts right of the items' icons and ends before their shortcuts."""
    column = Rect(popup.x + CAPTION_COLUMN[0], popup.y + 2, CAPTION_COLUMN[1], popup.h - 4)
    background = shot.get(column.x, column.y)
    bands, top = [], None
    for y in range(column.y, column.bottom + 1):
        row = [shot.get(x, y) for x in range(column.x, column.right)] if y < column.bottom else []
        separator = len(set(row)) == 1 and row[0] != background
        inked = not separator and any(c != background for c in row)
        if inked and top is None:
            top = y
        elif not inked and top is not None:
            bands.append(Rect(column.x, top, column.w, y - top))
            top = None
    return bands


def menu_captions(s):
    """Right-clicks the palette's button and returns the screenshot of the menu with the
    rows of its captions; Esc closes the menu again."""
    windows, _, popup = open_menu(s)
    found = []

    def problem(shot):
        found[:] = ink_bands(shot, popup)
        return None if len(found) == MENU_ITEMS else \
            f"{len(found)} captions in the menu {popup}, expected {MENU_ITEMS}"

    shot = s.wait_screen(problem, "the palette's context menu")
    s.key("Escape")
    wait_until(lambda: s.top_windows() == windows, 5, "the context menu did not close")
    return shot, list(found)


def same_caption(shot, a, b):
    if (a.w, a.h) != (b.w, b.h):
        return False
    return shot.cropped(a).data == shot.cropped(b).data


# --- the X pointer

class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XFree.argtypes = [ctypes.c_void_p]
_xfixes = ctypes.CDLL("libXfixes.so.3")
_xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
_xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]


def opaque_cursor_pixels(s):
    """How many pixels of the X server's current pointer image are not fully transparent."""
    display = _x11.XOpenDisplay(s.display.encode())
    if not display:
        fail(f"cannot open the display {s.display}")
    try:
        image = _xfixes.XFixesGetCursorImage(display)
        if not image:
            fail("XFixesGetCursorImage gave no image")
        try:
            size = image.contents.width * image.contents.height
            return sum(1 for i in range(size) if image.contents.pixels[i] >> 24 & 0xFF)
        finally:
            _x11.XFree(image)
    finally:
        _x11.XCloseDisplay(display)


def pointer_on_surface(s, palette, hidden):
    """Starts a drawing pass, rests the pointer on the picture and waits for the pointer
    image: blank when `hidden`, an image with opaque pixels otherwise."""
    s.key("F9", window=palette)
    s.wait_window(SURFACE)
    s.move_pointer(300, 420)
    want = "blank" if hidden else "visible"
    wait_until(lambda: (opaque_cursor_pixels(s) == 0) == hidden, 5,
               lambda: f"the pointer over the picture is not {want}: "
                       f"{opaque_cursor_pixels(s)} opaque pixels")
    s.key("F9")
    s.wait_window_gone(SURFACE)


# --- the settings file

def settings_file(s):
    path = os.path.join(s.config_dir, "Kestrelworks", "Scrawlpad.conf")
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


# --- the scenario

def settings():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        folder = os.path.join(s.tmp, "program")
        os.makedirs(folder)
        copy = os.path.join(folder, os.path.basename(harness.PROGRAM))
        shutil.copy2(harness.PROGRAM, copy)

        with step("the program's copy without a translation file shows its German texts"):
            with program_file(copy):
                program, palette = start(s)
            german_button = painted(s, palette)
            s.move_pointer(*s.window_geometry(palette).client.centre)
            german_menu, german_rows = menu_captions(s)
            if same_caption(german_menu, german_rows[3], german_rows[4]):
                fail("the menu's captions Stift and Radiergummi look alike", screen=german_menu)
            close_politely(s, program, palette)

        with step("scrawlpad_translation.ini next to the copy relabels the Start button"):
            with open(os.path.join(folder, "scrawlpad_translation.ini"), "w") as f:
                f.write(TRANSLATION)
            with program_file(copy):
                program, palette = start(s)
            if painted(s, palette).data == german_button.data:
                fail("the Start button looks as without the translation file",
                     screen=s.last_screenshot)
            s.move_pointer(*s.window_geometry(palette).client.centre)

        with step("the menu shows Feder for Stift and xxx for the captions the file lacks"):
            shot, rows = menu_captions(s)
            stift, radiergummi, linie = rows[3], rows[4], rows[5]
            if not same_caption(shot, radiergummi, linie):
                fail("Radiergummi and Linie, both missing from the file, look different",
                     screen=shot)
            if same_caption(shot, stift, linie):
                fail("the translated Stift looks like the missing Linie", screen=shot)
            close_politely(s, program, palette)

        with step("mode 1: the pointer over the picture shows the arrow"):
            program, palette = start(s)
            pointer_on_surface(s, palette, hidden=False)

            close_politely(s, program, palette)

        with step("the settings dialog's hidden pointer survives a restart and blanks the pointer"):
            if "MauszeigerMode=1" not in settings_file(s).split():
                fail(f"the settings file written at the close holds no MauszeigerMode=1:\n{settings_file(s)}")
            program, palette = start(s)
            s.key("F1", window=palette)
            info = s.wait_window("^Info$")
            box = s.window_geometry(info).client
            s.click(box.x + 437 + 44, box.y + 448 + 14)  # "Einstellungen..."
            dialog = s.wait_window("^Einstellungen$")
            form = s.window_geometry(dialog).client
            s.click(form.x + 16 + 152 + 8, form.y + 12 + 26 + 8)  # " ausblenden (nur Werkzeugsymbol)"
            s.click(form.x + 239 + 48, form.y + 279 + 12)  # OK
            s.wait_window_gone("^Einstellungen$")
            s.key("Escape", window=info)
            s.wait_window_gone("^Info$")
            close_politely(s, program, palette)
            if "MauszeigerMode=2" not in settings_file(s).split():
                fail(f"the choice of the dialog was not saved:\n{settings_file(s)}")
            program, palette = start(s)
            pointer_on_surface(s, palette, hidden=True)
            close_politely(s, program, palette)
            if "MauszeigerMode=2" not in settings_file(s).split():
                fail(f"MauszeigerMode=2 did not survive the run:\n{settings_file(s)}")


if __name__ == "__main__":
    main([settings])
