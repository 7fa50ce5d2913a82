"""Drives the real program under a headless sway for the Wayland end-to-end tests.

`WaylandSession` is the Wayland counterpart of harness.Session, with the same lifetime,
evidence and screen comparisons: a headless sway (pixman renderer, no input devices) at a
fixed output size with a known picture as its background, a private session bus with
pipewire, xdg-desktop-portal and xdg-desktop-portal-wlr (optional, for the test without a
portal), screenshots with grim, windows from sway's tree, the clipboard with wl-paste, and
input through our own persistent virtual pointer and keyboard client, wlinput.

sway refuses to run as root, so as root (CI) everything runs as an unprivileged user that
is created once; otherwise as the current user.
"""

import contextlib
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
from collections import namedtuple

import harness
from harness import Process, Rect, Session, fail, make_test_picture, wait_until

TEST_USER = "scrawlpad-e2e"
OUTPUT = "HEADLESS-1"
PORTAL_FILE = "/tmp/out.png"  # the wlroots portal has grim write every screenshot there

# Every cursor name the compositor and Qt ask for: grim's pictures include the cursor,
# which a person would not count as part of the screen, so the tests' cursors are empty.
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


def _write_empty_cursor_theme(root, name):
    """An Xcursor theme in which every cursor is one transparent pixel."""
    chunk_header = 36
    image = struct.pack("<9I", chunk_header, 0xFFFD0002, 1, 1, 1, 1, 0, 0, 0) + b"\0" * 4
    cursor = b"Xcur" + struct.pack("<3I", 16, 0x10000, 1) + struct.pack("<3I", 0xFFFD0002, 1, 28) \
        + image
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


_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# No service folder: nothing is started on demand, so without the portals the program finds
# no portal at all, as on a desktop that has none.

_SWAY_CONFIG = """output {output} mode {width}x{height} position 0 0 bg {desktop} stretch
seat seat0 xcursor_theme {cursor_theme} 24
default_border none
default_floating_border none
focus_follows_mouse no
floating_minimum_size 1 x 1
xwayland {xwayland}
"""
# sway holds floating X11 windows to a least size larger than the collapsed palette; with
# none, the palette keeps its own size through Xwayland as it does on Wayland.


class InputClient(Process):
    """wlinput, fed one command a line; each answer comes once sway has read the input."""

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


class Window(namedtuple("Window", "title pid")):
    """A window by its title and its client's process. Not by sway's node: a window that
    is hidden and shown again is a new toplevel on Wayland, with a new node."""


def _tree_nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _tree_nodes(child)


class WaylandSession(Session):
    """A private headless sway with a known desktop picture, a session bus with or without
    the screenshot portal, and a private home, runtime and config directory. With `xwayland`
    sway runs an Xwayland server too, whose display is `x_display`."""

    def __init__(self, width, height, portal=True, layout="us", xwayland=False):
        super().__init__(width, height)
        self.portal, self.layout, self.xwayland = portal, layout, xwayland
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
        cursor_root = self._dir("cursors")
        _write_empty_cursor_theme(cursor_root, "empty")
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
                    "XCURSOR_PATH": cursor_root, "XCURSOR_THEME": "empty", "XCURSOR_SIZE": "24",
                    "LANG": os.environ.get("LANG", "C.UTF-8")}
        self.env.update((k, v) for k, v in os.environ.items()
                        if k in harness._KEPT_ENV or k.startswith(harness._KEPT_ENV_PREFIXES))
        self._start_sway()
        self._start_bus()
        if self.portal:
            self._start_portals()
        self.wait_desktop_shown([], "sway's background with the desktop picture", timeout=10)
        self.program = self._runnable(harness.PROGRAM)
        self.input = InputClient([self._runnable(_input_client()), str(self.width),
                                  str(self.height), self.layout],
                                 self.env, os.path.join(self.tmp, "wlinput"), self.user)
        self.processes.append(self.input)

    def _runnable(self, path):
        """The executable itself when the session's user may run it, else a copy of it in
        the session's folder: a build tree under root's home is closed to other users."""
        if self.run("test", "-x", path, check=False).returncode == 0:
            return path
        copy = os.path.join(self._dir("bin"), os.path.basename(path))
        shutil.copy2(path, copy)
        os.chown(copy, *self.user)
        return copy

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

    def _start_sway(self):
        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(_SWAY_CONFIG.format(output=OUTPUT, width=self.width, height=self.height,
                                        desktop=self.desktop_path, cursor_theme="empty",
                                        xwayland="enable" if self.xwayland else "disable"))
        sway = self._spawn(["sway", "--config", config],
                           dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                                WLR_LIBINPUT_NO_DEVICES="1", WLR_HEADLESS_OUTPUTS="1"), "sway")

        def sockets():
            if not sway.running():
                fail("sway ended at its start\n" + sway.output())
            names = os.listdir(self.runtime_dir)
            display = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            return (display[0], ipc[0]) if display and ipc else None

        display, ipc = wait_until(sockets, 15, "sway opened no Wayland or IPC socket")
        self.env.update(WAYLAND_DISPLAY=display, SWAYSOCK=os.path.join(self.runtime_dir, ipc),
                        XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway")
        wait_until(lambda: self._output_ready(), 10, f"sway shows no {OUTPUT} of the given size")
        if self.xwayland:
            self.x_display = self._xwayland_display()

    def _xwayland_display(self):
        """The display of sway's Xwayland, as sway hands it to the programs it starts."""
        path = os.path.join(self.tmp, "x-display")
        self.sway("exec", f"printenv DISPLAY > {path}.part && mv {path}.part {path}")

        def written():
            with contextlib.suppress(FileNotFoundError), open(path) as f:
                return f.read().strip()
            return None

        display = wait_until(written, 10, "sway gave its programs no X display")
        if not re.fullmatch(r":\d+", display):
            fail(f"sway gave its programs the X display {display!r}")
        return display

    def _output_ready(self):
        result = self.run("swaymsg", "--raw", "-t", "get_outputs", check=False)
        if result.returncode != 0:
            return False
        outputs = json.loads(result.stdout)
        return any(o["name"] == OUTPUT and o["active"] and
                   (o["rect"]["width"], o["rect"]["height"]) == (self.width, self.height)
                   for o in outputs)

    def _start_bus(self):
        socket = os.path.join(self.tmp, "bus")
        config = os.path.join(self.tmp, "bus.conf")
        with open(config, "w") as f:
            f.write(_BUS_CONFIG.format(socket=socket))
        self._spawn(["dbus-daemon", "--nofork", "--nopidfile", f"--config-file={config}"],
                    self.env, "dbus")
        wait_until(lambda: os.path.exists(socket), 10, "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket

    def _bus_names(self):
        result = self.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames", check=False)
        return set(re.findall(r'string "([^"]+)"', result.stdout.decode()))

    def _wait_bus_name(self, name):
        wait_until(lambda: name in self._bus_names(), 15, f"{name} did not appear on the bus")

    def _start_portals(self):
        # The program removes the portal's file after reading it; one left behind by another
        # user would make every screenshot fail.
        shared = PORTAL_FILE
        owner = self.user[0] if self.user is not None else os.getuid()
        if os.path.lexists(shared) and os.lstat(shared).st_uid != owner:
            if os.getuid() != 0:
                fail(f"{shared}, where the wlroots portal writes its screenshots, belongs to "
                     "another user")
            os.remove(shared)
        # The wlroots portal needs pipewire up when it starts, and the portal front end reads
        # which back ends there are when it starts: each waits for the one before it.
        self._spawn(["pipewire"], self.env, "pipewire")
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, "pipewire-0")), 10,
                   "pipewire opened no socket")
        self._spawn(["/usr/libexec/xdg-desktop-portal-wlr", "--loglevel", "INFO"], self.env,
                    "portal-wlr")
        self._wait_bus_name("org.freedesktop.impl.portal.desktop.wlr")
        # The front end offers screenshots only with a back end that can ask the user for
        # access, which the wlroots one cannot: the GTK one does, as on a real desktop.
        self._spawn(["/usr/libexec/xdg-desktop-portal-gtk"], self.env, "portal-gtk")
        self._wait_bus_name("org.freedesktop.impl.portal.desktop.gtk")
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

    def sway(self, *command):
        """Runs a sway command and fails unless every part of it succeeded."""
        answers = json.loads(self.run("swaymsg", "--raw", *command).stdout)
        if not all(a.get("success") for a in answers):
            fail(f"swaymsg {' '.join(command)}: {answers}")

    # --- the screen

    def screenshot(self, path=None):
        """The output as grim reads it from the compositor."""
        blob = self.run("grim", "-o", OUTPUT, "-t", "ppm", "-").stdout
        self.last_screenshot = harness.Picture.from_ppm(blob)
        if path:
            self.last_screenshot.save(path)
        return self.last_screenshot

    def set_test_desktop(self):
        """The desktop picture is sway's background from the start."""

    def set_desktop(self, picture_path, exclude=None):
        self.desktop = harness.Picture.load(picture_path)
        self.sway("output", OUTPUT, "bg", picture_path, "stretch")
        self.wait_desktop_shown(exclude or [], "the new desktop picture", timeout=10)

    # --- windows

    def tree(self):
        return json.loads(self.run("swaymsg", "--raw", "-t", "get_tree").stdout)

    def views(self):
        """Every window of a client in sway's tree, as sway's node dictionaries."""
        return [n for n in _tree_nodes(self.tree())
                if n["type"] in ("con", "floating_con") and n.get("pid") is not None]

    def windows(self, name_regex):
        """The visible windows whose title matches the regular expression."""
        found = []
        for node in self.views():
            window = Window(name_regex, node["pid"])
            if node.get("visible") and re.search(name_regex, node.get("name") or "") \
                    and window not in found:
                found.append(window)
        return found

    def view(self, window):
        """sway's node of the window, visible or not."""
        nodes = [n for n in self.views() if n["pid"] == window.pid and
                 re.search(window.title, n.get("name") or "")]
        nodes.sort(key=lambda n: not n.get("visible"))
        if not nodes:
            fail(f"no window titled /{window.title}/ of process {window.pid} in sway's tree")
        return nodes[0]

    def window_geometry(self, window):
        """The window's client area on the output; there are no frames."""
        node = self.view(window)
        box = node["rect"]
        client = Rect(box["x"], box["y"], box["width"], box["height"])
        return harness.Geometry(client, client, (0, 0, 0, 0))

    def activate(self, window):
        self.sway(f"[con_id={self.view(window)['id']}]", "focus")
        wait_until(lambda: self.view(window).get("focused"), 5,
                   f"window /{window.title}/ did not get the focus")

    # --- input

    def pointer(self):
        return self.pointer_at

    def move_pointer(self, x, y):
        self.input.send(f"move {x} {y}")
        self.pointer_at = (x, y)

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

    # --- the program

    def start_program(self, extra_env=None, args=()):
        env = dict(self.env, QT_QPA_PLATFORM="wayland",
                   # No printer: CUPS is sought on a socket nothing listens on, with no
                   # client.conf, and without a system bus no printer on the network.
                   CUPS_SERVER=os.path.join(self.tmp, "no-cups.sock"),
                   CUPS_SERVERROOT=self._dir("cups-client"),
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(self.tmp, "no-bus"),
                   NO_AT_BRIDGE="1")
        env.update(extra_env or {})
        program = self._spawn([self.program, *args], env, f"program-{len(self.programs)}")
        self.programs.append(program)
        return program


def _input_client():
    """wlinput is built beside the program."""
    path = os.path.join(os.path.dirname(harness.PROGRAM), "scrawlpad_wlinput")
    if not os.access(path, os.X_OK):
        fail(f"the input client {path} is not built")
    return path
