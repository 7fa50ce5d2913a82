"""Printing from the real program to a printer queue: a cupsd of the test's own has a PDF
printer as its default, on A4 with a printable area from 4 mm. Ctrl+P and "Drucken" send one
job through the scheduler and its filter; the PDF the printer receives carries the frozen
screen pixel for pixel (the picture drawn losslessly, not as a JPEG with halos at its sharp
edges), and the page, rasterised at 254 dpi, shows it at the default margins of 2.5 cm and
1.8 cm from the paper's edges, 16 cm wide and, with the aspect option on, 12 cm high."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Picture, Session, difference_mask, fail, main, step, wait_client_size
from private_cups import PdfPrinter
from test_print import (COLLAPSED, DIALOG, DIALOG_SIZE, EXPANDED, EXPECTED, PALETTE, REST,
                        SURFACE, TOLERANCE, client_point, printed_box, rasterise)


def images_in(pdf, out_base):
    """The images of the PDF as pdfimages lists them (width, height, encoding) and as the
    PNG files it decodes them into."""
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                             check=True, timeout=60).stdout.splitlines()[2:]
    subprocess.run(["pdfimages", "-png", pdf, out_base], check=True, timeout=60)
    folder, base = os.path.split(out_base)
    files = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                   if name.startswith(base + "-") and name.endswith(".png"))
    return [(int(f[3]), int(f[4]), f[8]) for f in map(str.split, listing)], files


def largest_deviation(a, b):
    """The largest difference of one colour channel between two pictures of a size."""
    return max((abs(x - y) for x, y in zip(a.data, b.data)), default=0)


def printing_to_a_queue():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        printer = PdfPrinter(s)
        program = s.start_program(printer.env)
        palette = s.wait_window(PALETTE, timeout=20)
        wait_client_size(s, palette, COLLAPSED)

        with step("Start freezes the desktop"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.move_pointer(*client_point(s, palette, *REST))
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            s.wait_desktop_shown([s.window_geometry(palette).frame], "the surface after Start")

        with step("Ctrl+P and Drucken send one job to the default queue"):
            s.key("ctrl+p", window=surface)
            dialog = s.wait_window(DIALOG)
            wait_client_size(s, dialog, DIALOG_SIZE)
            s.key("Return", window=dialog)
            s.wait_window_gone(DIALOG)
            pdf = printer.wait_job()

        with step("The printer's PDF holds the frozen screen pixel for pixel"):
            listed, files = images_in(pdf, os.path.join(s.tmp, "image"))
            if len(listed) != 1 or listed[0][:2] != (s.width, s.height):
                fail(f"the PDF holds the images {listed}, expected one of {s.width} x "
                     f"{s.height}")
            image = Picture.load(files[0])
            differing = sum(1 for i in range(0, len(image.data), 3)
                            if image.data[i:i + 3] != s.desktop.data[i:i + 3])
            if differing:
                fail(f"the printed image ({listed[0][2]}) differs from the frozen screen in "
                     f"{differing} of {s.width * s.height} pixels, by up to "
                     f"{largest_deviation(image, s.desktop)} levels", printed=image,
                     expected=s.desktop, differences=difference_mask(s.desktop, image))
            print(f"the printed image ({listed[0][2]}) equals the frozen screen", flush=True)

        with step("The page shows it at the margins and size of the fields"):
            width, height, grey = rasterise(pdf, os.path.join(s.tmp, "page"))
            if abs(width - 2100) > 1 or abs(height - 2970) > 1:
                fail(f"the page is {width} x {height} pixels at 254 dpi, not A4")
            box = printed_box(width, height, grey)
            deviations = [box.x - EXPECTED.x, box.y - EXPECTED.y, box.right - EXPECTED.right,
                          box.bottom - EXPECTED.bottom]
            if max(map(abs, deviations)) > TOLERANCE:
                fail(f"the picture lies at {box} (0.1 mm) on paper whose printable area starts "
                     f"{PdfPrinter.BORDER_MM} mm from its edges, expected {EXPECTED} within "
                     f"{TOLERANCE / 10} mm")
            print(f"printed at {box} in 0.1 mm; deviations {deviations}", flush=True)

        with step("Fertig and closing the palette end the program"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.wait_window_gone(SURFACE)
            s.close_window(palette)
            code = program.wait_exit(10)
            if code != 0:
                fail(f"the program ended with exit code {code}")


if __name__ == "__main__":
    main([printing_to_a_queue])
