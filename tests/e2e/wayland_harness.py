"""The compositor-neutral part of the Wayland end-to-end tests: `WaylandSession`.

`WaylandSession` is the Wayland counterpart of harness.Session, with the same lifetime,
evidence and screen comparisons: a private home, runtime and config folder, a known desktop
picture, a private session bus with or without the screenshot portal, and the program started
on the Wayland platform. A rig subclasses it for one compositor (sway_rig.SwaySession,
gnome_rig.GnomeSession) and gives it:

- `_start_desktop()`: the compositor at the session's size showing `desktop_path`, the
  session bus (`_start_bus`), and the portal with its back end when `portal` is set;
- `_start_input()`: an object whose `send(command)` feeds one input command (below) and
  returns once the compositor has it;
- `screenshot(path=None)`: the whole output as a harness.Picture, without a pointer;
- `set_background(path)`: the compositor's background, returning once it has taken it;
- `window_list()`: every client window as a `WindowState`;
- `activate(window)` and `close_window(window)`;
- `portal_files()`: the screenshot files of its portal back end that are there now, where
  the back end does not save them in the pictures folder;
- the clipboard (`clipboard_types`, `clipboard`, `clear_clipboard`) where wl-clipboard does
  not reach it.

Input commands, one a line: `move X Y`, `down B`, `up B` (1 left, 2 middle, 3 right),
`wheel N` (forward for positive N), `keydown SYM`, `keyup SYM`, `key COMBO` (xdotool's
syntax: "ctrl+s", "shift+alt+6", "Return"), `type TEXT` and `extent W H` (the output layout's
new size, after an output was added or removed).

The compositors refuse to run as root or should not, so as root (CI) everything runs as an
unprivileged user that is created once; otherwise as the current user.
"""

import contextlib
import os
import re
import shutil
import struct
import subprocess
import tempfile
from collections import namedtuple

import harness
from harness import Process, Rect, Session, fail, make_test_picture, wait_until

TEST_USER = "scrawlpad-e2e"
PICTURES = "Pictures"  # the pictures folder in the session's home

# The tests' cursor theme, with every cursor name the compositor and Qt ask for: grim's
# pictures include the cursor, which a person would not count as part of the screen, so the
# cursors are empty unless a test asks for a visible pointer.
CURSOR_THEME = "e2e"
CURSOR_SIZE = 16
_CURSOR_NAMES = (
    "default left_ptr top_left_arrow left_arrow arrow up_arrow cross crosshair tcross wait watch "
    "progress left_ptr_watch half-busy ibeam text xterm vertical-text size_ver ns-resize "
    "v_double_arrow n-resize s-resize top_side bottom_side sb_v_double_arrow size_hor "
    "ew-resize h_double_arrow e-resize w-resize left_side right_side sb_h_double_arrow "
    "size_bdiag nesw-resize ne-resize sw-resize fd_double_arrow top_right_corner "
    "bottom_left_corner size_fdiag nwse-resize nw-resize se-resize bd_double_arrow "
    "top_left_corner bottom_right_corner blank split_v row-resize split_h col-resize "
    "pointing_hand pointer hand1 hand2 forbidden not-allowed crossed_circle whats_this help "
    "question_arrow openhand grab closedhand grabbing dnd-copy copy dnd-move move dnd-link "
    "alias dnd-none no-drop all-scroll fleur size_all X_cursor context-menu cell zoom-in "
    "zoom-out").split()


def _write_cursor_theme(root, name, colour=None):
    """An Xcursor theme in which every cursor is one transparent pixel, or with `colour`
    (r, g, b) an opaque square of CURSOR_SIZE pixels of it, its hot spot at the top left."""
    chunk_header = 36
    size = 1 if colour is None else CURSOR_SIZE
    pixel = struct.pack("<I", 0 if colour is None
                        else 0xFF000000 | colour[0] << 16 | colour[1] << 8 | colour[2])
    image = struct.pack("<9I", chunk_header, 0xFFFD0002, size, 1, size, size, 0, 0, 0) \
        + pixel * (size * size)
    cursor = b"Xcur" + struct.pack("<3I", 16, 0x10000, 1) \
        + struct.pack("<3I", 0xFFFD0002, size, 28) + image
    folder = os.path.join(root, name, "cursors")
    os.makedirs(folder)
    with open(os.path.join(root, name, "index.theme"), "w") as f:
        f.write(f"[Icon Theme]\nName={name}\n")
    for cursor_name in _CURSOR_NAMES:
        with open(os.path.join(folder, cursor_name), "wb") as f:
            f.write(cursor)


def _test_user():
    """(uid, gid) to run the session as: the test user when root (created if missing),
    else None for the current user."""
    return harness.system_user(TEST_USER) if os.getuid() == 0 else None


class InputClient(Process):
    """One of our own line-driven clients, wlinput or kwininput, fed one command a line;
    each answer comes once the compositor has read the input."""

    def __init__(self, args, env, log, user):
        self.args, self.log = args, log
        identity = {} if user is None else {"user": user[0], "group": user[1], "extra_groups": []}
        with open(log + ".err", "wb") as err:
            self.popen = subprocess.Popen(args, env=env, stdin=subprocess.PIPE,
                                          stdout=subprocess.PIPE, stderr=err, process_group=0,
                                          preexec_fn=harness._die_with_parent, **identity)
        self.pid = self.popen.pid
        if self._answer() != "ready":
            fail("the input client did not start\n" + self.output())

    def _answer(self):
        line = self.popen.stdout.readline().decode(errors="replace").strip()
        return line or f"no answer (exit code {self.popen.poll()})"

    def send(self, command):
        self.popen.stdin.write(command.encode() + b"\n")
        self.popen.stdin.flush()
        answer = self._answer()
        if answer != "ok":
            fail(f"input {command!r}: {answer}\n{self.output()}")


def client_beside_program(name):
    """One of our own clients of the compositor, built beside the program."""
    path = os.path.join(os.path.dirname(harness.PROGRAM), name)
    if not os.access(path, os.X_OK):
        fail(f"the rig's client {path} is not built")
    return path


# The palette and the surface, which take the same keys.
_MAIN_TITLES = ("Scrawlpad", "Scrawlpad Zeichenfläche")
# How long the compositor may take to hand a window shown or clicked the focus.
_FOCUS_WAIT = 1.5


class Window(namedtuple("Window", "title pid")):
    """A window by its title and its client's process. Not by the compositor's own id: a
    window that is hidden and shown again is a new toplevel on Wayland, with a new id."""


WindowState = namedtuple("WindowState",
                         "title pid rect frame visible fullscreen focused floating x11")
"""A client window as the compositor has it: its title, client process, client rectangle and
frame rectangle (with the decoration, drawn by the compositor or the client) on the output;
whether it is shown, full screen, has the keyboard focus, floats (is not tiled or maximized)
and is an X11 window of Xwayland."""


class WaylandSession(Session):
    """A private compositor, given by the subclass, with a known desktop picture, a session
    bus with or without the screenshot portal, and a private home, runtime and config
    directory. With `xwayland` the compositor runs an Xwayland server too, whose display is
    `x_display`."""

    rig = None  # the compositor's name in messages

    def __init__(self, width, height, portal=True, layout="us", xwayland=False,
                 cursor_colour=None):
        super().__init__(width, height)
        self.portal, self.layout, self.xwayland = portal, layout, xwayland
        self.cursor_colour = cursor_colour
        self.x_display = None
        self.user = None
        self.pointer_at = None

    # --- lifetime

    def _start(self):
        harness._remove_orphaned_dirs()
        self.user = _test_user()
        self.tmp = tempfile.mkdtemp(prefix=f"{harness._TMP_PREFIX}{os.getpid()}-")
        if self.user is not None:
            os.chown(self.tmp, *self.user)
        self.home = self._dir("home")
        self.runtime_dir = self._dir("runtime")
        os.chmod(self.runtime_dir, 0o700)
        self.config_dir = self._dir("home/.config")
        self.cursor_root = self._dir("cursors")
        _write_cursor_theme(self.cursor_root, CURSOR_THEME, self.cursor_colour)
        self.desktop_path = os.path.join(self.tmp, "desktop.png")
        make_test_picture(self.desktop_path, self.width, self.height)
        self.desktop = harness.Picture.load(self.desktop_path)
        self._dir("home/.cache")
        self._dir("home/.local/share")
        if self.user is not None:
            for folder, dirs, files in os.walk(self.tmp):
                for name in dirs + files:
                    os.chown(os.path.join(folder, name), *self.user)

        path = os.environ.get("PATH", "/usr/bin:/bin")
        self.env = {"PATH": path, "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime_dir,
                    "XDG_CONFIG_HOME": self.config_dir,
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
                    "XCURSOR_PATH": self.cursor_root, "XCURSOR_THEME": CURSOR_THEME,
                    "XCURSOR_SIZE": "24", "LANG": os.environ.get("LANG", "C.UTF-8")}
        self.env.update((k, v) for k, v in os.environ.items()
                        if k in harness._KEPT_ENV or k.startswith(harness._KEPT_ENV_PREFIXES))
        self._start_desktop()
        self.program = self._runnable(harness.PROGRAM)
        self.input = self._start_input()

    def _start_desktop(self):
        raise NotImplementedError

    def _start_input(self):
        raise NotImplementedError

    def _runnable(self, path):
        """The executable itself when the session's user may run it, else a copy of it in
        the session's folder: a build tree under root's home is closed to other users."""
        if self.run("test", "-x", path, check=False).returncode == 0:
            return path
        return self._copy(path)

    def _copy(self, path):
        """A copy of the file in the session's folder, which the session's user may read."""
        copy = os.path.join(self._dir("bin"), os.path.basename(path))
        shutil.copy2(path, copy)
        if self.user is not None:
            os.chown(copy, *self.user)
        return copy

    def _write(self, path, text):
        """A file of the text that the session's user owns."""
        with open(path, "w") as f:
            f.write(text)
        if self.user is not None:
            os.chown(path, *self.user)
        return path

    def _dir(self, relative):
        path = super()._dir(relative)
        if self.user is not None:
            os.chown(path, *self.user)
        return path

    def _spawn(self, args, env, name, pass_fds=()):
        process = Process(args, env, os.path.join(self.tmp, f"{name}-{len(self.processes)}"),
                          pass_fds, self.user)
        self.processes.append(process)
        return process

    def _start_client(self, kind, args, name):
        """One of our own line-driven clients (an InputClient or a kind of it), kept for the
        session."""
        client = kind(args, self.env, os.path.join(self.tmp, name), self.user)
        self.processes.append(client)
        return client

    def _start_input_client(self, executable, name):
        """Our own input client of the compositor, on the session's output and layout."""
        return self._start_client(
            InputClient, [executable, str(self.width), str(self.height), self.layout], name)

    def _bus_names(self):
        result = self.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames", check=False)
        return set(re.findall(r'string "([^"]+)"', result.stdout.decode()))

    def _wait_bus_name(self, name, timeout=15):
        wait_until(lambda: name in self._bus_names(), timeout, f"{name} did not appear on the bus")

    def _start_pipewire(self):
        self._spawn(["pipewire"], self.env, "pipewire")
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, "pipewire-0")), 10,
                   "pipewire opened no socket")

    def _start_portal_front_end(self):
        """The portal front end, which reads which back ends there are when it starts: after
        them."""
        self._spawn(["/usr/libexec/xdg-desktop-portal", "--replace"], self.env, "portal")
        self._wait_bus_name("org.freedesktop.portal.Desktop")

    # --- commands in the session

    def run(self, *args, timeout=20, check=True, stdin=None):
        """Runs a command in the session, as its user, and returns the finished process
        with its standard output and error as bytes."""
        identity = {} if self.user is None else {"user": self.user[0], "group": self.user[1],
                                                  "extra_groups": []}
        result = subprocess.run(list(args), env=self.env, timeout=timeout, input=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                cwd=self.tmp, **identity)
        if check and result.returncode != 0:
            fail(f"{' '.join(args)} failed ({result.returncode}): "
                 f"{result.stderr.decode(errors='replace').strip()}")
        return result

    # --- the screen

    def screenshot(self, path=None, pointer=False):
        """The output as the compositor reads it, with the pointer only if asked for."""
        raise NotImplementedError

    def set_test_desktop(self):
        """The desktop picture is the compositor's background from the start."""

    def set_background(self, picture_path):
        raise NotImplementedError

    def set_desktop(self, picture_path, exclude=None):
        self.desktop = harness.Picture.load(picture_path)
        self.set_background(picture_path)
        self.wait_desktop_shown(exclude or [], "the new desktop picture", timeout=10)

    @property
    def pictures_dir(self):
        return os.path.join(self.home, PICTURES)

    def portal_files(self):
        """The desktops' back ends save each screenshot in the pictures folder."""
        return [os.path.join(self.pictures_dir, name) for name in os.listdir(self.pictures_dir)]

    # --- windows

    def window_list(self):
        raise NotImplementedError

    def windows(self, name_regex):
        """The visible windows whose title matches the regular expression."""
        found = []
        for state in self.window_list():
            window = Window(name_regex, state.pid)
            if state.visible and re.search(name_regex, state.title) and window not in found:
                found.append(window)
        return found

    def state(self, window):
        """The compositor's state of the window, visible or not."""
        states = [w for w in self.window_list()
                  if w.pid == window.pid and re.search(window.title, w.title)]
        states.sort(key=lambda w: not w.visible)
        if not states:
            fail(f"no window titled /{window.title}/ of process {window.pid} in {self.rig}")
        return states[0]

    def window_geometry(self, window):
        """The window's client area and frame on the output, with the frame's extents
        (left, right, top, bottom)."""
        state = self.state(window)
        client, frame = state.rect, state.frame
        return harness.Geometry(client, frame, (client.x - frame.x, frame.right - client.right,
                                                client.y - frame.y, frame.bottom - client.bottom))

    def activate(self, window):
        """Nothing but real input may move the focus, so this only waits until the window
        has it. Between the palette and the surface the program's keys are the same: where
        the other of the two has the focus, as the palette does after a click on it, the keys
        go there, as a user's would, said in the output. Any other window, a dialog above all,
        must have the focus itself."""
        try:
            wait_until(lambda: self.state(window).focused, _FOCUS_WAIT)
        except harness.TestFailure:
            focused = [w for w in self.window_list() if w.focused]
            holder = (f"/{focused[0].title}/ of process {focused[0].pid}" if focused
                      else "no window")
            if not (focused and focused[0].pid == window.pid
                    and any(re.search(window.title, t) for t in _MAIN_TITLES)
                    and focused[0].title in _MAIN_TITLES):
                fail(f"window /{window.title}/ has no keyboard focus; {holder} has")
            print(f"NOTE ({self.rig}): /{window.title}/ has no keyboard focus; the keys go to "
                  f"the program's window {holder}, which has it", flush=True)

    def close_window(self, window):
        raise NotImplementedError

    # --- input

    def pointer(self):
        return self.pointer_at

    def move_pointer(self, x, y):
        self.input.send(f"move {x} {y}")
        self.pointer_at = (x, y)

    def set_layout_extent(self, width, height):
        """The size of the output layout that pointer positions are taken in, from now on."""
        self.input.send(f"extent {width} {height}")

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.click_here(button)

    def click_here(self, button=1):
        self.input.send(f"down {button}")
        self.input.send(f"up {button}")

    def wheel(self, turns):
        self.input.send(f"wheel {turns}")

    def press_button(self, x, y, button=1):
        self.move_pointer(x, y)
        self.input.send(f"down {button}")

    def release_button(self, button=1):
        self.input.send(f"up {button}")

    def drag(self, points, button=1):
        self.press_button(*points[0], button)
        for x, y in points[1:]:
            self.move_pointer(x, y)
        self.release_button(button)

    @contextlib.contextmanager
    def holding(self, keysym):
        self.input.send(f"keydown {keysym}")
        try:
            yield
        finally:
            self.input.send(f"keyup {keysym}")

    def key(self, keysym, window=None):
        """Presses a key combination such as "ctrl+s" or "Return"."""
        if window is not None:
            self.activate(window)
        self.input.send(f"key {keysym}")

    def type_text(self, text, window=None):
        if window is not None:
            self.activate(window)
        self.input.send(f"type {text}")

    # --- the clipboard

    def clipboard_types(self):
        result = self.run("wl-paste", "--list-types", check=False)
        return result.stdout.decode(errors="replace").split() if result.returncode == 0 else []

    def clipboard(self, target="text/plain"):
        return self.run("wl-paste", "--no-newline", "--type", target).stdout

    def clear_clipboard(self):
        self.run("wl-copy", "--clear")

    # --- the program

    def start_program(self, extra_env=None, args=()):
        env = dict(self.env, QT_QPA_PLATFORM="wayland",
                   # No printer: CUPS is sought on a socket nothing listens on, with no
                   # client.conf, and without the session's own system bus no printer on the
                   # network.
                   CUPS_SERVER=os.path.join(self.tmp, "no-cups.sock"),
                   CUPS_SERVERROOT=self._dir("cups-client"),
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(self.tmp, "no-bus"),
                   NO_AT_BRIDGE="1", **harness.PROGRAM_LANGUAGE)
        env.update(extra_env or {})
        env = {k: v for k, v in env.items() if v is not None}
        program = self._spawn([self.program, *args], env, f"program-{len(self.programs)}")
        self.programs.append(program)
        return program


def on_rig(scenario, rig):
    """The scenario as one of harness.main's, run with the session class of that rig."""
    def run():
        scenario(rig)

    run.__name__ = f"{scenario.__name__}_on_{rig.rig}"
    return run
