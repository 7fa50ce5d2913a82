"""The bench's side of KWin, over the session bus, run by the KDE rig's interpreter copy that
KWin lets read the screen: when each window is added to KWin's workspace, as KWin's own
script signal reports it, and KWin's ScreenShot2 raw read of the screen into a pipe.

One command a line on standard input, one answer a line on standard output; "ready" first:

  watch            loads a KWin script that reports every window added to the workspace
  added            the windows added since the last `added`, as a JSON list of
                   [seconds on the monotonic clock when the report came, caption, pid,
                   resource class]
  raw N            N reads of the whole output into a pipe, each from the call to its last
                   byte, as a JSON list of milliseconds

The standard input is read from the main loop, so a report is timed as it arrives, not when
the next command is read. An error is answered as "error: ...".
"""

import json
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.scrawlpad.KWinBench"
SCRIPT = "scrawlpad-bench-watch"

_WATCH = """
workspace.clientAdded.connect(w => {
    callDBus("%(name)s", "/Reports", "%(name)s", "Added",
             String(w.caption), Number(w.pid), String(w.resourceClass));
});
"""


class Reports(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/Reports")
        self.added = []

    @dbus.service.method(NAME, in_signature="sis")
    def Added(self, caption, pid, resource_class):
        self.added.append([time.monotonic(), str(caption), int(pid), str(resource_class)])


class Bench:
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

    def watch(self):
        path = os.path.join(self.folder, "kwin-bench-watch.js")
        with open(path, "w") as f:
            f.write(_WATCH % {"name": NAME})
        self.scripting.unloadScript(SCRIPT)
        if self.scripting.loadScript(path, SCRIPT, signature="ss") < 0:
            raise RuntimeError("KWin did not load the script")
        self.scripting.start()
        return "ok"

    def added(self):
        found, self.reports.added = self.reports.added, []
        return json.dumps(found)

    def raw(self, count):
        times = []
        for _ in range(int(count)):
            started = time.monotonic()
            read_end, write_end = os.pipe()
            try:
                meta = self.screenshots.CaptureWorkspace({"native-resolution": True},
                                                         dbus.types.UnixFd(write_end))
            finally:
                os.close(write_end)
            with os.fdopen(read_end, "rb") as pipe:
                size = 0
                for chunk in iter(lambda: pipe.read(1 << 20), b""):
                    size += len(chunk)
            times.append((time.monotonic() - started) * 1000)
            if size < int(meta["stride"]) * int(meta["height"]):
                raise RuntimeError(f"KWin's read came short: {size} bytes for {dict(meta)}")
        return json.dumps(times)


def main():
    DBusGMainLoop(set_as_default=True)
    bench = Bench(sys.argv[1])
    loop = GLib.MainLoop()
    pending = b""

    def answer(line):
        verb, _, rest = line.partition(" ")
        try:
            if verb == "watch":
                return bench.watch()
            if verb == "added":
                return bench.added()
            if verb == "raw":
                return bench.raw(rest)
            return "error: unknown command"
        except (dbus.DBusException, RuntimeError, OSError, KeyError, ValueError) as error:
            return f"error: {error}".replace("\n", " ")

    def readable(fd, condition):
        nonlocal pending
        chunk = os.read(fd, 65536)
        if not chunk:
            loop.quit()
            return False
        pending += chunk
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            print(answer(line.decode()), flush=True)
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, readable)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
