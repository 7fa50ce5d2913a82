"""Printing from the real program: Ctrl+P on the frozen picture opens the print dialog
above it, "Drucken" without a printer is refused with a message, "Einrichten..." chooses a
PDF file and its OK prints nothing, and "Drucken" then prints the frozen screen into it.
The page, rasterised again with pdftoppm at 254 dpi (one pixel per 0.1 mm), shows the
screen at the default margins of 2.5 cm and 1.8 cm, 16 cm wide and, with the aspect option
on, 12 cm high."""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import wait_client_size, Rect, Session, count_differences, fail, main, step, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
DIALOG = "^Bildschirminhalt drucken$"
ERROR = "^Fehler$"
SETUP = "^Drucker einrichten$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
DIALOG_SIZE = (457, 236)
EINRICHTEN = (344 + 97 // 2, 200 + 25 // 2)  # the centre of the button "Einrichten..."
# On the separator below the width buttons: over the palette but over no button.
REST = (13, 76)
# The picture on the paper in 0.1 mm: the default margins, width 16 cm and the height kept
# in the 1024 x 768 screen's ratio.
EXPECTED = Rect(250, 180, 1600, 1200)
TOLERANCE = 5  # 0.5 mm


def client_point(s, wid, x, y):
    client = s.window_geometry(wid).client
    return client.x + x, client.y + y


def expect_on_top(s, wid, what):
    """Most of the window's client area differs from the frozen desktop behind it."""
    client = s.window_geometry(wid).client
    shot = s.screenshot()
    changed = count_differences(s.desktop, shot, rect=client)
    if changed < client.w * client.h // 2:
        fail(f"{what}: only {changed} pixels of its client area {client} differ from the "
             "desktop: it is not above the frozen picture", screen=shot)


def rasterise(pdf, out_base):
    """Page 1 as an 8-bit grey picture at 254 dpi: (width, height, bytes)."""
    subprocess.run(["pdftoppm", "-r", "254", "-gray", "-singlefile", pdf, out_base], check=True,
                   timeout=60)
    with open(out_base + ".pgm", "rb") as f:
        blob = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while blob[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, blob[pos + 1:pos + 1 + width * height]


def printed_box(width, height, grey):
    """The smallest rectangle holding every pixel that is not paper white."""
    rows = [y for y in range(height) if min(grey[y * width:(y + 1) * width]) < 200]
    if not rows:
        fail("the printed page is blank")
    columns = set()
    for y in rows[::8]:
        line = grey[y * width:(y + 1) * width]
        columns.update(x for x in range(width) if line[x] < 200)
    return Rect(min(columns), rows[0], max(columns) + 1 - min(columns), rows[-1] + 1 - rows[0])


def block_greys_agree(desktop, width, grey, box):
    """Mean grey of 32 x 32 blocks of the screen against the same blocks on the page: the
    page shows the frozen screen, upright and unmirrored. Returns the share that agree."""
    agree = total = 0
    for by in range(0, desktop.height, 32):
        for bx in range(0, desktop.width, 32):
            screen = [desktop.get(x, y) for y in range(by + 4, by + 28, 3)
                      for x in range(bx + 4, bx + 28, 3)]
            screen_grey = sum((11 * r + 16 * g + 5 * b) // 32 for r, g, b in screen) / len(screen)
            page = []
            for y in range(by + 4, by + 28, 3):
                py = box.y + (2 * y + 1) * box.h // (2 * desktop.height)
                for x in range(bx + 4, bx + 28, 3):
                    px = box.x + (2 * x + 1) * box.w // (2 * desktop.width)
                    page.append(grey[py * width + px])
            total += 1
            agree += abs(sum(page) / len(page) - screen_grey) <= 24
    return agree / total


def printing():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("Start freezes the desktop"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.move_pointer(*client_point(s, palette, *REST))
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the surface after Start")

        with step("Ctrl+P opens the print dialog, centred and above the frozen picture"):
            s.key("ctrl+p", window=surface)
            dialog = s.wait_window(DIALOG)
            wait_client_size(s, dialog, DIALOG_SIZE)
            frame = s.window_geometry(dialog).frame
            centre = frame.centre
            if abs(centre[0] - s.width // 2) > 2 or abs(centre[1] - s.height // 2) > 16:
                fail(f"the dialog's frame {frame} is not centred on the {s.width} x {s.height} "
                     "screen")
            expect_on_top(s, dialog, "the print dialog")

        with step("Drucken without a printer says so and leaves the dialog open"):
            s.key("Return", window=dialog)
            box = s.wait_window(ERROR)
            expect_on_top(s, box, "the error box")
            s.key("Return", window=box)
            s.wait_window_gone(ERROR)
            if dialog not in s.windows(DIALOG):
                fail("the print dialog closed after the refused print")
            if glob.glob(os.path.join(s.home, "**", "*.pdf"), recursive=True):
                fail("a PDF was written without a printer")

        with step("Einrichten chooses printing into a PDF file"):
            # Its caption has no accelerator letter: a click, as a user would.
            s.click(*client_point(s, dialog, *EINRICHTEN))
            setup = s.wait_window(SETUP)
            expect_on_top(s, setup, "the printer set-up")
            # Without any printer the set-up's only choice is a PDF file; its OK takes it.
            s.key("Return", window=setup)
            s.wait_window_gone(SETUP)
            if dialog not in s.windows(DIALOG):
                fail("the print dialog closed with the printer set-up")
            if glob.glob(os.path.join(s.home, "**", "*.pdf"), recursive=True):
                fail("the printer set-up's OK printed")

        with step("Drucken prints the frozen screen at the margins and size of the fields"):
            s.key("Return", window=dialog)
            s.wait_window_gone(DIALOG)
            pdfs = wait_until(
                lambda: [p for p in glob.glob(os.path.join(s.home, "**", "*.pdf"), recursive=True)
                         if os.path.getsize(p) > 0], 20, "no PDF was written")
            width, height, grey = rasterise(pdfs[0], os.path.join(s.tmp, "page"))
            if abs(width - 2100) > 1 or abs(height - 2970) > 1:
                fail(f"the page is {width} x {height} pixels at 254 dpi, not A4")
            box = printed_box(width, height, grey)
            deviations = [box.x - EXPECTED.x, box.y - EXPECTED.y, box.right - EXPECTED.right,
                          box.bottom - EXPECTED.bottom]
            if max(map(abs, deviations)) > TOLERANCE:
                fail(f"the picture lies at {box} (0.1 mm), expected {EXPECTED} within "
                     f"{TOLERANCE / 10} mm")
            share = block_greys_agree(s.desktop, width, grey, box)
            if share < 0.95:
                fail(f"only {share:.0%} of the page's blocks match the frozen screen")
            print(f"printed at {box} in 0.1 mm; deviations {deviations}; "
                  f"{share:.0%} of the blocks match the screen", flush=True)

        with step("Fertig and closing the palette end the program"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.wait_window_gone(SURFACE)
            s.close_window(palette)
            code = program.wait_exit(10)
            if code != 0:
                fail(f"the program ended with exit code {code}")


if __name__ == "__main__":
    main([printing])
