"""The command line: --help and --version answer without a display, a mistake is named in
German and ends with 2; `scrawlpad --start` freezes the screen in the copy that runs and
idles, does nothing to a pass that is on, and starts the program frozen when none runs; a
second plain start shows "Die Anwendung läuft bereits." and then brings the palette, or
the info box open above it, in front of a window that covered it and activates it; and
two displays of one user each get a copy of their own."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import Session, fail, main, step, wait_client_size, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
INFORMATION = "^Information$"
INFO = "^Info$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
VERSION = "Scrawlpad 1.5.2009.03.12\n"
MORE = "\nWeitere Informationen: scrawlpad --help\n"


# --- without a display

def without_display():
    with tempfile.TemporaryDirectory(prefix="scrawlpad-command-line-") as home:
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "LANG": "C.UTF-8"}
        env.update((k, v) for k, v in os.environ.items() if k.startswith(("ASAN_", "UBSAN_", "LSAN_")))

        def run(*args):
            result = subprocess.run([harness.PROGRAM, *args], env=env, timeout=20,
                                    stdin=subprocess.DEVNULL, capture_output=True)
            return (result.returncode, result.stdout.decode(errors="replace"),
                    result.stderr.decode(errors="replace"))

        answers = (
            (("--help",), lambda out: out.startswith("Aufruf: scrawlpad [Optionen]\n")
             and all(option in out for option in ("--start", "-h, --help", "-v, --version"))),
            (("-h",), lambda out: out.startswith("Aufruf: scrawlpad")),
            (("--version",), lambda out: out == VERSION),
            (("-v",), lambda out: out == VERSION),
        )
        for args, expected in answers:
            with step(f"{' '.join(args)} without a display: the answer on stdout, exit code 0"):
                code, out, err = run(*args)
                if code != 0 or not expected(out) or err:
                    fail(f"exit code {code}, stdout {out!r}, stderr {err!r}")

        mistakes = (
            (("--bogus",), "Unbekannte Option „--bogus“."),
            (("--start", "-x"), "Unbekannte Option „-x“."),
            (("-session",), "Nach „-session“ fehlt ein Wert."),
            (("--start=now",), "Die Option „--start“ erwartet keinen Wert."),
            (("picture.png",), "Unerwartetes Argument „picture.png“."),
        )
        for args, mistake in mistakes:
            with step(f"{' '.join(args)}: the mistake in German and where help is, exit code 2"):
                code, out, err = run(*args)
                if code != 2 or err != "scrawlpad: " + mistake + MORE or out:
                    fail(f"exit code {code}, stdout {out!r}, stderr {err!r}")


# --- with a display

def start_palette(s, **kwargs):
    program = s.start_program(**kwargs)
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    return program, palette


def expect_exit(program, code, what):
    ended = program.wait_exit(20)
    if ended != code:
        fail(f"{what}: ended with {ended}, expected {code}\n{program.output()}")


def expect_frozen(s, palette, what):
    """The surface covers the screen with the frozen desktop and the palette is expanded."""
    surface = s.wait_window(SURFACE, timeout=10)
    wait_until(lambda: s.window_geometry(surface).client == s.screen, 5,
               lambda: f"{what}: the surface covers {s.window_geometry(surface).client}")
    wait_client_size(s, palette, EXPANDED)
    s.wait_desktop_shown(s.window_geometry(palette).frame, what)


def active_window(s):
    return int(s.x("xdotool", "getactivewindow").strip())


def stacking(s):
    """The managed windows from the bottom to the top, as the window manager keeps them."""
    out = s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(word.rstrip(","), 16) for word in out.partition("#")[2].split()]


def in_front(s, window, other):
    """The window is the active one and stacked above the other."""
    order = stacking(s)
    return active_window(s) == window and order.index(window) > order.index(other)


def cover(s, window):
    """Another window that stays on top as the palette does, put over the window and
    clicked, so that it covers it and is the active window: its id and its process."""
    frame = s.window_geometry(window).frame
    width, height = 240, 120
    x, y = min(frame.x, s.width - width), frame.y
    process = s._spawn(["xmessage", "-geometry", f"{width}x{height}+{x}+{y}",
                        "Ein anderes Fenster"], s.xenv, "xmessage")
    other = s.wait_window("^xmessage$")
    s.x("wmctrl", "-i", "-r", str(other), "-b", "add,above")
    client = s.window_geometry(other).client
    s.click(client.x + 10, client.y + 10)
    wait_until(lambda: in_front(s, other, window), 5,
               lambda: f"the window {other} does not cover {window}'s frame {frame}: active "
                       f"{active_window(s)}, stacking {stacking(s)}")
    return other, process


def second_start(s, **kwargs):
    """A second plain start: its own information box, closed with Return, and its end with
    exit code 0."""
    second = s.start_program(**kwargs)
    box = s.wait_window(INFORMATION, timeout=20)
    owner = s.x("xdotool", "search", "--onlyvisible", "--pid", str(second.pid),
                "--name", INFORMATION, check=False).split()
    if str(box) not in owner:
        fail(f"the information box {box} is not the second copy's ({owner})")
    s.key("Return", window=box)
    expect_exit(second, 0, "the second copy")
    s.wait_window_gone(INFORMATION)


def second_start_brings_to_front(s, window, what):
    """A second plain start with the window covered: then the window is active in front of
    the one that covered it."""
    other, process = cover(s, window)
    second_start(s)
    wait_until(lambda: in_front(s, window, other), 5,
               lambda: f"{what} {window} is not active above {other}: active "
                       f"{active_window(s)}, stacking {stacking(s)}")
    process.stop()
    s.wait_window_gone("^xmessage$")


def send_start(s, **kwargs):
    """`scrawlpad --start` to a running copy: it ends at once with 0 and shows nothing."""
    client = s.start_program(args=["--start"], **kwargs)
    expect_exit(client, 0, "scrawlpad --start")
    if s.windows(INFORMATION):
        fail("scrawlpad --start showed an information box")


def running_copy():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program, palette = start_palette(s)

        with step("a second plain start shows the message, then brings the palette to the front"):
            second_start_brings_to_front(s, palette, "the palette")
            if not program.running() or s.windows(SURFACE):
                fail("the second start changed the running copy")

        with step("with the info box open a second start brings the box to the front"):
            s.key("F1", window=palette)
            info = s.wait_window(INFO)
            second_start_brings_to_front(s, info, "the info box")
            s.key("Escape", window=info)
            s.wait_window_gone(INFO)

        with step("--start freezes the screen in the copy that runs idle"):
            send_start(s)
            expect_frozen(s, palette, "the surface after --start")

        with step("--start during a pass leaves the pass on"):
            send_start(s)
            # Nothing is to happen; a wrong Fertig would come within milliseconds.
            time.sleep(1)
            if not s.windows(SURFACE):
                fail("the surface went away")
            wait_client_size(s, palette, EXPANDED)

        with step("after Fertig --start starts again"):
            s.key("F9", window=palette)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)
            send_start(s)
            expect_frozen(s, palette, "the surface after the second --start")

        s.close_window(palette)
        expect_exit(program, 0, "the copy")


def none_running():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        with step("--start with no copy running starts the program frozen"):
            program = s.start_program(args=["--start"])
            palette = s.wait_window(PALETTE, timeout=20)
            expect_frozen(s, palette, "the surface of the program started with --start")
            if not program.running():
                fail("the program started with --start ended")
        with step("the program started so is the running copy: --start reaches it"):
            s.key("F9", window=palette)
            s.wait_window_gone(SURFACE)
            wait_client_size(s, palette, COLLAPSED)
            send_start(s)
            expect_frozen(s, palette, "the surface after --start")
        s.close_window(palette)
        expect_exit(program, 0, "the program")


def two_displays():
    with Session(800, 600) as a, Session(640, 480) as b:
        a.set_test_desktop()
        b.set_test_desktop()
        # One user: the second display's copy shares the first one's runtime and config folders.
        same_user = {"HOME": a.home, "XDG_RUNTIME_DIR": a.runtime_dir,
                     "XDG_CONFIG_HOME": a.config_dir}

        with step("each of two displays of one user gets a copy"):
            program_a, palette_a = start_palette(a)
            program_b, palette_b = start_palette(b, extra_env=same_user)
            for s in (a, b):
                if s.windows(INFORMATION):
                    fail(f"an information box on {s.display}")
            if not (program_a.running() and program_b.running()):
                fail("a copy ended")
            locks = sorted(name for name in os.listdir(a.runtime_dir)
                           if name.startswith("NoMultiMutex"))
            expected = sorted(f"NoMultiMutex-{s.display}" for s in (a, b))
            if locks != expected:
                fail(f"locks {locks}, expected {expected}")

        with step("--start on one display freezes that display only"):
            send_start(b, extra_env=same_user)
            expect_frozen(b, palette_b, "the second display's surface")
            if a.windows(SURFACE):
                fail("the first display froze too")
            wait_client_size(a, palette_a, COLLAPSED)
            send_start(a)
            expect_frozen(a, palette_a, "the first display's surface")

        a.close_window(palette_a)
        b.close_window(palette_b)
        expect_exit(program_a, 0, "the first display's copy")
        expect_exit(program_b, 0, "the second display's copy")


if __name__ == "__main__":
    main([without_display, running_copy, none_running, two_displays])
