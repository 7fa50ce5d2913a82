"""The GNOME rig of the Wayland end-to-end tests: a headless GNOME Shell on one virtual
monitor of the session's size, with its own session and system buses, the known picture as
its background, xdg-desktop-portal with the GNOME back end and the Shell's own access
dialog, screenshots by the Shell's screenshot service, windows and their state from the
Shell's window list, the clipboard from the Shell's, and input from the Shell's virtual
pointer and keyboard, which mutter's seat hands on as it does a real device's events.

The Shell runs in unsafe mode so that the rig may ask it through Eval: that is the rig's
way in, never the program's. The top bar is hidden, as it would show a clock in every
screenshot; its room at the top stays the work area's edge.
"""

import ast
import base64
import json
import os
import re

import harness
from harness import Rect, fail, wait_until
from wayland_harness import PICTURES, WaylandSession, WindowState

DISPLAY_NAME = "wayland-gnome"

# Settings through GLib's key file back end: no dconf service is needed, and the Shell reads
# them at its start. No animations: every change shows at once, as under sway.
_SETTINGS = """[org/gnome/desktop/background]
picture-uri='file://{desktop}'
picture-uri-dark='file://{desktop}'
picture-options='stretched'

[org/gnome/desktop/interface]
enable-animations=false
cursor-theme='e2e'
cursor-size=24

[org/gnome/desktop/input-sources]
sources=[('xkb', '{layout}')]

[org/gnome/shell]
welcome-dialog-last-shown-version='999'

[org/gnome/mutter]
center-new-windows={centred}
"""

# The modifier names of xdotool's key syntax, as the keys that hold them.
_MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L",
              "alt": "Alt_L", "super": "Super_L"}
# mutter draws no decorations for Wayland clients, so Qt draws its own around each of its
# windows and dialogs that is not full screen (menus have none), as part of the window: 3 pixels left, right and bottom
# and a title bar of 30 above.
_QT_DECORATION = (3, 3, 30, 3)
# The Shell's pointer state holds the left button as 1 << 8, the right as 1 << 9 and the
# middle as 1 << 10.
_BUTTON_MASKS = {1: 1 << 8, 2: 1 << 10, 3: 1 << 9}

# Made once in the Shell and kept there: a pointer and a keyboard of mutter's seat.
_DEVICES = """
const C = imports.gi.Clutter;
if (!globalThis.scrawlpadInput) {
    const seat = C.get_default_backend().get_default_seat();
    globalThis.scrawlpadInput = {
        pointer: seat.create_virtual_device(C.InputDeviceType.POINTER_DEVICE),
        keyboard: seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE),
    };
}
const now = imports.gi.GLib.get_monotonic_time();
const {pointer, keyboard} = globalThis.scrawlpadInput;
"""

_WINDOWS = """
const Meta = imports.gi.Meta;
global.display.list_all_windows().map(w => {
    const r = w.get_frame_rect();
    const actor = w.get_compositor_private();
    return [w.get_title() || "", w.get_pid(), [r.x, r.y, r.width, r.height],
            Boolean(actor && actor.visible && w.showing_on_its_workspace() && !w.minimized),
            w.is_fullscreen(), w.has_focus(), w.get_maximized() === 0,
            w.get_client_type() === Meta.WindowClientType.X11,
            [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG,
             Meta.WindowType.MODAL_DIALOG].includes(w.get_window_type())];
})
"""

_ACCESS_DIALOG = """
(() => {
    const dialog = imports.ui.main.shellAccessDialogDBusService._accessDialog;
    if (!dialog || !dialog.mapped)
        return null;
    const texts = [];
    const walk = actor => {
        if (actor instanceof imports.gi.St.Label && actor.visible)
            texts.push(actor.text);
        actor.get_children().forEach(walk);
    };
    walk(dialog.contentLayout);
    const buttons = dialog.buttonLayout.get_children().map(b => {
        const [x, y] = b.get_transformed_position();
        const [w, h] = b.get_transformed_size();
        return [b.label, Math.round(x), Math.round(y), Math.round(w), Math.round(h),
                b.reactive];
    });
    return {texts, buttons};
})()
"""


def _js(value):
    return json.dumps(value)


class ShellInput:
    """Input commands as events of the Shell's virtual pointer and keyboard. A move is
    waited for until the Shell's pointer is there and a button until the Shell has it;
    keys go to the seat in their order."""

    def __init__(self, session):
        self.session = session

    def send(self, command):
        verb, _, rest = command.partition(" ")
        getattr(self, "_" + verb)(rest)

    def _move(self, rest):
        x, y = map(int, rest.split())
        self.session.eval(_DEVICES + f"pointer.notify_absolute_motion(now, {x}, {y}); 1")
        wait_until(lambda: self._pointer()[:2] == [x, y], 5,
                   lambda: f"the Shell's pointer is at {self._pointer()[:2]}, not at {(x, y)}")

    def _pointer(self):
        return self.session.eval("global.get_pointer()")

    def _button(self, button, pressed):
        state = "PRESSED" if pressed else "RELEASED"
        self.session.eval(_DEVICES + f"pointer.notify_button(now, {button}, "
                          f"C.ButtonState.{state}); 1")
        mask = _BUTTON_MASKS[button]
        wait_until(lambda: bool(self._pointer()[2] & mask) == pressed, 5,
                   f"the Shell did not take button {button} as {state.lower()}")

    def _down(self, rest):
        self._button(int(rest), True)

    def _up(self, rest):
        self._button(int(rest), False)

    def _wheel(self, rest):
        turns = int(rest)
        direction = "UP" if turns > 0 else "DOWN"
        self.session.eval(_DEVICES + "".join(
            f"pointer.notify_discrete_scroll(now, C.ScrollDirection.{direction}, "
            "C.ScrollSource.WHEEL);" for _ in range(abs(turns))) + "1")

    def _keys(self, keysyms, pressed):
        state = "PRESSED" if pressed else "RELEASED"
        self.session.eval(_DEVICES + "".join(
            f"keyboard.notify_keyval(now, {_keyval(sym)}, C.KeyState.{state});"
            for sym in keysyms) + "1")

    def _keydown(self, rest):
        self._keys([_MODIFIERS.get(rest.lower(), rest)], True)

    def _keyup(self, rest):
        self._keys([_MODIFIERS.get(rest.lower(), rest)], False)

    def _key(self, rest):
        keysyms = [_MODIFIERS.get(part.lower(), part) for part in rest.split("+")]
        self._keys(keysyms, True)
        self._keys(reversed(keysyms), False)

    def _type(self, rest):
        for character in rest:
            value = f"C.unicode_to_keysym({ord(character)})"
            self.session.eval(_DEVICES + f"keyboard.notify_keyval(now, {value}, "
                              "C.KeyState.PRESSED); keyboard.notify_keyval(now, "
                              f"{value}, C.KeyState.RELEASED); 1")


def _keyval(keysym):
    """The JavaScript of Clutter's key value of an X keysym name such as "Return"."""
    if not re.fullmatch(r"\w+", keysym):
        fail(f"no key is named {keysym!r}")
    return f"(C.KEY_{keysym} ?? (() => {{ throw new Error('no key {keysym}'); }})())"


class GnomeSession(WaylandSession):
    """A private headless GNOME Shell with the known desktop picture as its background.
    `screenshot_permission` says whether the permission store holds the screenshot
    permission for programs without an application id, as the program is here: then the
    portal asks no one; else the Shell shows its access dialog at the first request. With
    `centred` the Shell puts new windows in the middle of the output, as sway does, instead
    of its default near the top left corner."""

    rig = "GNOME"

    def __init__(self, width, height, portal=True, layout="us", xwayland=False,
                 cursor_colour=None, screenshot_permission=True, centred=False):
        super().__init__(width, height, portal, layout, xwayland, cursor_colour)
        self.screenshot_permission = screenshot_permission
        self.centred = centred
        self.shot_count = 0

    # --- lifetime

    def _start_desktop(self):
        self._write(os.path.join(self._dir("home/.config/glib-2.0/settings"), "keyfile"),
                    _SETTINGS.format(desktop=self.desktop_path, layout=self.layout,
                                     centred="true" if self.centred else "false"))
        self._dir(os.path.join("home", PICTURES))
        self.env.update(GSETTINGS_BACKEND="keyfile", XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="GNOME", XDG_PICTURES_DIR=self.pictures_dir)
        self._start_bus("system")
        self._start_bus()
        self._start_shell()
        if self.portal:
            self._start_portals()
        self.wait_desktop_shown([], "the Shell's background with the desktop picture",
                                timeout=10)

    def _start_shell(self):
        args = ["gnome-shell", "--headless", "--wayland", "--unsafe-mode",
                f"--virtual-monitor={self.width}x{self.height}",
                f"--wayland-display={DISPLAY_NAME}"]
        if not self.xwayland:
            args.append("--no-x11")
        shell = self._spawn(args, dict(self.env, WAYLAND_DISPLAY=DISPLAY_NAME), "gnome-shell")

        def up():
            if not shell.running():
                fail("the Shell ended at its start\n" + shell.output())
            return self._eval_answer("Main.layoutManager._startingUp === false") == "true"

        wait_until(up, 30, "the Shell did not finish its start")
        self.env["WAYLAND_DISPLAY"] = DISPLAY_NAME
        # It starts in the overview, as after a login; the desktop is what the tests need.
        # The overview shows the top bar again as it closes: both are asked until they stay.
        # The bar's box is shown again whenever nothing is full screen; the bar in it stays
        # hidden.
        hidden = ("Main.overview.hide(); Main.panel.hide(); "
                  "!Main.overview.visible && !Main.overview.animationInProgress")
        wait_until(lambda: self.eval(hidden) and not self.eval("Main.panel.visible"), 10,
            "the Shell's overview or top bar is still shown")
        if self.xwayland:
            self.x_display = self.eval("imports.gi.GLib.getenv('DISPLAY')") or ""
            if not re.fullmatch(r":\d+", self.x_display):
                fail(f"the Shell gave its programs the X display {self.x_display!r}")

    def _start_portals(self):
        # The permission store keeps what the access dialog answered; the front end reads
        # which back ends there are when it starts: each waits for the one before it.
        self._spawn(["/usr/libexec/xdg-permission-store", "--replace"], self.env,
                    "permission-store")
        self._wait_bus_name("org.freedesktop.impl.portal.PermissionStore")
        if self.screenshot_permission:
            self.run("gdbus", "call", "--session",
                     "--dest=org.freedesktop.impl.portal.PermissionStore",
                     "--object-path=/org/freedesktop/impl/portal/PermissionStore",
                     "--method=org.freedesktop.impl.portal.PermissionStore.SetPermission",
                     "screenshot", "true", "screenshot", "", "['yes']")
        self._spawn(["/usr/libexec/xdg-desktop-portal-gnome"], self.env, "portal-gnome")
        self._wait_bus_name("org.freedesktop.impl.portal.desktop.gnome")
        self._wait_bus_name("org.gnome.Shell.Portal")
        self._start_portal_front_end()

    def _start_input(self):
        # The devices are made now: the seat takes a new one in while events may be lost.
        self.eval(_DEVICES + "1")
        return ShellInput(self)

    # --- the Shell's Eval

    def _eval_answer(self, script):
        """What the Shell's Eval gives for the script, or None when it failed."""
        result = self.run("gdbus", "call", "--session", "--dest=org.gnome.Shell",
                          "--object-path=/org/gnome/Shell", "--method=org.gnome.Shell.Eval",
                          script, check=False)
        match = re.fullmatch(r"\((true|false), (.*)\)", result.stdout.decode().strip(),
                             re.S)
        if result.returncode != 0 or not match or match.group(1) != "true":
            return None
        return ast.literal_eval(match.group(2))

    def eval(self, script):
        """Runs JavaScript in the Shell and returns its result, which the Shell passes on as
        JSON."""
        answer = self._eval_answer(script)
        if answer is None:
            result = self.run("gdbus", "call", "--session", "--dest=org.gnome.Shell",
                              "--object-path=/org/gnome/Shell",
                              "--method=org.gnome.Shell.Eval", script, check=False)
            fail(f"the Shell's Eval failed: {result.stdout.decode().strip()} "
                 f"{result.stderr.decode().strip()}\n{script}")
        return json.loads(answer) if answer else None

    # --- the screen

    def screenshot(self, path=None, pointer=False):
        """The output as the Shell's screenshot service reads it, without the pointer unless
        asked for."""
        self.shot_count += 1
        shot = os.path.join(self.tmp, f"shot-{self.shot_count}.png")
        self.run("gdbus", "call", "--session", "--dest=org.gnome.Shell",
                 "--object-path=/org/gnome/Shell/Screenshot",
                 "--method=org.gnome.Shell.Screenshot.Screenshot",
                 "true" if pointer else "false", "false", shot)
        self.last_screenshot = harness.Picture.load(shot)
        os.remove(shot)
        if path:
            self.last_screenshot.save(path)
        return self.last_screenshot

    def set_background(self, picture_path):
        uri = "file://" + picture_path
        self.eval("const s = new imports.gi.Gio.Settings({schema_id: "
                  "'org.gnome.desktop.background'}); "
                  f"s.set_string('picture-uri', {_js(uri)}); "
                  f"s.set_string('picture-uri-dark', {_js(uri)}); 1")
        taken = ("Main.layoutManager._bgManagers.every(m => !m._newBackgroundActor && "
                 "m.backgroundActor.content.background.isLoaded && "
                 f"m.backgroundActor.content.background._file?.get_path() === "
                 f"{_js(picture_path)})")
        wait_until(lambda: self.eval(taken), 10,
                   "the Shell did not take the background picture")

    # --- windows

    def window_list(self):
        states = []
        for title, pid, rect, visible, fullscreen, *flags, toplevel in self.eval(_WINDOWS):
            frame = Rect(*rect)
            decorated = toplevel and not fullscreen
            left, right, top, bottom = _QT_DECORATION if decorated else (0, 0, 0, 0)
            client = Rect(frame.x + left, frame.y + top, frame.w - left - right,
                          frame.h - top - bottom)
            states.append(WindowState(title, pid, client, frame, visible, fullscreen, *flags))
        return states

    def close_window(self, window):
        """Asks the window to close, as its close button would."""
        script = ("global.display.list_all_windows().filter(w => w.get_pid() === "
                  f"{window.pid} && new RegExp({_js(window.title)}).test(w.get_title() || '')"
                  ").forEach(w => w.delete(global.get_current_time())); 1")
        self.eval(script)

    # --- the access dialog

    def access_dialog(self):
        """The Shell's access dialog as {"texts": [...], "buttons": {label: Rect}}, or None
        while none is shown."""
        found = self.eval(_ACCESS_DIALOG)
        if found is None:
            return None
        buttons = {label: Rect(x, y, w, h)
                   for label, x, y, w, h, reactive in found["buttons"] if reactive}
        return {"texts": found["texts"], "buttons": buttons}

    def wait_access_dialog(self, timeout=10):
        return wait_until(self.access_dialog, timeout, "the Shell shows no access dialog")

    def answer_access_dialog(self, label):
        """Clicks the dialog's button of that label, as a user would."""
        dialog = self.wait_access_dialog()
        if label not in dialog["buttons"]:
            fail(f"the access dialog has no button {label!r}: {dialog}")
        self.click(*dialog["buttons"][label].centre)
        wait_until(lambda: self.access_dialog() is None, 5,
                   f"the access dialog stays after {label!r}")

    # --- the clipboard

    def clipboard_types(self):
        return self.eval("const St = imports.gi.St; St.Clipboard.get_default()"
                         ".get_mimetypes(St.ClipboardType.CLIPBOARD)")

    def clipboard(self, target="text/plain"):
        """The clipboard's content of that type, read by the Shell as a pasting program
        would."""
        self.eval("globalThis.scrawlpadPaste = null; const St = imports.gi.St; "
                  "St.Clipboard.get_default().get_content(St.ClipboardType.CLIPBOARD, "
                  f"{_js(target)}, (c, bytes) => {{ globalThis.scrawlpadPaste = "
                  "bytes ? imports.gi.GLib.base64_encode(bytes.get_data() ?? []) : ''; }); 1")
        encoded = wait_until(
            lambda: self.eval("globalThis.scrawlpadPaste"), 5,
            f"the clipboard gave nothing as {target}")
        return base64.b64decode(encoded)

    def clear_clipboard(self):
        self.eval("const St = imports.gi.St; St.Clipboard.get_default()"
                  ".set_text(St.ClipboardType.CLIPBOARD, ''); 1")


class CentredGnomeSession(GnomeSession):
    """The GNOME rig with the Shell putting new windows in the middle of the output, as sway
    does, instead of near the top left corner."""

    rig = "GNOME centred"

    def __init__(self, width, height, **options):
        super().__init__(width, height, centred=True, **options)
