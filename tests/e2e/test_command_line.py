"""The command line: --help and --version answer without a display, in German under a German
locale and in English under any other, as do the mistakes, which end with 2; an answer that
cannot be written ends with 1; Qt's own options go on to Qt; `scrawlpad --start` freezes the
screen in the copy that runs and idles, does nothing to a pass that is on, and starts the
program frozen when none runs; a second plain start shows "Die Anwendung läuft bereits." and
then brings the palette, or the info box open above it, in front of a window that covered it
and activates it; and two displays of one user each get a copy of their own."""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import Session, fail, main, step, wait_client_size, wait_until
from test_session import expect_sigterm_ends_with_0

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
INFORMATION = "^Information$"
INFO = "^Info$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
VERSION = "Scrawlpad 1.5.2009.03.12\n"
HINT = {"de": "\n„scrawlpad --help“ zeigt die Optionen.\n",
        "en": "\n“scrawlpad --help” shows the options.\n"}
# Words of the German texts that no English answer may hold.
GERMAN_WORDS = ("Aufruf", "Optionen", "Bildschirm", "Diese", "Hilfe", "zeigen", "Unbekannte", "nicht",
                "läuft", "Fehler", "Argument „", "Wert")
# The locales of each language: a generated one, and ones the system may not have.
LOCALES = {"de": ("de_DE.UTF-8", "de_AT.UTF-8", "de_XX.UTF-8"),
           "en": ("en_US.UTF-8", "fr_FR.UTF-8", "C.UTF-8")}
MISTAKES = (
    (("--bogus",), "Unbekannte Option „--bogus“.", "Unknown option “--bogus”."),
    (("--start", "-x"), "Unbekannte Option „-x“.", "Unknown option “-x”."),
    (("-session",), "Nach „-session“ fehlt ein Wert.", "A value is missing after “-session”."),
    (("--start", "-platform"), "Nach „-platform“ fehlt ein Wert.",
     "A value is missing after “-platform”."),
    (("--start=now",), "Die Option „--start“ erwartet keinen Wert.",
     "The option “--start” takes no value."),
    (("picture.png",), "Unerwartetes Argument „picture.png“.", "Unexpected argument “picture.png”."),
    (("--screen", "left"),
     "„left“ ist kein Bildschirm für --screen: möglich sind primary und pointer.",
     "“left” is not a screen for --screen: the choices are primary and pointer."),
)


# --- without a display

def without_display():
    with tempfile.TemporaryDirectory(prefix="scrawlpad-command-line-") as home:
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local/share"),
                "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-bus")}
        base.update((k, v) for k, v in os.environ.items() if k.startswith(("ASAN_", "UBSAN_", "LSAN_")))

        def run(*args, locale="de_DE.UTF-8", stdout=subprocess.PIPE, **extra):
            env = dict(base, LANG=locale, **extra)
            result = subprocess.run([harness.PROGRAM, *args], env=env, timeout=20,
                                    stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE)
            return (result.returncode, (result.stdout or b"").decode(errors="replace"),
                    result.stderr.decode(errors="replace"))

        for language, locales in LOCALES.items():
            for locale in locales:
                with step(f"LANG={locale}: --help and -h in {language} on stdout, exit code 0"):
                    for option in ("--help", "-h"):
                        code, out, err = run(option, locale=locale)
                        usage = ("Aufruf: scrawlpad [Optionen]\n" if language == "de"
                                 else "Usage: scrawlpad [options]\n")
                        options = ("\n  --start  ", "\n  --screen <primary|pointer>  ",
                                   "\n  -h, --help  ", "\n  -v, --version  ", "-platform",
                                   "-display", "-style")
                        if code != 0 or err or not out.startswith(usage) \
                                or not all(o in out for o in options):
                            fail(f"{option}: exit code {code}, stdout {out!r}, stderr {err!r}")
                        german = [w for w in GERMAN_WORDS if re.search(rf"\b{w}\b", out)]
                        if language == "en" and german:
                            fail(f"{option}: German words {german} in {out!r}")
                        if language == "de" and not german:
                            fail(f"{option}: no German word in {out!r}")
                with step(f"LANG={locale}: the mistakes in {language} with the hint, exit code 2"):
                    for args, german, english in MISTAKES:
                        code, out, err = run(*args, locale=locale)
                        said = german if language == "de" else english
                        if code != 2 or err != "scrawlpad: " + said + HINT[language] or out:
                            fail(f"{args}: exit code {code}, stdout {out!r}, stderr {err!r}")

        with step("--version and -v without a display: the version on stdout, exit code 0"):
            for option in ("--version", "-v"):
                code, out, err = run(option)
                if code != 0 or out != VERSION or err:
                    fail(f"{option}: exit code {code}, stdout {out!r}, stderr {err!r}")

        with step("LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG"):
            for extra, usage in (({"LANGUAGE": "en", "LC_ALL": "de_DE.UTF-8"}, "Usage:"),
                                 ({"LANGUAGE": "fr:de"}, "Aufruf:"),
                                 ({"LC_ALL": "C.UTF-8", "LC_MESSAGES": "de_DE.UTF-8"}, "Usage:"),
                                 ({"LC_MESSAGES": "de_DE.UTF-8"}, "Aufruf:")):
                code, out, err = run("--help", locale="en_US.UTF-8", **extra)
                if code != 0 or not out.startswith(usage):
                    fail(f"{extra}: exit code {code}, stdout {out[:40]!r}, stderr {err!r}")

        with step("a user's translation file wins over the locale, in --help too"):
            folder = os.path.join(home, ".config", "Kestrelworks")
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, "scrawlpad_translation.ini")
            with open(path, "w", encoding="utf-8") as f:
                f.write("[scrawlpad_translation]\nbefehlszeile_aufruf=Utilisation : %1 [options]\n")
            try:
                for locale, rest in (("de_DE.UTF-8", "\nOptionen:\n"), ("en_US.UTF-8", "\nOptions:\n")):
                    code, out, err = run("--help", locale=locale)
                    if code != 0 or not out.startswith("Utilisation : scrawlpad [options]\n") \
                            or rest not in out:
                        fail(f"LANG={locale}: exit code {code}, stdout {out!r}, stderr {err!r}")
            finally:
                os.remove(path)

        with step("an answer that cannot be written ends with 1 and says so, no signal"):
            with open("/dev/full", "wb") as full:
                for option in ("--help", "--version"):
                    for locale, reason in (("de_DE.UTF-8", "kein Platz"), ("en_US.UTF-8", "no space")):
                        code, _, err = run(option, locale=locale, stdout=full)
                        if code != 1 or not err.startswith("scrawlpad: ") or reason not in err:
                            fail(f"{option} > /dev/full, LANG={locale}: exit code {code}, "
                                 f"stderr {err!r}")

        with step("a reader that has gone: exit code 1, no SIGPIPE"):
            read_end, write_end = os.pipe()
            os.close(read_end)
            try:
                code, _, err = run("--help", stdout=write_end)
            finally:
                os.close(write_end)
            if code != 1 or not err.startswith("scrawlpad: Die Ausgabe ließ sich nicht schreiben"):
                fail(f"exit code {code}, stderr {err!r}")

        with step("Qt's -display is Qt's: the display it names is checked, exit code 1"):
            code, out, err = run("-display", ":nonexistent", DISPLAY=":0")
            if code != 1 or err != "scrawlpad: keine Verbindung zum X-Server (-display :nonexistent).\n":
                fail(f"exit code {code}, stdout {out!r}, stderr {err!r}")
            code, out, err = run("--display=:nonexistent", locale="en_US.UTF-8")
            if code != 1 or err != "scrawlpad: no connection to the X server (-display :nonexistent).\n":
                fail(f"exit code {code}, stdout {out!r}, stderr {err!r}")

        with step("Qt's -platform goes on to Qt: offscreen runs without a display"):
            expect_sigterm_ends_with_0(["-platform", "offscreen", "-style", "fusion"],
                                       dict(base, LANG="de_DE.UTF-8"))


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
