"""The save dialog of the real program as a user meets it: Ctrl+S opens it centred on the
screen like the other dialogs; with the PNG filter a name typed without an extension is
saved as a PNG file; the next opening is in the folder of that save and offers its name; a
name the program refuses (".jpeg") is told in an error box (its text is checked by the form
tests), nothing is written, and the
dialog comes back with the typed name, which corrected there is saved in that folder. The
name field is read by copying it to the clipboard, as a user could."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import SAVE_DIALOG, Picture, Session, count_differences, fail, main, step, wait_until
from test_palette import start_frozen
from test_shortcuts import clear_clipboard

ERROR = "^Fehler$"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
JPEG_SIGNATURE = b"\xff\xd8\xff"


def name_field(s):
    """The text of the save dialog's name field, which has the focus, as Ctrl+A and Ctrl+C
    copy it."""
    clear_clipboard(s)
    s.key("ctrl+a")
    s.key("ctrl+c")
    wait_until(lambda: s.clipboard(), 5, "Ctrl+C in the name field copied no text")
    return s.clipboard().decode()


def open_dialog(s, surface):
    s.key("ctrl+s", window=surface)
    return s.wait_window(SAVE_DIALOG)


def written(path, signature, what):
    """Waits until the file is there in full and begins with the format's signature."""
    def complete():
        try:
            with open(path, "rb") as f:
                return f.read(len(signature)) == signature
        except OSError:
            return False

    wait_until(complete, 10, f"{what}: no file beginning as {signature!r} at {path}")


def save_dialog():
    with Session(1024, 768) as s:
        palette, surface = start_frozen(s)
        folder = os.path.join(s.tmp, "Ablage")
        os.makedirs(folder)

        with step("Ctrl+S opens the save dialog centred on the screen, above the picture"):
            dialog = open_dialog(s, surface)
            frame = s.window_geometry(dialog).frame
            centre = frame.centre
            if abs(centre[0] - s.width // 2) > 2 or abs(centre[1] - s.height // 2) > 16:
                fail(f"the dialog's frame {frame} is not centred on the {s.width} x {s.height} "
                     f"screen (the palette's frame is {s.window_geometry(palette).frame})",
                     screen=s.screenshot())
            client = s.window_geometry(dialog).client
            changed = count_differences(s.desktop, s.screenshot(), rect=client)
            if changed < client.w * client.h // 2:
                fail(f"only {changed} pixels of the dialog's client area differ from the frozen "
                     "desktop: it is not above the picture", screen=s.last_screenshot)

        with step("with the PNG filter, a name without an extension is saved as a PNG file"):
            s.type_text(os.path.join(folder, "marked"), window=dialog)
            s.key("Return")
            s.wait_window_gone(SAVE_DIALOG)
            png = os.path.join(folder, "marked.png")
            written(png, PNG_SIGNATURE, "marked")
            picture = wait_until(lambda: _loaded(png), 10, f"{png} does not decode")
            if (picture.width, picture.height) != (s.width, s.height):
                fail(f"{png} is {picture.width} x {picture.height}, not the screen's size")
            if sorted(os.listdir(folder)) != ["marked.png"]:
                fail(f"the folder holds {sorted(os.listdir(folder))}, not just marked.png")

        with step("the next save opens in that folder and offers the name saved"):
            dialog = open_dialog(s, surface)
            offered = name_field(s)
            if offered != "marked.png":
                fail(f"the name field offers {offered!r}, not 'marked.png'")

        with step("x.jpeg is refused with an error box, and the dialog comes back with it"):
            s.type_text("x.jpeg", window=dialog)
            s.key("Return")
            box = s.wait_window(ERROR)
            s.key("Return", window=box)
            s.wait_window_gone(ERROR)
            dialog = s.wait_window(SAVE_DIALOG, timeout=5)
            s.activate(dialog)
            kept = name_field(s)
            if kept != "x.jpeg":
                fail(f"the dialog came back with {kept!r} in its name field, not 'x.jpeg'")
            if sorted(os.listdir(folder)) != ["marked.png"]:
                fail(f"the refused name wrote something: {sorted(os.listdir(folder))}")

        with step("the name corrected in the dialog is saved in the folder of the first save"):
            s.key("End")
            s.key("BackSpace")
            s.key("BackSpace")
            s.type_text("g")
            s.key("Return")
            s.wait_window_gone(SAVE_DIALOG)
            written(os.path.join(folder, "x.jpg"), JPEG_SIGNATURE, "the corrected name x.jpg")


def _loaded(path):
    try:
        return Picture.load(path)
    except Exception:  # not written in full yet
        return None


if __name__ == "__main__":
    main([save_dialog])
