"""A drawing pass of the real program on a Wayland desktop, under a headless sway with the
screenshot portal: Start freezes the output through the portal, whose file the program
removes, and the surface shows the known picture exactly, also after the desktop behind it
changes; the palette floats above the full-screen surface; a dragged opaque line has its
colour and width; Ctrl+S writes the picture with the line; Ctrl+C offers it as image/png;
Fertig gives the desktop back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Picture, TestFailure, count_differences, fail, main, step, wait_until
from test_drawing import LINE, click_button, client_point, line_problem, rest_on_palette
from test_output_feedback import same_picture
from test_views import pasted
from sway_rig import SwaySession
from wayland_harness import on_rig

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
WIDTH, HEIGHT = 1280, 800


def size_of(s, con_id):
    client = s.window_geometry(con_id).client
    return client.w, client.h


def wait_size(s, window, size):
    """Waits until the window is shown with the size; while it is mapped anew it may be
    missing from the compositor's list for a moment."""
    seen = [None]

    def sized():
        try:
            seen[0] = size_of(s, window)
        except TestFailure as missing:
            seen[0] = str(missing)
        return seen[0] == size

    wait_until(sized, 10, lambda: f"the window /{window.title}/ is {seen[0]}, expected {size}")


def settled_frame(s, window):
    """The window's frame once the compositor has stopped placing it: a window mapped anew is
    placed by the compositor (GNOME may put it elsewhere each time), and a user clicks where
    it stays, not where it was a moment ago."""
    seen = [None]

    def still():
        frame = s.window_geometry(window).frame
        settled = frame == seen[0]
        seen[0] = frame
        return frame if settled else None

    return wait_until(still, 5, lambda: f"the window /{window.title}/ keeps moving, now at "
                                        f"{seen[0]}", interval=0.3)


def surface_problem(s, surface, palette):
    """None when the compositor shows the surface full screen on the whole output and the
    palette floating, both visible; else what the compositor has instead. Whether the palette
    is painted above the surface only the screen tells."""
    below, above = s.state(surface), s.state(palette)
    if not below.fullscreen or below.rect != (0, 0, WIDTH, HEIGHT):
        return f"the surface is not full screen on the output: {below}"
    if not below.visible or not above.visible:
        return f"visible: surface {below.visible}, palette {above.visible}"
    if not above.floating:
        return f"the palette does not float: {above}"
    return None


def start_pass(s, palette, problem=surface_problem):
    """Start on the collapsed palette, then the pointer to rest on the expanded one, until
    `problem(s, surface, palette)` is None; the surface and the palette's client rectangle.
    The click waits until the compositor has stopped placing the palette."""
    settled_frame(s, palette)
    s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
    surface = s.wait_window(SURFACE)
    wait_size(s, palette, EXPANDED)
    rest_on_palette(s, palette)
    wait_until(lambda: problem(s, surface, palette) is None, 5, lambda: problem(s, surface, palette))
    return surface, [s.window_geometry(palette).frame]


def clipboard_png(s):
    wait_until(lambda: "image/png" in s.clipboard_types(), 5,
               lambda: f"the clipboard offers {s.clipboard_types()}, no image/png")
    path = os.path.join(s.tmp, "clipboard.png")
    with open(path, "wb") as f:
        f.write(s.clipboard("image/png"))
    return Picture.load(path)


def drawing_pass(rig):
    with rig(WIDTH, HEIGHT) as s:
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        wait_size(s, palette, COLLAPSED)

        with step("Start freezes the output: the surface shows the desktop picture exactly"):
            surface, frame = start_pass(s, palette)
            frozen = s.wait_desktop_shown(frame, "the surface after Start")
            # The program reads the portal's file and removes it.
            wait_until(lambda: not s.portal_files(), 5,
                       lambda: f"the portal's screenshot {s.portal_files()} is still there")

        with step("the frozen picture stays when the desktop behind it changes"):
            first = s.desktop
            other = os.path.join(s.tmp, "mirrored-desktop.png")
            s.run("convert", s.desktop_path, "-flop", other)
            s.set_background(other)
            for _ in range(5):  # the background is drawn by the time a few screenshots are taken
                s.wait_desktop_shown(frame, "the surface after the background changed",
                                     timeout=1)

        with step("the palette floats visibly above the full-screen surface"):
            problem = surface_problem(s, surface, palette)
            if problem:
                fail(problem)
            shown = s.screenshot()
            client = frame[0]
            differing = count_differences(first, shown, rect=client)
            if differing < client.w * client.h // 2:
                fail(f"only {differing} pixels of the palette at {client} differ from the "
                     "picture: it is not shown above the surface", screen=shown)

        with step("a dragged opaque black line of width 3 runs between its end points"):
            click_button(s, palette, "Dicke1Btn")
            s.key("shift+alt+6", window=surface)
            s.key("alt+l", window=surface)
            before = s.wait_screen_equal(frozen, frame, "before the line")
            s.drag(LINE)
            rest_on_palette(s, palette)
            lined = s.wait_screen(
                lambda shot: line_problem(before, shot, LINE[0], LINE[-1], frame),
                "after the line", expected=before)
            # Under the palette the picture is the desktop: nothing was drawn there.
            picture = pasted(lined, first.cropped(frame[0]), frame[0][:2])

        with step("Ctrl+S writes a PNG of the picture with the line"):
            path = os.path.join(s.home, "line.png")
            same_picture(s.save_picture(surface, path), picture, "the saved file")

        with step("Ctrl+C offers the picture with the line as image/png"):
            s.clear_clipboard()
            wait_until(lambda: "image/png" not in s.clipboard_types(), 5,
                       "the clipboard still offers a picture")
            s.key("ctrl+c", window=surface)
            same_picture(clipboard_png(s), picture, "the copied picture")

        with step("Fertig closes the surface and the desktop shows again"):
            s.click(*client_point(s, palette, COLLAPSED[0] // 2, COLLAPSED[1] // 2))
            s.wait_window_gone(SURFACE)
            wait_until(lambda: s.windows(PALETTE) or not program.running(), 10,
                       "the palette did not show again")
            if not program.running():
                fail(f"the program ended at Fertig (exit code {program.wait_exit()})")
            wait_size(s, palette, COLLAPSED)
            s.desktop = Picture.load(other)
            s.wait_desktop_shown([s.window_geometry(palette).frame],
                                 "the mirrored background after Fertig")


if __name__ == "__main__":
    main([on_rig(drawing_pass, SwaySession)])
