"""The KDE Plasma rig of the Wayland end-to-end tests: KWin on a virtual output of the
session's size (llvmpipe), its own session bus, the known picture on a desktop window of
ours, xdg-desktop-portal with the KDE back end, screenshots from KWin's ScreenShot2 service,
windows and their state from a KWin script, the clipboard through wl-clipboard, and input
through KWin's fake input device, driven by our own client, kwininput.

KWin gives its fake input and its screenshots only to programs whose desktop file asks for
them; the rig writes those files for its own two helpers into the session's data folder
before KWin starts, as a desktop's packages do for theirs. Debian's kwin_wayland carries a
file capability that an unprivileged run refuses, so a plain copy of it runs.
"""

import contextlib
import json
import os
import re
import shutil
import subprocess

import harness
from harness import Rect, fail, wait_until
from wayland_harness import (PICTURES, InputClient, WaylandSession, WindowState,
                             client_beside_program)

SOCKET = "wayland-kwin"
PORTAL_BACK_END = "org.freedesktop.impl.portal.desktop.kde"
SYSTEM_PYTHON = "/usr/bin/python3"
PROGRAM_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                             "com.kestrelworks.Scrawlpad.desktop.in")

# Plasma's own settings files, read at KWin's start. No animations: every change shows at
# once, as under sway; the tests' cursor theme, empty unless a test asks for a visible pointer, as a screenshot of the portal has the pointer;
# one window rule that forces every window to go without KWin's frame, as sway's windows have
# none: Breeze draws its outline a pixel beyond the frame, on the desktop that the tests
# compare around each window.
_SETTINGS = {
    "kdeglobals": "[KDE]\nAnimationDurationFactor=0\n",
    "kwinrulesrc": "[General]\ncount=1\nrules=1\n\n[1]\nDescription=no frames\n"
                   "noborder=true\nnoborderrule=2\n",
    "kcminputrc": "[Mouse]\ncursorTheme=e2e\ncursorSize=24\n",
    "kxkbrc": "[Layout]\nUse=true\nLayoutList={layout}\n",
}

_DESKTOP_FILE = """[Desktop Entry]
Type=Application
Name={name}
Exec={exec}
NoDisplay=true
{grant}
"""


class _Helper(InputClient):
    """One of the rig's line-driven helpers: `ask` returns its answer to a command."""

    def ask(self, command):
        self.popen.stdin.write(command.encode() + b"\n")
        self.popen.stdin.flush()
        answer = self._answer()
        if answer.startswith("error:") or answer.startswith("no answer"):
            fail(f"{os.path.basename(self.args[-2 if len(self.args) > 2 else -1])} "
                 f"{command!r}: {answer}\n{self.output()}")
        return answer


def _service_exec(name):
    """The program that D-Bus would start for the name, from its service file."""
    path = f"/usr/share/dbus-1/services/{name}.service"
    with contextlib.suppress(OSError), open(path) as f:
        found = re.search(r"^Exec=(\S+)", f.read(), re.M)
        if found:
            return found.group(1)
    fail(f"{path} names no program: is xdg-desktop-portal-kde installed?")


class KdeSession(WaylandSession):
    """A private KWin on a virtual output with the known desktop picture on its desktop."""

    rig = "KDE"

    # --- lifetime

    def _start_desktop(self):
        self._dir(f"home/{PICTURES}")
        input_client = os.path.realpath(
            self._runnable(client_beside_program("scrawlpad_kwininput")))
        self._grant("scrawlpad-e2e-input", input_client,
                    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input")
        # A copy of the interpreter of its own: KWin grants by the executable's first desktop
        # file, and the system's Python has one already.
        python = self._copy(os.path.realpath(SYSTEM_PYTHON))
        self._grant("scrawlpad-e2e-bus", python,
                    "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2")
        self._install_program_entry()
        for name, text in _SETTINGS.items():
            self._write(os.path.join(self.config_dir, name), text.format(layout=self.layout))
        # KWin looks the grants up in KDE's cache of desktop files: made before KWin starts,
        # it has them from KWin's first look on, where one KWin made itself may come late.
        self.run("kbuildsycoca5", "--noincremental", timeout=30)
        self._start_bus()
        self._start_kwin()
        self.bus_helper = self._helper(
            [python, self._copy(os.path.join(os.path.dirname(__file__), "kwin",
                                                    "kwin_bus.py")), self.tmp], "kwin-bus")
        self.desktop_client = self._helper(
            [self._runnable(client_beside_program("scrawlpad_kwindesktop")),
             self._as_ppm(self.desktop_path)], "kwindesktop")
        if self.portal:
            self._start_portals()
        self.wait_desktop_shown([], "the desktop window with the desktop picture", timeout=10)
        self._input_client = input_client

    def _start_input(self):
        client = self._start_input_client(self._input_client, "kwininput")
        # KWin puts the pointer in the output's middle, where the first window comes: away
        # from it, as it would not show a tooltip there, and off the corners' actions.
        client.send(f"move {self.width - 1} {self.height // 2}")
        self.pointer_at = (self.width - 1, self.height // 2)
        return client

    def _install_program_entry(self):
        """The program's own desktop entry as its package installs it, naming the program this
        session runs: KWin grants it its screenshot interface by that entry alone."""
        program = os.path.realpath(self._runnable(harness.PROGRAM))
        with open(PROGRAM_ENTRY) as f:
            text = f.read().replace("@SCRAWLPAD_INSTALLED_PROGRAM@", program)
        self._write(os.path.join(self._dir("home/.local/share/applications"),
                                 "com.kestrelworks.Scrawlpad.desktop"), text)

    def _grant(self, name, executable, grant):
        """A desktop file that gives the executable KWin's restricted interfaces."""
        folder = self._dir("home/.local/share/applications")
        self._write(os.path.join(folder, f"{name}.desktop"),
                    _DESKTOP_FILE.format(name=name, exec=executable, grant=grant))

    def _helper(self, args, name):
        return self._start_client(_Helper, args, name)

    def _start_kwin(self):
        kwin = self._copy(shutil.which("kwin_wayland") or fail("kwin_wayland is not installed"))
        args = [kwin, "--virtual", "--no-lockscreen", "--socket", SOCKET,
                "--width", str(self.width), "--height", str(self.height)]
        if self.xwayland:
            fail("the KDE rig starts no Xwayland: KWin ran no program given to it here, so "
                 "its X display could not be learnt")
        self.kwin = self._spawn(args, self.env, "kwin")

        def up():
            if not self.kwin.running():
                fail("KWin ended at its start\n" + self.kwin.output())
            return os.path.exists(os.path.join(self.runtime_dir, SOCKET)) and \
                "org.kde.KWin" in self._bus_names()

        wait_until(up, 20, "KWin opened no Wayland socket or took no name on the bus")
        self.env.update(WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="KDE")

    def _start_portals(self):
        # The front end reads which back ends there are when it starts: after them.
        self._spawn([_service_exec(PORTAL_BACK_END)], dict(self.env, QT_QPA_PLATFORM="wayland"),
                    "portal-kde")
        self._wait_bus_name(PORTAL_BACK_END)
        self._start_portal_front_end()

    # --- the screen

    def _as_ppm(self, picture_path):
        """The picture as a binary PPM that the session's user may read."""
        self.ppm_count = getattr(self, "ppm_count", 0) + 1
        path = os.path.join(self.tmp, f"background-{self.ppm_count}.ppm")
        harness.Picture.load(picture_path).save(path)
        if self.user is not None:
            os.chown(path, *self.user)
        return path

    def screenshot(self, path=None, pointer=False):
        """The output as KWin's ScreenShot2 service reads it, without the pointer unless
        asked for."""
        shot = os.path.join(self.tmp, "shot.ppm")
        self.bus_helper.ask(f"{'pointershot' if pointer else 'shot'} {shot}")
        with open(shot, "rb") as f:
            self.last_screenshot = harness.Picture.from_ppm(f.read())
        os.remove(shot)
        if path:
            self.last_screenshot.save(path)
        return self.last_screenshot

    def set_background(self, picture_path):
        self.desktop_client.ask(f"show {self._as_ppm(picture_path)}")

    # --- the clipboard

    def clipboard_types(self):
        """KWin tells a data-control client of no selection while there is none, where
        wl-paste waits for one: no answer within a moment is an empty clipboard."""
        try:
            result = self.run("wl-paste", "--list-types", check=False, timeout=2)
        except subprocess.TimeoutExpired:
            return []
        return result.stdout.decode(errors="replace").split() if result.returncode == 0 else []

    # --- windows

    def window_list(self):
        return [WindowState(w["title"], w["pid"], Rect(*w["buffer"]), Rect(*w["frame"]),
                            w["visible"], w["fullscreen"], w["focused"], not w["fullscreen"],
                            w["x11"])
                for w in json.loads(self.bus_helper.ask("windows"))]

    def close_window(self, window):
        """Asks the window to close, as its close button would."""
        self.bus_helper.ask(f"close {window.pid} {window.title}")


class KdePortalSession(KdeSession):
    """The KDE rig with KWin's own read switched off in the program, whose screen then comes
    through the KDE portal."""

    rig = "KDE portal"

    def start_program(self, extra_env=None, args=()):
        return super().start_program(dict(extra_env or {}, SCRAWLPAD_NO_SCREENCOPY="1"), args)
