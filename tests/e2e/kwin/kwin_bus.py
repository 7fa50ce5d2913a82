"""KWin's side of the KWin rig, over the session bus: screenshots from KWin's ScreenShot2
service and the window list from a KWin script. Runs as the session's user with the system's
Python, whose dbus module passes the screenshot's pipe; KWin gives the screenshot only to a
program whose desktop file names the service, which the rig writes for this interpreter.

One command a line on standard input, one answer a line on standard output:

  shot PATH            the whole output, without the pointer, as a binary PPM at PATH; "ok"
  pointershot PATH     the same with the pointer drawn in
  windows              every client window as a JSON list of objects
  close PID REGEX      asks the windows of the process whose caption matches to close; "ok"

An error is answered as "error: ..."; "ready" comes first.
"""

import json
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.scrawlpad.KWinRig"
SCRIPT = "scrawlpad-rig"
REPLY_TIMEOUT_S = 10

# QImage's formats that KWin hands out for an output: 32 bits a pixel, blue first in memory.
_BGRA_FORMATS = {4, 5, 6}  # RGB32, ARGB32, ARGB32_Premultiplied

_WINDOWS = """
const active = workspace.activeClient;
const found = workspace.clientList().filter(w => w.pid > 0 && !w.desktopWindow).map(w => {
    const f = w.frameGeometry, b = w.bufferGeometry;
    return {title: w.caption, pid: w.pid, frame: [f.x, f.y, f.width, f.height],
            buffer: [b.x, b.y, b.width, b.height], visible: !w.minimized && !w.hidden,
            fullscreen: w.fullScreen, focused: w === active, x11: w.windowId !== undefined};
});
callDBus("%(name)s", "/Reports", "%(name)s", "Report", JSON.stringify(found));
"""

_CLOSE = """
const pattern = new RegExp(%(regex)s);
workspace.clientList().filter(w => w.pid === %(pid)d && pattern.test(w.caption))
    .forEach(w => w.closeWindow());
callDBus("%(name)s", "/Reports", "%(name)s", "Report", "ok");
"""


class Reports(dbus.service.Object):
    """Where a script's callDBus answer lands."""

    def __init__(self, bus):
        super().__init__(bus, "/Reports")
        self.text = None

    @dbus.service.method(NAME, in_signature="s")
    def Report(self, text):
        self.text = text


class KWin:
    def __init__(self, folder):
        self.bus = dbus.SessionBus()
        self.name = dbus.service.BusName(NAME, self.bus)
        self.reports = Reports(self.bus)
        self.folder = folder
        self.scripting = dbus.Interface(self.bus.get_object("org.kde.KWin", "/Scripting"),
                                        "org.kde.kwin.Scripting")
        self.screenshots = dbus.Interface(
            self.bus.get_object("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2"),
            "org.kde.KWin.ScreenShot2")

    def script(self, source):
        """Runs the script in KWin and returns what it reported."""
        path = os.path.join(self.folder, "kwin-rig-script.js")
        with open(path, "w") as f:
            f.write(source)
        self.scripting.unloadScript(SCRIPT)
        number = self.scripting.loadScript(path, SCRIPT, signature="ss")
        if number < 0:
            raise RuntimeError("KWin did not load the script")
        self.reports.text = None
        self.scripting.start()  # runs the scripts loaded and not yet running: this one
        context = GLib.MainContext.default()
        deadline = GLib.get_monotonic_time() + REPLY_TIMEOUT_S * 1000000
        while self.reports.text is None and GLib.get_monotonic_time() < deadline:
            context.iteration(True)
        self.scripting.unloadScript(SCRIPT)
        if self.reports.text is None:
            raise RuntimeError("the KWin script reported nothing")
        return self.reports.text

    def windows(self):
        return self.script(_WINDOWS % {"name": NAME})

    def close(self, pid, regex):
        return self.script(_CLOSE % {"name": NAME, "pid": int(pid), "regex": json.dumps(regex)})

    def shot(self, path, pointer=False):
        read_end, write_end = os.pipe()
        try:
            meta = self.screenshots.CaptureWorkspace({"native-resolution": True,
                                                      "include-cursor": pointer},
                                                     dbus.types.UnixFd(write_end))
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            data = pipe.read()
        width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
        if int(meta["format"]) not in _BGRA_FORMATS or len(data) < stride * height:
            raise RuntimeError(f"KWin's screenshot is not 32-bit BGRA: {dict(meta)}")
        rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        for channel, offset in ((0, 2), (1, 1), (2, 0)):
            rgb[channel::3] = rows[offset::4]
        with open(path + ".part", "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)
        os.replace(path + ".part", path)
        return "ok"


def main():
    DBusGMainLoop(set_as_default=True)
    kwin = KWin(sys.argv[1])
    print("ready", flush=True)
    for line in sys.stdin:
        verb, _, rest = line.rstrip("\n").partition(" ")
        try:
            if verb in ("shot", "pointershot"):
                answer = kwin.shot(rest, pointer=verb == "pointershot")
            elif verb == "windows":
                answer = kwin.windows()
            elif verb == "close":
                pid, _, regex = rest.partition(" ")
                answer = kwin.close(pid, regex)
            else:
                answer = "error: unknown command"
        except (dbus.DBusException, RuntimeError, OSError, KeyError, ValueError) as error:
            answer = f"error: {error}".replace("\n", " ")
        print(answer, flush=True)


if __name__ == "__main__":
    main()
