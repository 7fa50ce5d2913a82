"""The tool palette on a real X server: its collapsed and expanded sizes with every toolbar
image in its place, F9 and Esc as Start and Fertig, the context menu on the surface choosing
a tool with the mouse and a width with the keyboard, which the toolbar then shows as down,
and the pen's pointer circle, which leaves the picture when the pointer moves onto the
palette."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import wait_client_size, Picture, Rect, Session, differing_pixels, fail, main, step, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)

# The toolbar lies at (1, 24) of the palette's client area, two buttons of 25 x 24 pixels to
# a row; the rows start at these heights within it, separators between the groups.
TOOLBAR = (1, 24)
BUTTON = (25, 24)
ROW_TOPS = (0, 24, 57, 81, 105, 129, 153, 185, 209, 233, 257, 281, 305, 329, 361, 393, 417, 441)
ROWS = (  # (left button, its image), (right button, its image)
    (("Dicke1Btn", 10), ("Dicke2Btn", 11)),
    (("Dicke3Btn", 12), ("Dicke4Btn", 13)),
    (("MarkCol1Btn", 4), ("DeckCol1Btn", 0)),
    (("MarkCol2Btn", 5), ("DeckCol2Btn", 1)),
    (("MarkCol3Btn", 6), ("DeckCol3Btn", 2)),
    (("MarkCol4Btn", 7), ("DeckCol4Btn", 3)),
    (("DeckCol5Btn", 8), ("DeckCol6Btn", 9)),
    (("StiftBtn", 14), ("SchwammBtn", 15)),
    (("LinieBtn", 16), ("PfeilBtn", 17)),
    (("RechteckBtn", 18), ("RechteckGefuelltBtn", 19)),
    (("EllipseBtn", 20), ("EllipseGefuelltBtn", 21)),
    (("DoppelpfeilBtn", 22), ("TextBtn", 23)),
    (("HaekchenBtn", 24), ("KreuzBtn", 25)),
    (("BereichBtn", 26), ("LupeBtn", 35)),
    (("ZoomInBtn", 27), ("ZoomOutBtn", 28)),
    (("RueckgaengigBtn", 29), ("ClearBtn", 30)),
    (("DruckBtn", 31), ("SaveBtn", 32)),
    (("ClipBtn", 33), ("InfoBtn", 34)),
)
BUTTONS = {name: (column, row, image) for row, pair in enumerate(ROWS)
           for column, (name, image) in enumerate(pair)}
# On the separator below the width buttons: over the palette but over no button, so that no
# hint opens over the picture while the pointer rests there.
REST = (TOOLBAR[0] + 12, TOOLBAR[1] + 52)
IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                      "toolbar")

# The context menu's items between its separators, by caption.
MAIN_MENU = (
    ("Fertig",),
    ("Strichdicke", "Farbe"),
    ("Stift", "Radiergummi", "Linie", "Pfeil", "Rechteck", "Gefülltes Rechteck", "Ellipse",
     "Gefüllte Ellipse", "Doppelpfeil", "Text", "Häkchen", "Kreuz", "Bereich auswählen", "Lupe",
     "Zoomansicht"),
    ("Hineinzoomen", "Herauszoomen"),
    ("Rückgängig", "Alles löschen", "Drucken...", "Speichern...", "In die Zwischenablage"),
    ("Info / Einstellungen / Hilfe",),
)
PEN_CIRCLE = {1: 3, 2: 7, 3: 13, 4: 21}  # width code: diameter of the pen and its circle


# --- the palette

def button_rect(client, name):
    column, row, _ = BUTTONS[name]
    return Rect(client.x + TOOLBAR[0] + column * BUTTON[0], client.y + TOOLBAR[1] + ROW_TOPS[row],
                *BUTTON)


def start_frozen(s):
    """Starts the program on the session's test desktop and F9 freezes it: the palette's
    and the surface's ids once the palette is expanded."""
    s.set_test_desktop()
    s.start_program()
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    s.key("F9", window=palette)
    surface = s.wait_window(SURFACE)
    wait_client_size(s, palette, EXPANDED)
    return palette, surface


def rest_on_palette(s, palette):
    client = s.window_geometry(palette).client
    s.move_pointer(client.x + REST[0], client.y + REST[1])


def load_image(index):
    """A toolbar image as its colours and the points where it is fully opaque."""
    path = os.path.join(IMAGES, f"{index:02}.png")
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    size = int((len(rgba) // 4) ** 0.5)
    opaque = [(i % size, i // size) for i in range(size * size) if rgba[4 * i + 3] == 255]
    rgb = b"".join(rgba[4 * i:4 * i + 3] for i in range(size * size))
    return Picture(size, size, rgb), opaque


def shows_image(shot, rect, image):
    """Whether the image's opaque pixels appear exactly somewhere inside the rectangle."""
    picture, opaque = image
    for dy in range(rect.h - picture.height + 1):
        for dx in range(rect.w - picture.width + 1):
            if all(shot.get(rect.x + dx + x, rect.y + dy + y) == picture.get(x, y)
                   for x, y in opaque):
                return True
    return False


def buttons_without_their_image(shot, client, images):
    missing = [name for name, (_, _, index) in BUTTONS.items()
               if not shows_image(shot, button_rect(client, name), images[index])]
    return f"buttons without their image: {missing}" if missing else None


def look(shot, rect, edge=3):
    """The pixels of a button's edge, outside its image: they show whether it is down."""
    inner = Rect(rect.x + edge, rect.y + edge, rect.w - 2 * edge, rect.h - 2 * edge)
    return [shot.get(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
            if not (inner.x <= x < inner.right and inner.y <= y < inner.bottom)]


def button_moved(before, shot, client, old, new):
    """Checks that `new` shows the down look `old` had and `old` the up look `new` had,
    while every other button stays exactly as it was."""
    old_rect, new_rect = button_rect(client, old), button_rect(client, new)
    if look(before, old_rect) == look(before, new_rect):
        return f"before the choice {old} and {new} look alike: {old} is not down"
    if look(shot, new_rect) != look(before, old_rect):
        return f"{new} does not look down as {old} did"
    if look(shot, old_rect) != look(before, new_rect):
        return f"{old} does not look up as {new} did"
    changed = [name for name in BUTTONS if name not in (old, new)
               and next(differing_pixels(before, shot, button_rect(client, name)), None)]
    return f"other buttons changed too: {changed}" if changed else None


def wait_button_moved(s, palette, before, old, new, what):
    """Waits until `new` is the down button instead of `old`; returns the screenshot."""
    client = s.window_geometry(palette).client
    return s.wait_screen(lambda shot: button_moved(before, shot, client, old, new), what)


# --- the pointer circle

def inverse(colour):
    return tuple(255 - c for c in colour)


def circle_problem(desktop, shot, centre, diameter, exclude):
    """What keeps the screen from showing the desktop with only the pen's circle inverted
    around `centre`, or None."""
    changed = list(differing_pixels(desktop, shot, exclude=exclude))
    if not changed:
        return "no pixel differs from the desktop"
    xs, ys = [x for x, _ in changed], [y for _, y in changed]
    box = Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    r = diameter // 2
    expected = Rect(centre[0] - r, centre[1] - r, diameter, diameter)
    if box != expected:
        return f"{len(changed)} changed pixels within {box}, expected the circle in {expected}"
    wrong = [p for p in changed if shot.get(*p) != inverse(desktop.get(*p))]
    if wrong:
        return f"{len(wrong)} changed pixels are not inverted, first at {wrong[0]}"
    # A circle of 3 pixels has no inside to leave out.
    if diameter > 3 and centre in changed:
        return "the circle is filled: its centre is inverted"
    return None


def wait_circle(s, centre, diameter, exclude, what):
    s.move_pointer(*centre)
    s.wait_screen(lambda shot: circle_problem(s.desktop, shot, centre, diameter, exclude), what,
                  expected=s.desktop)


# --- the context menu

def separator_rows(shot, popup):
    """Heights of the menu's separator lines: single rows of one colour across the menu's
    inside, unlike its background. The menu must have no highlighted item."""
    inside = Rect(popup.x + 8, popup.y + 2, popup.w - 16, popup.h - 4)
    background = shot.get(inside.x, inside.y)
    rows = []
    for y in range(inside.y, inside.bottom):
        first = shot.get(inside.x, y)
        if first != background and all(shot.get(x, y) == first
                                        for x in range(inside.x, inside.right)):
            rows.append(y)
    return rows


def menu_items(s, popup, groups, what):
    """The centres of the items of a painted menu (a window's rectangle), found between its
    separator lines in the screenshot, by caption."""
    found = {}

    def problem(shot):
        lines = separator_rows(shot, popup)
        if len(lines) != len(groups) - 1:
            return f"{len(lines)} separator lines at {lines}, expected {len(groups) - 1}"
        bounds = [popup.y] + lines + [popup.bottom]
        for group, top, bottom in zip(groups, bounds, bounds[1:]):
            height = (bottom - top) / len(group)
            for i, caption in enumerate(group):
                found[caption] = (popup.x + popup.w // 3, round(top + (i + 0.5) * height))
        return None

    s.wait_screen(problem, what)
    return found


def open_menu(s):
    """Right-clicks where the pointer rests. Returns the top-level windows from before and
    the id and rectangle of the menu that appeared."""
    before = s.top_windows()
    s.x("xdotool", "click", "3")
    new = s.wait_new_windows(before)
    if len(new) != 1:
        fail(f"{len(new)} windows appeared at the right click, expected the menu alone")
    menu = new.pop()
    return before, menu, s.window_geometry(menu).client


def menu_shown(desktop, shot, popup, exclude):
    drawn = sum(1 for _ in differing_pixels(desktop, shot, popup))
    if drawn < popup.w * popup.h // 2:
        return f"only {drawn} pixels of the menu's rectangle {popup} differ from the desktop"
    rest = next(differing_pixels(desktop, shot, exclude=exclude + [popup]), None)
    if rest:
        return f"the picture outside the menu and the palette differs from the desktop at {rest}"
    return None


def wait_windows_back(s, windows, what):
    wait_until(lambda: s.top_windows() == windows, 5,
               lambda: f"{what}: top-level windows {sorted(s.top_windows())}, "
                       f"expected {sorted(windows)}")


# --- the scenario

def palette():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        images = {index: load_image(index) for _, _, index in BUTTONS.values()}

        with step("the palette starts collapsed to its 52 x 23 Start button"):
            s.start_program()
            palette = s.wait_window(PALETTE, timeout=20)
            wait_client_size(s, palette, COLLAPSED)

        with step("F9 on the palette starts a drawing pass: 52 x 490 with every toolbar image"):
            s.key("F9", window=palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            client = s.window_geometry(palette).client
            s.wait_screen(lambda shot: buttons_without_their_image(shot, client, images),
                          "the expanded toolbar")

        with step("F9 on the surface ends the drawing pass"):
            s.key("F9", window=surface)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)

        with step("Esc on the active palette starts a drawing pass and ends it again"):
            s.key("Escape", window=palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            s.key("Escape", window=palette)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)

        with step("Esc on the active surface leaves the drawing pass running"):
            s.key("Escape", window=palette)
            surface = s.wait_window(SURFACE)
            wait_client_size(s, palette, EXPANDED)
            frame = [s.window_geometry(palette).frame]
            rest_on_palette(s, palette)
            started = s.wait_desktop_shown(frame, "after Start")
            s.key("Escape", window=surface)
            # Keys arrive in order: once the effect of Ctrl+4 shows, Esc has been handled.
            s.key("ctrl+4")
            client = s.window_geometry(palette).client
            wider = s.wait_screen(
                lambda shot: button_moved(started, shot, client, "Dicke3Btn", "Dicke4Btn")
                if s.windows(SURFACE) else None,
                "after Esc and Ctrl+4 on the surface")
            if not s.windows(SURFACE):
                fail("Esc on the surface ended the drawing pass", screen=wider)
            s.key("ctrl+3")
            wait_button_moved(s, palette, wider, "Dicke4Btn", "Dicke3Btn", "after Ctrl+3")

        with step("the pen's inverted circle of 13 pixels follows the pointer on the surface"):
            wait_circle(s, (300, 420), PEN_CIRCLE[3], frame, "the pointer at (300, 420)")
            wait_circle(s, (310, 433), PEN_CIRCLE[3], frame, "the pointer moved to (310, 433)")

        with step("the pointer on the palette leaves no pixel of the circle in the picture"):
            rest_on_palette(s, palette)
            s.wait_desktop_shown(frame, "the pointer over the palette")

        with step("a right click on the surface opens the context menu and takes the circle off"):
            wait_circle(s, (120, 60), PEN_CIRCLE[3], frame, "the pointer at (120, 60)")
            windows, _, popup = open_menu(s)
            opened = s.wait_screen(lambda shot: menu_shown(s.desktop, shot, popup, frame),
                                   "the open context menu", expected=s.desktop)

        with step("Linie clicked in the menu becomes the toolbar's down button instead of Stift"):
            items = menu_items(s, popup, MAIN_MENU, "the context menu's items")
            s.click(*items["Linie"])
            wait_windows_back(s, windows, "after the click on Linie")
            rest_on_palette(s, palette)
            wait_button_moved(s, palette, opened, "StiftBtn", "LinieBtn", "after Linie")

        with step("Strichdicke > &1 by keyboard moves the down button from width 3 to 1 and "
                  "shrinks the circle to 3 pixels"):
            s.move_pointer(200, 100)
            windows, menu, popup = open_menu(s)
            opened = s.wait_screen(lambda shot: menu_shown(s.desktop, shot, popup, frame),
                                   "the context menu opened again", expected=s.desktop)
            for key in ("Down", "Down", "Right"):  # Fertig, Strichdicke, into its submenu
                s.key(key)
            s.wait_new_windows(windows | {menu})
            s.key("1")
            wait_windows_back(s, windows, "after &1")
            rest_on_palette(s, palette)
            wait_button_moved(s, palette, opened, "Dicke3Btn", "Dicke1Btn", "after &1")
            wait_circle(s, (500, 300), PEN_CIRCLE[1], frame, "the pointer at (500, 300)")


if __name__ == "__main__":
    main([palette])
