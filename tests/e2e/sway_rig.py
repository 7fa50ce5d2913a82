"""The sway rig of the Wayland end-to-end tests: a headless sway (pixman renderer, no input
devices) at a fixed output size with the known picture as its background, pipewire,
xdg-desktop-portal with xdg-desktop-portal-wlr, screenshots with grim, windows from sway's
tree, the clipboard with wl-paste, and input through our own persistent virtual pointer and
keyboard client, wlinput."""

import contextlib
import json
import os
import re

import harness
from harness import Rect, fail, wait_until
from wayland_harness import CURSOR_THEME, WaylandSession, WindowState, client_beside_program

OUTPUT = "HEADLESS-1"
PORTAL_FILE = "/tmp/out.png"  # the wlroots portal has grim write every screenshot there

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


def _tree_nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _tree_nodes(child)


def _background_drawn_by(path):
    """Whether a swaybg process shows the picture file."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args[0].endswith(b"swaybg") and path.encode() in args:
            return True
    return False


class SwaySession(WaylandSession):
    """A private headless sway with the known desktop picture as its background."""

    rig = "sway"

    # --- lifetime

    def _start_desktop(self):
        self._start_sway()
        self._start_bus()
        if self.portal:
            self._start_portals()
        self.wait_desktop_shown([], "sway's background with the desktop picture", timeout=10)

    def _start_input(self):
        return self._start_input_client(
            self._runnable(client_beside_program("scrawlpad_wlinput")), "wlinput")

    def _start_sway(self):
        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(_SWAY_CONFIG.format(output=OUTPUT, width=self.width, height=self.height,
                                        desktop=self.desktop_path, cursor_theme=CURSOR_THEME,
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
        self._start_pipewire()
        self._spawn(["/usr/libexec/xdg-desktop-portal-wlr", "--loglevel", "INFO"], self.env,
                    "portal-wlr")
        self._wait_bus_name("org.freedesktop.impl.portal.desktop.wlr")
        # The front end offers screenshots only with a back end that can ask the user for
        # access, which the wlroots one cannot: the GTK one does, as on a real desktop.
        self._spawn(["/usr/libexec/xdg-desktop-portal-gtk"], self.env, "portal-gtk")
        self._wait_bus_name("org.freedesktop.impl.portal.desktop.gtk")
        self._start_portal_front_end()

    def add_output(self, width, height, background):
        """A second headless output right of the first, as a monitor plugged in, showing the
        picture; its name. Pointer positions are taken in the layout of both from then on."""
        before = {o["name"] for o in self._outputs()}
        self.sway("create_output")
        added = wait_until(lambda: [o["name"] for o in self._outputs() if o["name"] not in before],
                           10, "sway made no output")[0]
        self.sway("output", added, "mode", f"{width}x{height}", "position", str(self.width), "0",
                  "bg", background, "stretch")
        wait_until(lambda: self.output_rect(added) == Rect(self.width, 0, width, height), 10,
                   f"sway shows no {added} of {width} x {height} right of {OUTPUT}")
        wait_until(lambda: _background_drawn_by(background), 10, "swaybg did not take the picture")
        self.set_layout_extent(self.width + width, max(self.height, height))
        return added

    def output_rect(self, name):
        """Where the output lies in the layout; None while it is off."""
        rects = [Rect(o["rect"]["x"], o["rect"]["y"], o["rect"]["width"], o["rect"]["height"])
                 for o in self._outputs() if o["name"] == name and o["active"]]
        return rects[0] if rects else None

    def _outputs(self):
        return json.loads(self.run("swaymsg", "--raw", "-t", "get_outputs").stdout)

    def sway(self, *command):
        """Runs a sway command and fails unless every part of it succeeded."""
        answers = json.loads(self.run("swaymsg", "--raw", *command).stdout)
        if not all(a.get("success") for a in answers):
            fail(f"swaymsg {' '.join(command)}: {answers}")

    # --- the screen

    shown_output = OUTPUT  # the output that screenshot() reads

    def screenshot(self, path=None, pointer=False):
        """The output as grim reads it from the compositor, with the pointer if asked for;
        the headless output draws its pointer into the picture itself, so that grim's
        pictures hold it either way."""
        blob = self.run("grim", *(["-c"] if pointer else []), "-o", self.shown_output, "-t",
                        "ppm", "-").stdout
        self.last_screenshot = harness.Picture.from_ppm(blob)
        if path:
            self.last_screenshot.save(path)
        return self.last_screenshot

    def set_background(self, picture_path):
        self.sway("output", OUTPUT, "bg", picture_path, "stretch")
        wait_until(lambda: _background_drawn_by(picture_path), 10,
                   "swaybg did not take the picture")

    def portal_files(self):
        return [PORTAL_FILE] if os.path.exists(PORTAL_FILE) else []

    # --- windows

    def tree(self):
        return json.loads(self.run("swaymsg", "--raw", "-t", "get_tree").stdout)

    def window_list(self):
        """Every window of a client in sway's tree."""
        # No borders: the frame is the client area.
        return [WindowState(node.get("name") or "", node["pid"], rect, rect,
                            bool(node.get("visible")), node.get("fullscreen_mode") == 1,
                            bool(node.get("focused")), node["type"] == "floating_con",
                            node.get("shell") == "xwayland")
                for node in _tree_nodes(self.tree())
                if node["type"] in ("con", "floating_con") and node.get("pid") is not None
                for rect in [Rect(node["rect"]["x"], node["rect"]["y"], node["rect"]["width"],
                                  node["rect"]["height"])]]

    def _con_id(self, window):
        nodes = [n for n in _tree_nodes(self.tree())
                 if n.get("pid") == window.pid and re.search(window.title, n.get("name") or "")]
        nodes.sort(key=lambda n: not n.get("visible"))
        if not nodes:
            fail(f"no window titled /{window.title}/ of process {window.pid} in sway's tree")
        return nodes[0]["id"]

    def close_window(self, window):
        self.sway(f"[pid={window.pid}]", "kill")
