"""Takes the README's pictures and the AppStream file's screenshots with the real program
under Xvfb: a document window on the desktop, marked up in a drawing pass with a yellow
highlighter stroke, a red arrow and a check mark, then the expanded palette over it
(docs/palette-expanded.png, the whole screen in docs/screenshots/drawing-pass.png) and the
context menu with its colour submenu open (docs/context-menu.png, the whole screen in
docs/screenshots/context-menu.png). Run by scripts/readme_pictures.sh.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Rect, Session, differing_pixels, fail, main, step, wait_until
from test_palette import (EXPANDED, MAIN_MENU, PALETTE, SURFACE, menu_items, open_menu,
                          rest_on_palette, wait_client_size)

DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")
FONTS = "/usr/share/fonts/truetype/dejavu"
SANS, BOLD = f"{FONTS}/DejaVuSans.ttf", f"{FONTS}/DejaVuSans-Bold.ttf"
COLOUR_MENU = (
    ("Transparentes rot", "Transparentes gelb", "Transparentes grün", "Transparentes blau"),
    ("Deckendes rot", "Deckendes gelb", "Deckendes grün", "Deckendes blau", "Deckendes weiß",
     "Deckendes schwarz"),
)

WINDOW = Rect(40, 40, 900, 668)
CHECKLIST = ("Build on Debian 12", "Unit tests", "Form tests", "End-to-end tests",
             "Screenshots", "Release notes")
CHECKLIST_TOP, CHECKLIST_STEP = 252, 40  # the first row's box and the distance of rows


def checklist_row(index):
    """The top left corner of a checklist row's box."""
    return 624, CHECKLIST_TOP + index * CHECKLIST_STEP


# --- the desktop

def text(x, y, words, size=15, font=SANS, colour="#1f2933"):
    return ["-font", font, "-pointsize", str(size), "-fill", colour,
            "-draw", f"text {x},{y} '{words}'"]


def box(x0, y0, x1, y1, fill, stroke="none", radius=0):
    shape = f"roundrectangle {x0},{y0} {x1},{y1} {radius},{radius}" if radius else \
        f"rectangle {x0},{y0} {x1},{y1}"
    return ["-fill", fill, "-stroke", stroke, "-draw", shape, "-stroke", "none"]


def make_desktop(path, width, height):
    """A wallpaper with a document window: release notes on the left, a checklist on the
    right, where the pictures put their marks."""
    w = WINDOW
    args = ["convert", "-size", f"{width}x{height}", "gradient:#3a6073-#16222a"]
    args += box(w.x + 6, w.y + 8, w.right + 6, w.bottom + 8, "#0b1218")  # shadow
    args += box(w.x, w.y, w.right, w.bottom, "white", "#9aa5b1")
    args += box(w.x, w.y, w.right, w.y + 32, "#3e4c59")
    args += text(w.x + 14, w.y + 22, "release-notes.md - Editor", 14, BOLD, "white")
    for i, colour in enumerate(("#f0b429", "#8bc34a", "#ef4e4e")):
        x = w.right - 58 + i * 20
        args += ["-fill", colour, "-draw", f"circle {x},{w.y + 16} {x + 6},{w.y + 16}"]
    args += box(w.x + 1, w.y + 32, w.right - 1, w.y + 58, "#e4e7eb")
    for i, item in enumerate(("File", "Edit", "View", "Insert", "Help")):
        args += text(w.x + 16 + i * 62, w.y + 50, item, 13)

    args += text(70, 150, "Release 2.4", 30, BOLD)
    paragraph = ("This release brings a faster start, a clearer", "tool palette and sharp "
                 "pictures on scaled", "screens. Everything below was checked on a", "fresh "
                 "Debian 12 machine.")
    for i, line in enumerate(paragraph):
        args += text(70, 190 + i * 24, line)
    args += text(70, 310, "What changed", 19, BOLD)
    changes = ("Start freezes the screen at once", "Highlighter colours keep the writing",
               "Arrows keep their heads at every width", "Stamps for check marks and crosses",
               "Save as PNG, JPEG or BMP, or copy")
    for i, line in enumerate(changes):
        args += ["-fill", "#52606d", "-draw", f"circle 78,{339 + i * 26} 81,{339 + i * 26}"]
        args += text(92, 345 + i * 26, line)
    args += text(70, 498, "Start-up time (ms)", 19, BOLD)
    for i, (label, value) in enumerate((("2.1", 190), ("2.2", 150), ("2.3", 95), ("2.4", 40))):
        y = 520 + i * 38
        args += text(70, y + 20, label, 14, colour="#52606d")
        args += box(110, y + 4, 110 + value * 2, y + 26, "#4098d7" if i < 3 else "#27ab83")
        args += text(118 + value * 2, y + 21, str(value), 13, colour="#52606d")

    args += box(600, 120, 916, 520, "#f5f7fa", "#cbd2d9", radius=8)
    args += text(624, 160, "Checklist", 21, BOLD)
    args += text(624, 192, "Before the release is tagged:", 13, colour="#52606d")
    args += ["-fill", "#cbd2d9", "-draw", "line 624,212 892,212"]
    for i, item in enumerate(CHECKLIST):
        x, y = checklist_row(i)
        args += box(x, y, x + 18, y + 18, "white", "#7b8794", radius=3)
        args += text(x + 32, y + 15, item, 16)
    args += box(600, 548, 916, 676, "#fffbea", "#f0b429", radius=8)
    args += text(624, 584, "Sign-off", 17, BOLD)
    args += text(624, 616, "Reviewer:  ______________", 14, colour="#52606d")
    args += text(624, 646, "Date:  ______________", 14, colour="#52606d")
    subprocess.run(args + ["-depth", "8", path], check=True)


# --- drawing

def wait_drawn(s, before, where, what):
    """Waits until the picture inside `where` has changed from `before` and the screen
    holds still; returns the screenshot. Without `where`, only waits for it to hold still."""
    last = None

    def settled():
        nonlocal last
        shot = s.screenshot()
        done = last is not None and shot.data == last.data and \
            (where is None or next(differing_pixels(before, shot, where), None) is not None)
        last = shot
        return done

    wait_until(settled, 5, f"{what}: the screen did not settle with a change within {where}")
    return last


def choose(s, *keys):
    for key in keys:
        s.key(key)


def between(a, b, steps):
    return [(a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps)
            for i in range(steps + 1)]


def save(picture, name):
    path = os.path.normpath(os.path.join(DOCS, name))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Without metadata and time stamps, so that a picture that did not change is the same file.
    subprocess.run(["convert", "ppm:-", "-strip", "-define", "png:exclude-chunks=date,time",
                    path], input=picture.to_ppm(), check=True)
    print(f"wrote {path}", flush=True)


# --- the pictures

def pictures():
    with Session(1024, 768) as s:
        desktop = os.path.join(s.tmp, "desktop.ppm")
        make_desktop(desktop, s.width, s.height)
        s.set_desktop(desktop)

        with step("start a drawing pass"):
            s.start_program()
            palette = s.wait_window(PALETTE, timeout=20)
            s.key("F9", window=palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            frame = s.window_geometry(palette).frame
            rest_on_palette(s, palette)
            shot = s.wait_desktop_shown(frame, "the surface after Start")
            s.activate(surface)

        with step("mark the checklist"):
            x, y = checklist_row(CHECKLIST.index("End-to-end tests"))
            stroke = (x + 34, y + 9), (x + 190, y + 9)
            choose(s, "alt+2", "ctrl+4", "alt+s")  # transparent yellow, widest, pen
            s.drag(between(*stroke, 12))
            shot = wait_drawn(s, shot, Rect(x + 20, y, 180, 18), "the highlighter stroke")

            x, y = checklist_row(CHECKLIST.index("Screenshots"))
            tip = (x + 150, y + 22)
            choose(s, "shift+alt+1", "ctrl+2", "alt+p")  # opaque red, width 7, arrow
            s.drag(between((tip[0] + 80, tip[1] + 64), tip, 8))
            shot = wait_drawn(s, shot, Rect(tip[0], tip[1], 80, 64), "the arrow")

            x, y = checklist_row(CHECKLIST.index("Unit tests"))
            choose(s, "alt+h")  # check mark, with width 7 a 39-point glyph
            s.move_pointer(x + 11, y + 6)
            s.x("xdotool", "click", "1")
            shot = wait_drawn(s, shot, Rect(x - 10, y - 20, 40, 40), "the check mark")

        with step("docs/palette-expanded.png: the expanded palette over the marks"):
            rest_on_palette(s, palette)
            shot = wait_drawn(s, shot, None, "the pointer moved onto the palette")
            save(shot.cropped(Rect(frame.x - 440, 0, frame.w + 440, frame.bottom + 56)),
                 "palette-expanded.png")
            save(shot, "screenshots/drawing-pass.png")

        with step("docs/context-menu.png: the context menu with Farbe open"):
            s.move_pointer(110, 80)
            windows, menu, popup = open_menu(s)
            items = menu_items(s, popup, MAIN_MENU, "the context menu's items")
            s.move_pointer(*items["Farbe"])
            s.x("xdotool", "click", "1")
            new = s.wait_new_windows(windows | {menu})
            if len(new) != 1:
                fail(f"{len(new)} windows appeared for the submenu Farbe, expected one")
            sub = s.window_geometry(new.pop()).client
            menu_items(s, sub, COLOUR_MENU, "the submenu Farbe")
            shot = s.screenshot()
            margin = 16
            left, top = min(popup.x, sub.x) - margin, min(popup.y, sub.y) - margin
            right = max(popup.right, sub.right) + margin
            bottom = max(popup.bottom, sub.bottom) + margin
            save(shot.cropped(Rect(left, top, right - left, bottom - top)), "context-menu.png")
            save(shot, "screenshots/context-menu.png")


if __name__ == "__main__":
    main([pictures])
