"""Drives the real program under Xvfb and openbox for the end-to-end tests.

A test script builds its scenario from `Session` (a private X server, window manager and
home for the program), screenshots compared pixel by pixel, and xdotool input. `main` runs
a script's sub-tests in order, stops at the first failure and always cleans up: every
process a session started is killed by its process group and its temporary directory goes,
also on an exception, SIGINT, SIGTERM or the script's own time limit.
"""

import argparse
import contextlib
import ctypes
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from collections import namedtuple


SAVE_DIALOG = "^Bildschirminhalt speichern$"


class TestFailure(Exception):
    """A check failed; `pictures` (name -> Picture) are saved for inspection."""

    def __init__(self, message, **pictures):
        super().__init__(message)
        self.pictures = pictures


def fail(message, **pictures):
    raise TestFailure(message, **pictures)


def wait_until(predicate, timeout, message="condition not reached", interval=0.05):
    """Polls `predicate` until it returns something truthy and returns that value. The
    message may be a function, called at the timeout to describe what was seen instead."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"{message() if callable(message) else message} (waited {timeout} s)")
        time.sleep(interval)


class Rect(namedtuple("Rect", "x y w h")):
    """A screen rectangle; right and bottom are exclusive."""

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    @property
    def centre(self):
        return (self.x + self.w // 2, self.y + self.h // 2)

    def clipped(self, other):
        x, y = max(self.x, other.x), max(self.y, other.y)
        return Rect(x, y, max(0, min(self.right, other.right) - x),
                    max(0, min(self.bottom, other.bottom) - y))


# ---------------------------------------------------------------------------------------
# Pictures

class Picture:
    """An RGB picture with 8 bits per channel, as read from or written to a binary PPM."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise ValueError("pixel data does not match the size")
        self.width, self.height, self.data = width, height, bytes(data)

    @classmethod
    def from_ppm(cls, blob):
        fields, pos = [], 0
        while len(fields) < 4:
            while blob[pos:pos + 1].isspace():
                pos += 1
            if blob[pos:pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            end = pos
            while not blob[end:end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, blob[pos + 1:pos + 1 + width * height * 3])

    @classmethod
    def load(cls, path):
        """Reads any picture file ImageMagick knows."""
        blob = _run(["convert", path, "-depth", "8", "ppm:-"], capture=True).stdout
        return cls.from_ppm(blob)

    @property
    def rect(self):
        return Rect(0, 0, self.width, self.height)

    def get(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def cropped(self, rect):
        """The part of the picture inside `rect`, clipped to the picture."""
        rect = rect.clipped(self.rect)
        rows = (self.data[((rect.y + y) * self.width + rect.x) * 3:
                          ((rect.y + y) * self.width + rect.right) * 3] for y in range(rect.h))
        return Picture(rect.w, rect.h, b"".join(rows))

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data

    def save(self, path):
        """Writes the picture; the file name's extension picks the format."""
        if path.endswith(".ppm"):
            with open(path, "wb") as f:
                f.write(self.to_ppm())
        else:
            subprocess.run(["convert", "ppm:-", path], input=self.to_ppm(), check=True)



def client_size(s, wid):
    """The client area's width and height of a window."""
    client = s.window_geometry(wid).client
    return client.w, client.h


def wait_client_size(s, wid, size):
    """Waits until the window's client area has the size (width, height)."""
    wait_until(lambda: client_size(s, wid) == size, 10,
               lambda: f"client size is {client_size(s, wid)}, expected {size}")

def _row_segments(rect, exclude, y):
    """Column ranges of row y inside `rect` and outside every rectangle of `exclude`."""
    segments = [(rect.x, rect.right)]
    for ex in exclude:
        if not ex.y <= y < ex.bottom:
            continue
        cut = []
        for x0, x1 in segments:
            if x0 < ex.x:
                cut.append((x0, min(x1, ex.x)))
            if x1 > ex.right:
                cut.append((max(x0, ex.right), x1))
        segments = cut
    return segments


def differing_pixels(a, b, rect=None, exclude=None):
    """Yields (x, y) of each pixel that differs between a and b, row by row."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError(f"sizes differ: {a.width}x{a.height} and {b.width}x{b.height}")
    rect = (rect or a.rect).clipped(a.rect)
    if isinstance(exclude, Rect):
        exclude = [exclude]
    exclude = exclude or []
    for y in range(rect.y, rect.bottom):
        base = y * a.width
        for x0, x1 in _row_segments(rect, exclude, y):
            i0, i1 = (base + x0) * 3, (base + x1) * 3
            if a.data[i0:i1] == b.data[i0:i1]:
                continue
            for x in range(x0, x1):
                i = (base + x) * 3
                if a.data[i:i + 3] != b.data[i:i + 3]:
                    yield x, y


def count_differences(a, b, rect=None, exclude=None):
    """Number of pixels inside `rect` (default: all) and outside `exclude` (a Rect or a
    list of them) whose colours differ between a and b."""
    return sum(1 for _ in differing_pixels(a, b, rect, exclude))


def describe_differences(a, b, rect=None, exclude=None):
    """A short text giving the count and bounding box of the differing pixels."""
    xs, ys = [], []
    for x, y in differing_pixels(a, b, rect, exclude):
        xs.append(x)
        ys.append(y)
    if not xs:
        return "no differences"
    box = Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    first = (xs[0], ys[0])
    return (f"{len(xs)} pixels differ within {box}; first at {first}: "
            f"{a.get(*first)} vs {b.get(*first)}")


def difference_mask(a, b):
    """A picture that shows b dimmed, with each pixel that differs from a in red."""
    dim = bytes(64 + c // 2 for c in b.data)
    data = bytearray(dim)
    for x, y in differing_pixels(a, b):
        i = (y * a.width + x) * 3
        data[i:i + 3] = b"\xff\x00\x00"
    return Picture(a.width, a.height, data)


def make_test_picture(path, width, height):
    """Writes a deterministic, detailed picture of the given size (format by extension).

    Red rises from left to right, green from top to bottom and blue is (3x + 5y) mod 256, so
    every pixel differs from its neighbours and a shift by one pixel shows almost everywhere.
    Over that lie a 64-pixel black grid and, in every 256 x 192 tile, a white panel of black
    text-like glyphs and six squares of pure colours.
    """
    buf = bytearray(width * height * 3)
    ramp = bytes(x * 255 // max(width - 1, 1) for x in range(width))
    blue = bytes((3 * x) & 255 for x in range(width + 256))
    for y in range(height):
        row = bytearray(width * 3)
        row[0::3] = ramp
        row[1::3] = bytes([y * 255 // max(height - 1, 1)]) * width
        shift = (5 * y * 171) & 255  # 171 * 3 = 1 (mod 256): blue[x + shift] = 3x + 5y
        row[2::3] = blue[shift:shift + width]
        buf[y * width * 3:(y + 1) * width * 3] = row

    def fill(x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, height)):
            x0, x1 = max(x, 0), min(x + w, width)
            if x1 > x0:
                buf[(yy * width + x0) * 3:(yy * width + x1) * 3] = colour * (x1 - x0)

    for y in range(0, height, 64):
        fill(0, y, width, 1, b"\0\0\0")
    for x in range(0, width, 64):
        fill(x, 0, 1, height, b"\0\0\0")

    seed = 12345
    squares = [b"\xff\0\0", b"\0\xff\0", b"\0\0\xff", b"\xff\xff\0", b"\0\xff\xff", b"\xff\0\xff"]
    for ty in range(0, height, 192):
        for tx in range(0, width, 256):
            fill(tx + 16, ty + 24, 112, 36, b"\xff\xff\xff")
            for line in range(3):
                for column in range(17):
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    if seed % 7 == 0:
                        continue  # a gap between words
                    bits = seed >> 3
                    for bit in range(35):
                        if bits >> bit & 1:
                            fill(tx + 20 + column * 6 + bit % 5, ty + 27 + line * 11 + bit // 5,
                                 1, 1, b"\0\0\0")
            for i, colour in enumerate(squares):
                fill(tx + 144 + (i % 3) * 20, ty + 28 + (i // 3) * 20, 16, 16, colour)

    Picture(width, height, buf).save(path)


# ---------------------------------------------------------------------------------------
# Processes

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # Runs in the child before exec: if this script is killed outright (SIGKILL from a test
    # runner's time limit), the kernel takes its X server and programs down with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _run(args, env=None, timeout=20, capture=False, check=True):
    return subprocess.run(args, env=env, timeout=timeout, check=check,
                          stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                          stderr=subprocess.PIPE if capture else subprocess.DEVNULL)


def system_user(name):
    """(uid, gid) of the system user of that name, created without a home if missing;
    only root can create one."""
    for _ in range(20):
        try:
            entry = pwd.getpwnam(name)
            return entry.pw_uid, entry.pw_gid
        except KeyError:
            pass
        if os.geteuid() != 0:
            fail(f"the user {name} is missing, and only root can create it")
        # Another test may be adding it at the same moment: then its entry shows next time.
        subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                        "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin", name],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        time.sleep(0.1)
    fail(f"the user {name} could not be created")


class Process:
    """A child in its own process group, its output captured to `<log>.out` and `<log>.err`."""

    def __init__(self, args, env, log, pass_fds=(), user=None):
        """`user` is a (uid, gid) pair to run as, with no supplementary groups."""
        self.args, self.log = args, log
        identity = {} if user is None else {"user": user[0], "group": user[1], "extra_groups": []}
        with open(log + ".out", "wb") as out, open(log + ".err", "wb") as err:
            self.popen = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                          stderr=err, pass_fds=pass_fds, process_group=0,
                                          preexec_fn=_die_with_parent, **identity)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait_exit(self, timeout=10):
        """Returns the exit code (negative: killed by that signal)."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            fail(f"{self.args[0]} (pid {self.pid}) did not end within {timeout} s")

    def kill9(self):
        """Kills the whole process group at once, as a crash or `kill -9` would."""
        self.signal_group(signal.SIGKILL)
        return self.popen.wait(10)

    def signal_group(self, sig):
        try:
            os.killpg(self.pid, sig)
        except ProcessLookupError:
            pass

    def stop(self):
        """Ends the process group: SIGTERM, then SIGKILL if it does not go."""
        if self.running():
            self.signal_group(signal.SIGTERM)
            try:
                self.popen.wait(3)
            except subprocess.TimeoutExpired:
                pass
        self.signal_group(signal.SIGKILL)  # also takes any children left in the group
        self.popen.wait()

    def output(self):
        text = []
        for stream in ("out", "err"):
            try:
                with open(f"{self.log}.{stream}", errors="replace") as f:
                    content = f.read().strip()
            except OSError:
                continue
            if content:
                text.append(f"--- std{stream} of {' '.join(self.args)} (pid {self.pid}):\n"
                            f"{content}")
        return "\n".join(text)


# ---------------------------------------------------------------------------------------
# The session

_OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme><name>Clearlooks</name><titleLayout>LC</titleLayout><animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse>
    <context name="Frame"><mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind></context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""

# Variables passed on to the program; everything else of this script's environment stays out,
# the language of its messages too: that is the program's own below.
_KEPT_ENV = ("PATH", "LANG", "TZ")
# The program speaks German, as the tests read it: a German message locale for the program
# alone, whatever the script's; the tools beside it (lpstat, the portals) keep theirs. The
# tests of the language choice set their own.
PROGRAM_LANGUAGE = {"LC_MESSAGES": "de_DE.UTF-8"}
_KEPT_ENV_PREFIXES = ("ASAN_", "UBSAN_", "LSAN_")

Geometry = namedtuple("Geometry", "client frame extents")
"""Client and frame rectangles of a top-level window; extents are (left, right, top, bottom)."""


_TMP_PREFIX = "scrawlpad-e2e-"


def _remove_orphaned_dirs():
    """Removes the temporary directories of scripts that were killed outright."""
    root = tempfile.gettempdir()
    for name in os.listdir(root):
        owner = re.fullmatch(re.escape(_TMP_PREFIX) + r"(\d+)-\w+", name)
        if owner and not os.path.exists(f"/proc/{owner.group(1)}"):
            shutil.rmtree(os.path.join(root, name), ignore_errors=True)


def _ignoring_errors(function, *args):
    try:
        function(*args)
    except Exception:
        pass


_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# No service folder: nothing is started on demand. What a test needs on the bus it starts
# itself; without the portals, for one, the program finds no portal at all, as on a desktop
# that has none.


class Session:
    """A private X screen with openbox and a private home, runtime and config directory."""

    def __init__(self, width, height, scale=None, xvfb_options=()):
        self.width, self.height, self.scale = width, height, scale
        self.xvfb_options = list(xvfb_options)
        self.processes = []
        self.programs = []
        self.last_screenshot = None
        self.desktop = None
        self.tmp = None

    # --- lifetime

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, kind, error, trace):
        # Nothing may cut the cleanup short: not a second signal (it is delivered afterwards),
        # not the evidence (its output pipe may be gone), not one process that will not stop.
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, _STOP_SIGNALS)
        try:
            if kind is not None and self.tmp is not None:
                _ignoring_errors(self._keep_evidence, error)
            for process in reversed(self.processes):
                _ignoring_errors(process.stop)
            if self.tmp is not None:
                shutil.rmtree(self.tmp, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        return False

    def _start(self):
        _remove_orphaned_dirs()
        self.tmp = tempfile.mkdtemp(prefix=f"{_TMP_PREFIX}{os.getpid()}-")
        self.home = self._dir("home")
        self.runtime_dir = self._dir("runtime")
        os.chmod(self.runtime_dir, 0o700)
        self.config_dir = self._dir("home/.config")
        self._start_xvfb()
        self.env = {"DISPLAY": self.display, "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime_dir,
                    "XDG_CONFIG_HOME": self.config_dir,
                    "XDG_CACHE_HOME": self._dir("home/.cache"),
                    "XDG_DATA_HOME": self._dir("home/.local/share"),
                    # No session bus: nothing may reach the desktop this script runs in.
                    "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.tmp, "no-bus"),
                    # No printer: CUPS is sought on a socket that nothing listens on, with no
                    # client.conf or lpoptions, and without the system bus no printer on the
                    # network is found either. private_cups brings a printer of the test's own.
                    "CUPS_SERVER": os.path.join(self.tmp, "no-cups.sock"),
                    "CUPS_SERVERROOT": self._dir("cups-client"),
                    "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(self.tmp, "no-bus"),
                    "NO_AT_BRIDGE": "1"}
        self.env.update((k, v) for k, v in os.environ.items()
                        if k in _KEPT_ENV or k.startswith(_KEPT_ENV_PREFIXES))
        self.env.setdefault("LANG", "C.UTF-8")
        rc = os.path.join(self.tmp, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(_OPENBOX_RC)
        self._spawn(["openbox", "--sm-disable", "--config-file", rc], self.env, "openbox")
        wait_until(lambda: self._root_has("_NET_SUPPORTING_WM_CHECK") and
                   self._root_has("_NET_WORKAREA"), 15, "openbox did not come up")

    def _dir(self, relative):
        path = os.path.join(self.tmp, relative)
        os.makedirs(path, exist_ok=True)
        return path

    def _spawn(self, args, env, name, pass_fds=()):
        process = Process(args, env, os.path.join(self.tmp, f"{name}-{len(self.processes)}"),
                          pass_fds)
        self.processes.append(process)
        return process

    def _start_xvfb(self):
        # -displayfd lets the server pick a free display number itself and report it once it
        # accepts connections; no guessing, no race with other sessions.
        read_end, write_end = os.pipe()
        try:
            args = ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset", "-dpi", "96",
                    *self.xvfb_options]
            server = self._spawn(args, {"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                                 "xvfb", pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    fail("Xvfb did not report a display\n" + server.output())
                chunk = os.read(read_end, 16)
                if not chunk:
                    fail("Xvfb ended before it reported a display\n" + server.output())
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.xenv = {"DISPLAY": self.display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        wait_until(lambda: _run(["xdpyinfo"], self.xenv, check=False).returncode == 0, 10,
                   "the X server does not answer")

    def _start_bus(self, kind="session"):
        """A private bus of that kind; its address goes into the session's environment."""
        socket = os.path.join(self.tmp, f"{kind}-bus")
        config = os.path.join(self.tmp, f"{kind}-bus.conf")
        with open(config, "w") as f:
            f.write(_BUS_CONFIG.format(kind=kind, socket=socket))
        self._spawn(["dbus-daemon", "--nofork", "--nopidfile", f"--config-file={config}"],
                    self.env, f"dbus-{kind}")
        wait_until(lambda: os.path.exists(socket), 10, f"the {kind} bus did not start")
        self.env[f"DBUS_{kind.upper()}_BUS_ADDRESS"] = "unix:path=" + socket

    def _keep_evidence(self, error):
        """Saves screenshots and prints the logs after a failure."""
        pictures = dict(getattr(error, "pictures", {}) or {})
        try:
            pictures["at-failure"] = self.screenshot()
        except Exception as problem:  # the X server may be what failed
            print(f"(no screenshot at failure: {problem})", file=sys.stderr)
        for name, picture in pictures.items():
            path = artifact_path(f"{name}.png")
            try:
                picture.save(path)
                print(f"saved {path}", file=sys.stderr)
            except Exception as problem:
                print(f"(could not save {path}: {problem})", file=sys.stderr)
        for process in self.processes:
            text = process.output()
            if text:
                print(text, file=sys.stderr)

    # --- the X server

    def x(self, *args, timeout=20, check=True):
        """Runs an X client on this display and returns its standard output as text."""
        result = _run(list(args), self.xenv, timeout=timeout, capture=True, check=False)
        if check and result.returncode != 0:
            fail(f"{' '.join(args)} failed ({result.returncode}): "
                 f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def _root_has(self, prop):
        return "not found" not in self.x("xprop", "-root", prop, check=False)

    @property
    def screen(self):
        return Rect(0, 0, self.width, self.height)

    def screenshot(self, path=None):
        """The whole screen as seen by a person: the root window with everything on it."""
        blob = _run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], self.xenv,
                    capture=True).stdout
        self.last_screenshot = Picture.from_ppm(blob)
        if path:
            self.last_screenshot.save(path)
        return self.last_screenshot

    def set_test_desktop(self):
        """Puts a picture made by `make_test_picture` on the root window."""
        path = os.path.join(self.tmp, "desktop.ppm")
        make_test_picture(path, self.width, self.height)
        self.set_desktop(path)

    def set_desktop(self, picture_path, exclude=None):
        """Makes the picture the root window's background and checks that it shows exactly
        everywhere outside `exclude` (a Rect or a list of them: windows in front of it)."""
        self.desktop = Picture.load(picture_path)
        if (self.desktop.width, self.desktop.height) != (self.width, self.height):
            fail(f"desktop picture is {self.desktop.width}x{self.desktop.height}, "
                 f"the screen {self.width}x{self.height}")
        # display exits with 1 even when it has set the background; the screenshot decides.
        self.x("display", "-window", "root", picture_path, timeout=60, check=False)
        self.wait_desktop_shown(exclude or [], "the root window with the new desktop picture",
                                timeout=10)

    def wait_screen(self, check, what, timeout=5, expected=None):
        """Waits until `check(screenshot)` returns None instead of a text that says what is
        wrong, and returns that screenshot. At the timeout it fails with the last text and
        the screenshot; given the expected picture, also with it and a difference mask."""
        problem = None

        def settled():
            nonlocal problem
            problem = check(self.screenshot())
            return problem is None

        try:
            wait_until(settled, timeout)
        except TestFailure:
            shot = self.last_screenshot
            pictures = {"screen": shot}
            if expected is not None:
                pictures.update(expected=expected, differences=difference_mask(expected, shot))
            fail(f"{what}: {problem}", **pictures)
        return self.last_screenshot

    def wait_screen_equal(self, expected, exclude, what, timeout=5):
        """Waits until the screen shows exactly `expected` everywhere outside `exclude` (a
        Rect or a list of them) and returns the screenshot."""
        def check(shot):
            if count_differences(expected, shot, exclude=exclude) == 0:
                return None
            return f"outside {exclude} {describe_differences(expected, shot, exclude=exclude)}"

        return self.wait_screen(check, what, timeout, expected)

    def wait_desktop_shown(self, exclude, what, timeout=5):
        """Waits until the screen shows the desktop picture everywhere outside `exclude`
        (a Rect or a list of them); fails with the screenshot and a difference mask."""
        return self.wait_screen_equal(self.desktop, exclude, what, timeout)

    # --- windows

    def windows(self, name_regex):
        """Ids of the visible windows whose name matches the regular expression."""
        out = self.x("xdotool", "search", "--onlyvisible", "--name", name_regex, check=False)
        return [int(line) for line in out.split()]

    def wait_window(self, name_regex, timeout=10):
        found = wait_until(lambda: self.windows(name_regex), timeout,
                           f"no visible window named /{name_regex}/")
        return found[0]

    def wait_window_gone(self, name_regex, timeout=10):
        wait_until(lambda: not self.windows(name_regex), timeout,
                   f"a window named /{name_regex}/ is still visible")

    def window_geometry(self, wid):
        info = self.x("xwininfo", "-id", str(wid))

        def field(name):
            return int(re.search(rf"^\s*{name}:\s*(-?\d+)", info, re.M).group(1))

        client = Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                      field("Width"), field("Height"))
        prop = self.x("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS", check=False)
        numbers = re.findall(r"\d+", prop.partition("=")[2])
        left, right, top, bottom = map(int, numbers) if len(numbers) == 4 else (0, 0, 0, 0)
        frame = Rect(client.x - left, client.y - top, client.w + left + right,
                     client.h + top + bottom)
        return Geometry(client, frame, (left, right, top, bottom))

    def activate(self, wid):
        self.x("xdotool", "windowactivate", "--sync", str(wid), timeout=10)

    def close_window(self, wid):
        """Asks the window to close, as its close button would (WM_DELETE_WINDOW)."""
        self.key("alt+F4", window=wid)

    def move_window(self, wid, x, y):
        """Moves the window's client area to (x, y) and waits until it is there."""
        self.x("xdotool", "windowmove", str(wid), str(x), str(y))
        wait_until(lambda: self.window_geometry(wid).client[:2] == (x, y), 5,
                   lambda: f"window {wid} is at {self.window_geometry(wid).client}, "
                           f"not at {(x, y)}")

    def top_windows(self):
        """Ids of the root window's visible children: the window manager's frames around
        the windows it manages, and the windows it leaves alone, such as menus."""
        out = self.x("xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--name", "",
                     check=False)
        return {int(line) for line in out.split()}

    def wait_new_windows(self, before, timeout=10):
        """Waits until visible top-level windows appear that are not among `before` (a set
        from `top_windows`) and returns their ids."""
        return wait_until(lambda: self.top_windows() - before, timeout,
                          "no new top-level window appeared")

    # --- input

    def pointer(self):
        """The pointer's position on the screen."""
        out = self.x("xdotool", "getmouselocation")
        return tuple(int(re.search(rf"\b{axis}:(-?\d+)", out).group(1)) for axis in "xy")

    def move_pointer(self, x, y):
        # Not --sync: it waits for the pointer to move, for seconds when it is there already.
        self.x("xdotool", "mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), 5,
                   lambda: f"the pointer is at {self.pointer()}, not at {(x, y)}")

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def click_here(self, button=1):
        """Clicks where the pointer is, without moving it first."""
        self.x("xdotool", "click", str(button))

    def wheel(self, turns):
        """Turns the wheel where the pointer is, one click a turn: forward (away from the
        user) for positive turns, back for negative ones."""
        for _ in range(abs(turns)):
            self.click_here(4 if turns > 0 else 5)

    def press_button(self, x, y, button=1):
        """Moves the pointer to (x, y) and holds the button down there."""
        self.x("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", str(button))

    def release_button(self, button=1):
        self.x("xdotool", "mouseup", str(button))

    def drag(self, points, button=1):
        self.press_button(*points[0], button)
        for x, y in points[1:]:
            self.x("xdotool", "mousemove", "--sync", str(x), str(y))
        self.release_button(button)

    @contextlib.contextmanager
    def holding(self, keysym):
        """Keeps a key such as "shift" down for the input given inside the block."""
        self.x("xdotool", "keydown", keysym)
        try:
            yield
        finally:
            self.x("xdotool", "keyup", keysym)

    def key(self, keysym, window=None):
        """Presses a key (xdotool syntax, e.g. "Return", "shift+F9") in the active window,
        or in `window` after activating it."""
        if window is not None:
            self.activate(window)
        self.x("xdotool", "key", keysym)

    def type_text(self, text, window=None):
        if window is not None:
            self.activate(window)
        self.x("xdotool", "type", "--delay", "20", text, timeout=60)

    def clipboard(self, target="UTF8_STRING"):
        """The clipboard's content in the given format, as bytes."""
        return _run(["xclip", "-selection", "clipboard", "-t", target, "-o"], self.xenv,
                    capture=True).stdout

    def save_picture(self, surface, path):
        """Ctrl+S on the surface, `path` typed into the save dialog; the saved picture."""
        self.key("ctrl+s", window=surface)
        dialog = self.wait_window(SAVE_DIALOG)
        self.type_text(path, window=dialog)
        self.key("Return")
        self.wait_window_gone(SAVE_DIALOG)

        def loaded():
            try:
                return Picture.load(path)
            except Exception:  # not written yet
                return None

        return wait_until(loaded, 10, f"no picture was saved in {path}")

    # --- the program

    def start_program(self, extra_env=None, args=()):
        """Starts the program; a variable of extra_env given as None is left unset."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb", **PROGRAM_LANGUAGE)
        if self.scale is not None:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        env.update(extra_env or {})
        env = {k: v for k, v in env.items() if v is not None}
        program = self._spawn([PROGRAM, *args], env, f"program-{len(self.programs)}")
        self.programs.append(program)
        return program


# ---------------------------------------------------------------------------------------
# Running a test script

PROGRAM = None
_artifacts = None
_current_step = "outside a step"
_STOP_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGALRM}


def artifact_path(name):
    """A path for evidence of a failure, named after the step that failed."""
    slug = re.sub(r"[^A-Za-z0-9]+", "-", _current_step).strip("-").lower()
    return os.path.join(_artifacts, f"{slug}-{name}")


class Stopped(Exception):
    """The script was interrupted by a signal or ran out of its own time."""


def _stop(signum, _frame):
    raise Stopped(f"stopped by {signal.Signals(signum).name}")


@contextlib.contextmanager
def step(name):
    """One sub-test: prints PASS or FAIL with its name."""
    global _current_step
    _current_step, started = name, time.monotonic()
    try:
        yield
    except BaseException as error:
        label = "FAIL" if isinstance(error, TestFailure) else f"ERROR ({type(error).__name__})"
        print(f"{label} {name}: {error}", flush=True)
        error.reported = True
        raise
    _passed.append(name)
    print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)


_passed = []


def main(scenarios, time_limit=170):
    """Runs each scenario (a function that uses `step` for its sub-tests) in order.

    Exit code 0 when everything passed, 1 at the first failure. The time limit in seconds
    ends the run, with cleanup, before the test runner's own limit would kill it outright.
    """
    global PROGRAM, _artifacts
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="the scrawlpad executable")
    parser.add_argument("--artifacts", help="where screenshots of failures go")
    args = parser.parse_args()
    PROGRAM = os.path.abspath(args.program)
    script = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    _artifacts = args.artifacts or os.path.join(os.path.dirname(PROGRAM), "e2e-artifacts", script)
    shutil.rmtree(_artifacts, ignore_errors=True)
    try:
        os.makedirs(_artifacts)
    except OSError:
        _artifacts = tempfile.mkdtemp(prefix=f"scrawlpad-{script}-")

    for signum in _STOP_SIGNALS:
        signal.signal(signum, _stop)
    signal.alarm(time_limit)
    try:
        for scenario in scenarios:
            scenario()
    except BaseException as error:
        if not getattr(error, "reported", False):
            print(f"ERROR ({type(error).__name__}) outside a step: {error}", flush=True)
        print(f"evidence in {_artifacts}")
        print(f"{len(_passed)} passed, 1 failed")
        sys.exit(1)
    signal.alarm(0)
    print(f"{len(_passed)} passed, 0 failed")
    sys.exit(0)
