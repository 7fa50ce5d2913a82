"""The program among the rest of the desktop: started without an X server it says so on one
line and ends with 1; a browser opener that fails shows the error above the info box, which
takes the input and returns to the info box; the notice window shows its text while the
print job blocks; SIGTERM, SIGHUP or the X server going away keep the settings as closing
the palette does; a settings file that cannot be written does not keep the end waiting, and
a second SIGTERM ends the program at once."""

import contextlib
import errno
import os
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import Rect, Session, fail, main, step, wait_client_size, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
INFO = "^Info$"
ERROR = "^Fehler$"
PRINT_DIALOG = "^Bildschirminhalt drucken$"
SETUP = "^Drucker einrichten$"
NOTICE = "^Information$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
HELP_PAGE = "https://www.scrawlpad.example/hilfe.php"
# Centres of buttons in client pixels.
ONLINE_HILFE = (437 + 89 // 2, 486 + 29 // 2)
SCHLIESSEN = (437 + 89 // 2, 524 + 29 // 2)
EINRICHTEN = (344 + 97 // 2, 200 + 25 // 2)
# The error box's single button, from the bottom right corner of its client area.
OK_FROM_CORNER = (50, 24)
NOTICE_SIZE = (313, 97)
NOTICE_PANEL = Rect(8, 8, 297, 81)


def client_point(s, wid, point):
    client = s.window_geometry(wid).client
    return client.x + point[0], client.y + point[1]


def start(s, extra_env=None):
    program = s.start_program(extra_env)
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    return program, palette


def expect_exit(program, code, what, within=10):
    ended = program.wait_exit(within)
    if ended != code:
        fail(f"{what}: the program ended with {ended}, expected {code}\n{program.output()}")


def settings_path(s):
    return os.path.join(s.config_dir, "Kestrelworks", "Scrawlpad.conf")


def settings_text(s):
    """The settings file's text; empty when there is none."""
    try:
        with open(settings_path(s), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def settings(s):
    """The settings file as a dictionary."""
    return dict(line.split("=", 1) for line in settings_text(s).splitlines() if "=" in line)


def session_process(s, name):
    """The X server or window manager of the session."""
    return next(p for p in s.processes if os.path.basename(p.args[0]) == name)


def stacking(s):
    """The managed windows from the bottom to the top, as the window manager keeps them."""
    out = s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(word.rstrip(","), 16) for word in out.partition("#")[2].split()]


# --- no X server

def catches(pid, signum):
    """Whether the process has a handler of its own for the signal."""
    with open(f"/proc/{pid}/status") as f:
        mask = next(line.split()[1] for line in f if line.startswith("SigCgt:"))
    return int(mask, 16) >> (signum - 1) & 1 == 1


def expect_sigterm_ends_with_0(args, env):
    """Runs the program without a display until it handles SIGTERM, sends it and expects the
    exit code 0; fails when it ends before."""
    program = subprocess.Popen([harness.PROGRAM, *args], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        wait_until(lambda: program.poll() is not None
                   or catches(program.pid, signal.SIGTERM), 20,
                   "the program never came to handle SIGTERM")
        if program.poll() is not None:
            fail(f"it ended with {program.returncode}: {program.stderr.read()!r}")
        program.send_signal(signal.SIGTERM)
        code = program.wait(10)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    if code != 0:
        fail(f"exit code {code}: {program.stderr.read()!r}")


def no_display():
    with tempfile.TemporaryDirectory(prefix="scrawlpad-no-display-") as home:
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-bus"),
                "LANG": "C.UTF-8", "LC_MESSAGES": "de_DE.UTF-8"}
        cases = (
            ("DISPLAY names no server", {"DISPLAY": ":nonexistent"}),
            ("DISPLAY is not set", {}),
            ("the xcb platform named", {"DISPLAY": ":nonexistent", "QT_QPA_PLATFORM": "xcb"}),
        )
        for name, env in cases:
            with step(f"without an X server ({name}): one line on stderr, exit code 1"):
                result = subprocess.run([harness.PROGRAM], env=dict(base, **env), timeout=20,
                                        stdin=subprocess.DEVNULL, capture_output=True)
                lines = result.stderr.decode(errors="replace").splitlines()
                if result.returncode != 1 or len(lines) != 1 or "X-Server" not in lines[0]:
                    fail(f"exit code {result.returncode}, stderr {lines!r}")
                if result.stdout:
                    fail(f"it printed on stdout: {result.stdout!r}")

        with step("the offscreen platform needs no X server, and SIGTERM ends it with 0"):
            expect_sigterm_ends_with_0([], dict(base, QT_QPA_PLATFORM="offscreen"))


# --- the online help

def online_help_error():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        calls = os.path.join(s.tmp, "xdg-open-calls")
        failing = os.path.join(s.tmp, "failing-opener")
        os.makedirs(failing)
        opener = os.path.join(failing, "xdg-open")
        with open(opener, "w") as f:
            # As xdg-open does when no browser is set up: it runs and reports failure.
            f.write(f"#!/bin/sh\nprintf '[%s]\\n' \"$@\" >> '{calls}'\nexit 1\n")
        os.chmod(opener, stat.S_IRWXU)
        nothing = os.path.join(s.tmp, "no-opener")
        os.makedirs(nothing)
        cases = (
            ("an xdg-open that fails", failing + os.pathsep + s.env["PATH"], f"[{HELP_PAGE}]\n"),
            ("no xdg-open at all", nothing, "(no call)"),
        )
        for name, path, expected_calls in cases:
            if os.path.exists(calls):
                os.remove(calls)
            program, palette = start(s, {"PATH": path})

            with step(f"Online-Hilfe with {name} shows the error above the info box"):
                s.key("F1", window=palette)
                info = s.wait_window(INFO)
                s.click(*client_point(s, info, ONLINE_HILFE))
                box = s.wait_window(ERROR)
                given = open(calls).read() if os.path.exists(calls) else "(no call)"
                if given != expected_calls:
                    fail(f"xdg-open was given {given!r}, expected {expected_calls!r}")
                order = stacking(s)
                if info not in order or box not in order or order.index(box) < order.index(info):
                    fail(f"the error box {box} is below the info box {info} in the stacking "
                         f"order {order}")
                client = s.window_geometry(box).client
                info_client = s.window_geometry(info).client
                if client.clipped(info_client) != client:
                    fail(f"the error box {client} does not lie within the info box {info_client}")

            with step(f"with {name}, the error box takes the click on OK, then the info box"):
                s.click(client.right - OK_FROM_CORNER[0], client.bottom - OK_FROM_CORNER[1])
                s.wait_window_gone(ERROR)
                if info not in s.windows(INFO):
                    fail("the info box closed with the error box")
                s.click(*client_point(s, info, SCHLIESSEN))
                s.wait_window_gone(INFO)
                s.close_window(palette)
                expect_exit(program, 0, "closing the palette")


# --- the notice window

def notice_problem(shot, client):
    """None when the notice's client area shows its frame and the two sentences on the
    first and third of three lines, centred; otherwise what is wrong."""
    background = shot.get(client.x + 3, client.y + 3)
    panel = Rect(client.x + NOTICE_PANEL.x, client.y + NOTICE_PANEL.y, NOTICE_PANEL.w,
                 NOTICE_PANEL.h)
    edge = {shot.get(x, y) for x in range(panel.x, panel.right) for y in (panel.y, panel.bottom - 1)}
    edge |= {shot.get(x, y) for y in range(panel.y, panel.bottom) for x in (panel.x, panel.right - 1)}
    if len(edge) != 1 or edge == {background}:
        return f"the frame around the text is not drawn in one colour: {len(edge)} colours"
    inside = Rect(panel.x + 1, panel.y + 1, panel.w - 2, panel.h - 2)
    bands, top = [], None
    for y in range(inside.y, inside.bottom + 1):
        ink = [x for x in range(inside.x, inside.right)
               if y < inside.bottom and shot.get(x, y) != background]
        if ink and top is None:
            top, left, right = y, min(ink), max(ink)
        elif ink:
            left, right = min(left, min(ink)), max(right, max(ink))
        elif top is not None:
            bands.append((top, y, left, right + 1))
            top = None
    if len(bands) != 2:
        return f"{len(bands)} lines of text in the frame, expected 2: {bands}"
    (top1, bottom1, left1, right1), (top2, bottom2, left2, right2) = bands
    if top2 - bottom1 < bottom1 - top1:
        return f"no empty line between the two lines of text: {bands}"
    if right1 - left1 <= right2 - left2:
        return f"the first line is not the longer one: {bands}"
    centre = inside.x + inside.w / 2
    for left, right in ((left1, right1), (left2, right2)):
        if abs((left + right) / 2 - centre) > 3:
            return f"a line of text is not centred: {bands}, centre {centre}"
    return None


def print_into_fifo(s, surface):
    """Opens the print dialog over the drawing pass and sets it up to print into a FIFO in
    the home folder: opening a FIFO for writing waits for a reader, so the job, once
    started, blocks the program until someone reads the page. Returns the print dialog and
    the FIFO's path."""
    s.key("ctrl+p", window=surface)
    dialog = s.wait_window(PRINT_DIALOG)
    s.click(*client_point(s, dialog, EINRICHTEN))
    setup = s.wait_window(SETUP)
    s.key("Return", window=setup)  # printing into print.pdf in the home folder
    s.wait_window_gone(SETUP)
    fifo = os.path.join(s.home, "print.pdf")
    os.mkfifo(fifo)
    s.activate(dialog)
    return dialog, fifo


def notice_while_printing():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program, palette = start(s)
        s.key("F9", window=palette)
        surface = s.wait_window(SURFACE)
        wait_client_size(s, palette, EXPANDED)

        with step("printing into a file that blocks shows the notice with its text"):
            dialog, fifo = print_into_fifo(s, surface)
            # A window manager that takes a moment to put the notice up: the program must
            # wait for it rather than start the job with the window not yet shown.
            s.activate(dialog)
            wm = session_process(s, "openbox")
            wm.signal_group(signal.SIGSTOP)
            try:
                s.key("Return")
                wait_until(lambda: s.x("xdotool", "search", "--name", NOTICE, check=False), 10,
                           "the notice window was not made")
                time.sleep(0.2)
            finally:
                wm.signal_group(signal.SIGCONT)
            notice = s.wait_window(NOTICE)
            wait_client_size(s, notice, NOTICE_SIZE)
            client = s.window_geometry(notice).client
            s.wait_screen(lambda shot: notice_problem(shot, client), "the notice window")

        with step("the job goes on when the page is read, and the notice goes"):
            with open(fifo, "rb") as f:
                page = f.read()
            if not page.startswith(b"%PDF"):
                fail(f"the page read from the FIFO is no PDF: {page[:16]!r}")
            s.wait_window_gone(NOTICE)
            s.wait_window_gone(PRINT_DIALOG)
            s.key("F9", window=palette)
            s.wait_window_gone(SURFACE)
            s.close_window(palette)
            expect_exit(program, 0, "closing the palette")


# --- the end of the session

def palette_at(s, palette, position):
    wait_until(lambda: s.window_geometry(palette).frame[:2] == position, 10,
               lambda: f"the palette's frame is at {s.window_geometry(palette).frame}, "
                       f"not at {position}")


def move_palette(s, palette, position):
    """Moves the palette's frame to the position, as dragging it would."""
    left, _, top, _ = s.window_geometry(palette).extents
    s.move_window(palette, position[0] + left, position[1] + top)
    palette_at(s, palette, position)


def expect_position_saved(s, position, what):
    stored = settings(s)
    saved = (int(stored.get("WinPos-Left", "-1")), int(stored.get("WinPos-Top", "-1")))
    if saved != position:
        fail(f"{what}: the settings hold the palette at {saved}, not at {position}:\n{stored}")


def signals_keep_settings():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program, palette = start(s)
        # The first run places the palette at the top right corner.
        where = (s.width - s.window_geometry(palette).frame.w, 0)
        cases = (
            ("SIGTERM", signal.SIGTERM, None),
            ("SIGHUP", signal.SIGHUP, None),
            ("SIGTERM with the info box open over a drawing pass", signal.SIGTERM, "info"),
        )
        for number, (name, signum, scene) in enumerate(cases):
            with step(f"{name} writes the settings as closing the palette does"):
                if number:
                    program, palette = start(s)
                palette_at(s, palette, where)  # read back from the last run
                where = (100 + 60 * number, 200 + 40 * number)
                move_palette(s, palette, where)
                if scene == "info":
                    s.key("F9", window=palette)
                    s.wait_window(SURFACE)
                    s.key("F1", window=palette)
                    s.wait_window(INFO)
                program.popen.send_signal(signum)
                expect_exit(program, 0, name)
                expect_position_saved(s, where, name)

        with step("closing the palette writes the very file the signal wrote"):
            by_signal = settings_text(s)
            program, palette = start(s)
            palette_at(s, palette, where)
            s.close_window(palette)
            expect_exit(program, 0, "closing the palette")
            if settings_text(s) != by_signal:
                fail(f"the close wrote\n{settings_text(s)}\nthe signal\n{by_signal}")


def x_server_gone_keeps_settings():
    with Session(1024, 768) as s:
        # Also gives openbox the moment it needs before it manages a first window.
        s.set_test_desktop()
        program, palette = start(s)
        where = (300, 250)
        with step("the X server going away writes the settings on the way out"):
            move_palette(s, palette, where)
            server = session_process(s, "Xvfb")
            server.signal_group(signal.SIGTERM)
            server.wait_exit(10)
            # Qt ends the run with exit code 1 when it loses the display.
            expect_exit(program, 1, "the X server ending")
            expect_position_saved(s, where, "the X server ending")


# --- a settings file that cannot be written

OLD_SETTINGS = b"[General]\nWinPos-Left=140\nWinPos-Top=90\n; vom letzten Lauf\n"
NO_SPACE = "auf dem Datenträger ist kein Platz mehr frei"


@contextlib.contextmanager
def full_config_folder(s):
    """A small tmpfs over the program's config folder, with the settings file of a last run
    in it and filled up to the last page, so that every write there fails with ENOSPC."""
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0755", "scrawlpad-full",
                    s.config_dir], check=True)
    try:
        os.makedirs(os.path.dirname(settings_path(s)))
        with open(settings_path(s), "wb") as f:
            f.write(OLD_SETTINGS)
        filler = os.open(os.path.join(s.config_dir, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            while True:
                os.write(filler, bytes(4096))
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
        finally:
            os.close(filler)
        yield
    finally:
        subprocess.run(["umount", "--lazy", s.config_dir], check=False)


def stderr_lines(program):
    with open(program.log + ".err", encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def expect_reported(s, program, reason, what):
    """The program said on stderr, in one line, that the settings file could not be written."""
    line = (f"scrawlpad: Die Einstellungen konnten nicht in „{settings_path(s)}“ gespeichert "
            f"werden: {reason}.")
    if line not in stderr_lines(program):
        fail(f"{what}: no line {line!r} on stderr:\n{program.output()}")


def expect_old_settings_kept(s, what):
    folder = os.path.dirname(settings_path(s))
    with open(settings_path(s), "rb") as f:
        kept = f.read()
    if kept != OLD_SETTINGS:
        fail(f"{what}: the settings file holds {kept!r}, not the old {OLD_SETTINGS!r}")
    if os.listdir(folder) != ["Scrawlpad.conf"]:
        fail(f"{what}: the settings folder holds {sorted(os.listdir(folder))}")


def full_disk_ends_without_waiting():
    with Session(1024, 768) as s, full_config_folder(s):
        s.set_test_desktop()
        for number, (name, signum) in enumerate((("SIGTERM", signal.SIGTERM),
                                                 ("SIGHUP", signal.SIGHUP))):
            with step(f"{name} with the settings on a full disk ends within 2 s and says why"):
                program, palette = start(s)
                palette_at(s, palette, (140, 90))  # read from the full disk
                move_palette(s, palette, (300 + 50 * number, 200))
                program.popen.send_signal(signum)
                expect_exit(program, 0, name, within=2)
                expect_old_settings_kept(s, name)
                expect_reported(s, program, NO_SPACE, name)

        with step("closing the palette shows the error, and SIGTERM then ends it within 2 s"):
            program, palette = start(s)
            move_palette(s, palette, (400, 300))
            s.close_window(palette)
            s.wait_window(ERROR)
            if not program.running():
                fail("the program ended without waiting on the error box")
            program.popen.send_signal(signal.SIGTERM)
            expect_exit(program, 0, "SIGTERM over the error box", within=2)
            s.wait_window_gone(ERROR)
            expect_old_settings_kept(s, "SIGTERM over the error box")


def make_socket(path):
    with socket.socket(socket.AF_UNIX) as listener:
        listener.bind(path)


def link_to_itself(path):
    os.symlink(os.path.basename(path), path)


def settings_path_not_a_file():
    cases = (
        ("a FIFO", os.mkfifo, stat.S_ISFIFO,
         "unter diesem Namen gibt es bereits eine benannte Pipe"),
        ("a socket", make_socket, stat.S_ISSOCK,
         "unter diesem Namen gibt es bereits einen Socket"),
        ("a folder", os.mkdir, stat.S_ISDIR, "unter diesem Namen gibt es bereits einen Ordner"),
        ("a link to itself", link_to_itself, stat.S_ISLNK,
         "der Name führt über zu viele symbolische Verweise"),
    )
    with Session(1024, 768) as s:
        os.makedirs(os.path.dirname(settings_path(s)))
        for name, make, kind, reason in cases:
            with step(f"with {name} at the settings path the start does not wait, and SIGTERM "
                      f"ends the program within 2 s and says why"):
                make(settings_path(s))
                program, palette = start(s)
                # Only read once the palette is active.
                s.activate(palette)
                program.popen.send_signal(signal.SIGTERM)
                expect_exit(program, 0, name, within=2)
                expect_reported(s, program, reason, name)
                if not kind(os.lstat(settings_path(s)).st_mode):
                    fail(f"{name} at the settings path was replaced")
                if os.path.isdir(settings_path(s)) and not os.path.islink(settings_path(s)):
                    os.rmdir(settings_path(s))
                else:
                    os.remove(settings_path(s))


def second_signal_ends_at_once():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        program, palette = start(s)
        s.key("F9", window=palette)
        surface = s.wait_window(SURFACE)
        wait_client_size(s, palette, EXPANDED)

        with step("a second SIGTERM ends the program at once while a blocked job holds the "
                  "first"):
            print_into_fifo(s, surface)
            s.key("Return")  # the job starts and waits for a reader of the FIFO
            s.wait_window(NOTICE)
            program.popen.send_signal(signal.SIGTERM)
            time.sleep(0.5)
            if not program.running():
                fail(f"the first SIGTERM ended the program at once, with exit code "
                     f"{program.popen.returncode}")
            program.popen.send_signal(signal.SIGTERM)
            expect_exit(program, -signal.SIGTERM, "the second SIGTERM", within=2)


if __name__ == "__main__":
    main([no_display, online_help_error, notice_while_printing, signals_keep_settings,
          x_server_gone_keeps_settings, full_disk_ends_without_waiting,
          settings_path_not_a_file, second_signal_ends_at_once])
