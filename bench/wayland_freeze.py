#!/usr/bin/env python3
"""Freeze time on three Wayland desktops beside the desktop's own raw read and Flameshot,
each desktop started by the end-to-end tests' rig, every figure of one desktop and size
taken in the same session, median of 10:

- our freeze: from the click on Start to the surface shown;
- the desktop's raw read of the screen: `grim -t ppm` on sway and the Shell's screenshot
  service to a file on GNOME, both with their process start, as a person or script would run
  them; KWin's ScreenShot2 read into a pipe on KDE, from the call to the last byte, by a
  client that is already running (KWin has no command of its own for it);
- Flameshot: from its command `flameshot gui` to its overlay shown.

    bench/wayland_freeze.py --program build/scrawlpad

With no environment the whole table is measured: sway at 1920x1080, 3840x2160 and 1600x1200,
GNOME and KDE at 1920x1080 and 3840x2160. DESKTOPS (sway,gnome,kde) and SIZES
(1920x1080,...) choose fewer; READ=portal switches the program's own reads (screencopy on
sway, KWin's on KDE) off, so that the screen comes through the portal.

"Shown" is what the compositor itself reports, never a fixed wait:
- sway: the window's "new" event on sway's IPC (swaymsg subscribe), sent when sway maps the
  window, which on Wayland is the commit of its first picture;
- GNOME: the window actor's "first-frame" signal, emitted once the Shell has drawn the
  window's first frame; a handler installed through the Shell's Eval (the rig runs the Shell
  in unsafe mode) stamps it with the Shell's monotonic clock;
- KDE: KWin's workspace signal clientAdded, emitted when a window is ready to be painted;
  a KWin script sends it over the session bus to bench/kwin_bench.py, which stamps it on
  arrival.
Python's time.monotonic() and the Shell's GLib.get_monotonic_time() read the same clock.

The click is the release of the pointer's button: on sway and KDE the time before the
virtual pointer sends it (both rigs' input clients answer once the compositor has read it),
on GNOME the Shell's own time of the release it injects.

Flameshot needs, beyond what the rigs give the program: its Qt 5 on the Wayland platform on
sway and KDE; on KDE also KDE_FULL_SESSION=true, which a Plasma session sets and without
which Flameshot 12 does not recognise Plasma; on GNOME it switches itself to X11, so the
GNOME session runs Xwayland and Flameshot gets the Shell's X display and its Xauthority.
It reads the screen through the desktop portal on all three.

On KDE the program reads through KWin's ScreenShot2, which KWin grants by the program's own
desktop entry: the rig installs it for the program it runs, as the package does.

While our freezes and Flameshot's runs go on, dbus-monitor records the calls of the portal's
Screenshot and of KWin's ScreenShot2 on the session bus and the portal's answers, with the
bus's time of each: which way the program read the screen, and where the time goes (the
click or command to the call, the call to the portal's answer, the answer to the window
shown).
"""

import json
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import kde_rig  # noqa: E402
from gnome_rig import _DEVICES, GnomeSession  # noqa: E402
from harness import TestFailure, fail, main, step, wait_until  # noqa: E402
from kde_rig import KdeSession  # noqa: E402
from sway_rig import SwaySession  # noqa: E402

PALETTE = "^Scrawlpad$"
SURFACE = "Scrawlpad Zeichenfläche"
FLAMESHOT = "flameshot"  # its overlay's title and application id on every desktop
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
RUNS = 10
BENCH = os.path.dirname(os.path.abspath(__file__))

# No update check over the network and no tray icon: neither is part of the overlay.
_FLAMESHOT_CONFIG = "[General]\ncheckForUpdates=false\ndisabledTrayIcon=true\n" \
                    "showStartupLaunchMessage=false\n"


# --- sway


class SwayWatch:
    """sway's window events, each with the time it was read."""

    def __init__(self, s):
        self.s = s
        identity = {} if s.user is None else {"user": s.user[0], "group": s.user[1],
                                               "extra_groups": []}
        self.popen = subprocess.Popen(["swaymsg", "--raw", "-m", "-t", "subscribe", '["window"]'],
                                      env=s.env, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, **identity)
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        decoder = json.JSONDecoder()
        text = ""
        for chunk in iter(lambda: self.popen.stdout.read1(65536), b""):
            seen = time.monotonic()
            text += chunk.decode(errors="replace")
            while text.strip():
                try:
                    event, end = decoder.raw_decode(text.lstrip())
                except ValueError:
                    break
                text = text.lstrip()[end:]
                self.events.put((seen, event))

    def begin(self):
        while not self.events.empty():
            self.events.get()

    def shown(self, title, app_id=None, timeout=10):
        """The time of the mapping of the next window of the title (or application id). A new
        window may have no title yet: its title comes in the same batch."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                seen, event = self.events.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                fail(f"sway reported no new window titled {title}")
            container = event.get("container") or {}
            if event.get("change") in ("new", "title") and (
                    container.get("name") == title or
                    (app_id is not None and container.get("app_id") == app_id)):
                return seen

    def release(self):
        clicked = time.monotonic()
        self.s.release_button()
        return clicked

    def close(self):
        self.popen.kill()
        self.popen.wait()


# --- GNOME

_GNOME_HOOK = """
if (!globalThis.scrawlpadBench) {
    const GLib = imports.gi.GLib;
    globalThis.scrawlpadBench = [];
    const watch = w => {
        const actor = w.get_compositor_private();
        if (!actor || actor._scrawlpadBench)
            return;
        actor._scrawlpadBench = true;
        actor.connect('first-frame', () => globalThis.scrawlpadBench.push(
            [GLib.get_monotonic_time(), w.get_title() || '', w.get_wm_class() || '',
             w.get_pid()]));
    };
    global.display.connect('window-created', (d, w) => watch(w));
    global.window_manager.connect('map', (wm, actor) => watch(actor.meta_window));
}
1
"""


class GnomeWatch:
    """The Shell's first-frame signals of new windows, stamped by the Shell."""

    def __init__(self, s):
        self.s = s
        s.eval(_GNOME_HOOK)

    def begin(self):
        self.s.eval("globalThis.scrawlpadBench.length = 0; 1")

    def shown(self, title, app_id=None, timeout=10):
        def found():
            for stamp, window_title, wm_class, _ in self.s.eval("globalThis.scrawlpadBench"):
                if window_title == title or (app_id is not None and wm_class == app_id):
                    return stamp / 1e6
            return None

        return wait_until(found, timeout, f"the Shell drew no first frame of a window titled "
                                          f"{title}")

    def release(self):
        """Releases the left button through the Shell's virtual pointer; the Shell's time."""
        now = self.s.eval(_DEVICES + "pointer.notify_button(now, 1, C.ButtonState.RELEASED); "
                          "now")
        wait_until(lambda: not self.s.eval("global.get_pointer()")[2] & (1 << 8), 5,
                   "the Shell did not take the button as released")
        return now / 1e6

    def close(self):
        pass


# --- KDE


class KdeWatch:
    """KWin's clientAdded signals through bench/kwin_bench.py, stamped on arrival."""

    def __init__(self, s):
        self.s = s
        python = os.path.join(s.tmp, "bin",
                              os.path.basename(os.path.realpath(kde_rig.SYSTEM_PYTHON)))
        self.helper = s._helper([python, s._copy(os.path.join(BENCH, "kwin_bench.py")), s.tmp],
                                "kwin-bench")
        self.helper.ask("watch")

    def begin(self):
        self.helper.ask("added")

    def shown(self, title, app_id=None, timeout=10):
        def found():
            for stamp, caption, _, resource_class in json.loads(self.helper.ask("added")):
                if caption == title or (app_id is not None and resource_class == app_id):
                    return stamp
            return None

        return wait_until(found, timeout, f"KWin added no window titled {title}")

    def release(self):
        clicked = time.monotonic()
        self.s.release_button()
        return clicked

    def close(self):
        pass


# --- the desktops' raw reads


def grim_read(s, watch):
    """One read of the output by grim to standard output, its process start included."""
    started = time.monotonic()
    s.run("grim", "-t", "ppm", "-")
    return (time.monotonic() - started) * 1000


def shell_read(s, watch):
    """One read by the Shell's screenshot service into a PNG file, gdbus's start included."""
    path = os.path.join(s.tmp, "raw-read.png")
    started = time.monotonic()
    s.run("gdbus", "call", "--session", "--dest=org.gnome.Shell",
          "--object-path=/org/gnome/Shell/Screenshot",
          "--method=org.gnome.Shell.Screenshot.Screenshot", "false", "false", path)
    elapsed = (time.monotonic() - started) * 1000
    os.remove(path)
    return elapsed


def kwin_reads(s, watch):
    return json.loads(watch.helper.ask(f"raw {RUNS}"))


# --- the desktops


def flameshot_env_sway(s):
    return {"QT_QPA_PLATFORM": "wayland"}


def flameshot_env_kde(s):
    return {"QT_QPA_PLATFORM": "wayland", "KDE_FULL_SESSION": "true"}


def flameshot_env_gnome(s):
    return {"DISPLAY": s.x_display,
            "XAUTHORITY": s.eval("imports.gi.GLib.getenv('XAUTHORITY')") or ""}


DESKTOPS = {
    "sway": dict(session=lambda w, h: SwaySession(w, h), watch=SwayWatch,
                 raw="grim -t ppm", reads=lambda s, watch: [grim_read(s, watch)
                                                            for _ in range(RUNS)],
                 own_read="screencopy", flameshot_env=flameshot_env_sway),
    "gnome": dict(session=lambda w, h: GnomeSession(w, h, xwayland=True), watch=GnomeWatch,
                  raw="Shell Screenshot", reads=lambda s, watch: [shell_read(s, watch)
                                                                  for _ in range(RUNS)],
                  own_read=None, flameshot_env=flameshot_env_gnome),
    "kde": dict(session=lambda w, h: KdeSession(w, h), watch=KdeWatch,
                raw="ScreenShot2", reads=kwin_reads, own_read="ScreenShot2",
                flameshot_env=flameshot_env_kde),
}


# --- the measurements


def sized(s, palette, size):
    try:
        return s.window_geometry(palette).client[2:] == size
    except TestFailure:  # mapped anew, not yet in the compositor's list
        return False


def start_button(s, palette):
    client = s.window_geometry(palette).client
    return client.x + COLLAPSED[0] // 2, client.y + COLLAPSED[1] // 2


def fertig(s, palette):
    """Clicks Fertig until the surface closes: a click in the moment the palette is mapped
    anew may reach it before it takes input."""
    for _ in range(20):
        s.click(*start_button(s, palette))
        try:
            wait_until(lambda: not s.windows("^" + SURFACE + "$"), 0.5)
            return
        except TestFailure:
            pass
    fail("Fertig did not close the surface")


class BusCalls:
    """dbus-monitor on the session bus while it runs: the screen read calls of the portal and
    of KWin's ScreenShot2, and the portal's answers, each with the bus's time of it."""

    RULES = ["type='method_call',interface='org.freedesktop.portal.Screenshot'",
             "type='method_call',interface='org.kde.KWin.ScreenShot2'",
             "type='signal',interface='org.freedesktop.portal.Request',member='Response'"]

    def __init__(self, s):
        self.process = s._spawn(["dbus-monitor", "--session", *self.RULES], s.env,
                                "dbus-monitor")
        # dbus-monitor stamps each message with the wall clock; this process's clocks side by
        # side turn the stamps into monotonic time.
        self.offset = time.time() - time.monotonic()
        time.sleep(0.5)  # dbus-monitor has become a monitor by then

    def events(self):
        """[(monotonic time, "portal" | "kwin" | "answer")], in their order."""
        time.sleep(0.3)
        self.process.stop()
        with open(self.process.log + ".out", errors="replace") as f:
            text = f.read()
        found = []
        for line in text.splitlines():
            stamp = re.search(r"\btime=([0-9.]+)", line)
            if not stamp:
                continue
            kind = ("portal" if "interface=org.freedesktop.portal.Screenshot; member=Screenshot"
                    in line else "kwin" if "interface=org.kde.KWin.ScreenShot2; member=Capture"
                    in line else "answer" if "member=Response" in line else None)
            if kind:
                found.append((float(stamp.group(1)) - self.offset, kind))
        return found


def phases(events, spans):
    """For each (begin, shown) span, the first read call within it and the portal's first
    answer after that call: the medians of begin to call, call to answer and answer to shown,
    in ms, those that could be told."""
    waits, reads, afters = [], [], []
    for begin, shown in spans:
        calls = [(at, kind) for at, kind in events if begin <= at <= shown and kind != "answer"]
        if not calls:
            continue
        call, kind = calls[0]
        waits.append((call - begin) * 1000)
        answers = [at for at, k in events if k == "answer" and call <= at <= shown]
        if kind == "portal" and answers:
            reads.append((answers[0] - call) * 1000)
            afters.append((shown - answers[0]) * 1000)
    median = lambda values: round(statistics.median(values), 1) if values else None  # noqa
    return {"to call": median(waits), "call to answer": median(reads),
            "answer to shown": median(afters)}


def our_freezes(s, desktop, watch, palette):
    """The freezes' times, and how many clicks on Start were lost: the palette, mapped anew
    after Fertig, may still let a click through to the desktop, which the Shell does now and
    then. A lost click leaves the palette collapsed and no surface; it is clicked again, and
    the lost one is counted, not timed."""
    times, spans, lost = [], [], 0
    while len(times) < RUNS:
        wait_until(lambda: sized(s, palette, COLLAPSED), 10, "the palette did not collapse")
        time.sleep(0.3)  # settles before the measurement; not part of it
        s.press_button(*start_button(s, palette))
        watch.begin()
        clicked = watch.release()
        try:
            shown = watch.shown(SURFACE, timeout=5)
        except TestFailure:
            if lost >= 5 or not sized(s, palette, COLLAPSED) or \
                    s.windows("^" + SURFACE + "$"):
                raise
            lost += 1
            continue
        times.append((shown - clicked) * 1000)
        spans.append((clicked, shown))
        wait_until(lambda: sized(s, palette, EXPANDED), 10, "the palette did not expand")
        fertig(s, palette)
    return times, spans, lost


def write_flameshot_config(s):
    folder = s._dir("home/.config/flameshot")
    path = os.path.join(folder, "flameshot.ini")
    with open(path, "w") as f:
        f.write(_FLAMESHOT_CONFIG)
    if s.user is not None:
        os.chown(path, *s.user)


def flameshots(s, desktop, watch):
    """Flameshot's command to its overlay shown; each run a new Flameshot, ended after."""
    env = dict(s.env, **DESKTOPS[desktop]["flameshot_env"](s))
    times, spans = [], []
    for _ in range(RUNS):
        watch.begin()
        started = time.monotonic()
        process = s._spawn(["flameshot", "gui"], env, "flameshot")
        try:
            shown = watch.shown(FLAMESHOT, app_id=FLAMESHOT)
        except TestFailure as error:
            fail(f"{error}\n{process.output()}")
        times.append((shown - started) * 1000)
        spans.append((started, shown))
        process.stop()
        wait_until(lambda: not s.windows("^flameshot$"), 10, "Flameshot's overlay stays")
    return times, spans


def targets(desktop, freeze, raw, flameshot):
    """Each target as (text, met)."""
    found = []
    if desktop == "sway":
        limit = 50 + 1.5 * raw
        found.append((f"<= 50 + 1.5 x grim = {limit:.1f}", freeze <= limit))
    if desktop == "kde":
        limit = 1.5 * (50 + raw)
        found.append((f"<= 1.5 x (50 + raw) = {limit:.1f}", freeze <= limit))
    share = 1.0 if desktop == "gnome" else 0.6
    found.append((f"<= {share:g} x Flameshot = {share * flameshot:.1f}",
                  freeze <= share * flameshot))
    return found


ROWS = []


def measure(desktop, width, height):
    def run():
        setup = DESKTOPS[desktop]
        read = os.environ.get("READ", "own")
        extra = {"SCRAWLPAD_NO_SCREENCOPY": "1"} if read == "portal" else None
        with setup["session"](width, height) as s:
            write_flameshot_config(s)
            s.start_program(extra_env=extra)
            palette = s.wait_window(PALETTE, timeout=20)
            watch = setup["watch"](s)
            try:
                with step(f"{desktop} at {width} x {height}: {RUNS} freezes, {RUNS} raw reads, "
                          f"{RUNS} Flameshots"):
                    calls = BusCalls(s)
                    freezes, spans, lost = our_freezes(s, desktop, watch, palette)
                    events = calls.events()
                    reads = setup["reads"](s, watch)
                    calls = BusCalls(s)
                    shots, shot_spans = flameshots(s, desktop, watch)
                    shot_events = calls.events()
            finally:
                watch.close()
        portal_calls = sum(kind == "portal" for _, kind in events)
        kwin_calls = sum(kind == "kwin" for _, kind in events)
        flameshot_portal_calls = sum(kind == "portal" for _, kind in shot_events)
        if kwin_calls and not portal_calls:
            path = "ScreenShot2"
        elif portal_calls and not kwin_calls:
            path = "portal"
        elif not portal_calls and not kwin_calls:
            path = setup["own_read"] or "none seen"
        else:
            path = f"portal {portal_calls}, KWin {kwin_calls}"
        row = dict(desktop=desktop, size=f"{width}x{height}", read=path,
                   freeze=statistics.median(freezes), first=freezes[0],
                   raw_name=setup["raw"], raw=statistics.median(reads),
                   flameshot=statistics.median(shots), flameshot_first=shots[0],
                   flameshot_portal_calls=flameshot_portal_calls, lost_clicks=lost,
                   phases=phases(events, spans), flameshot_phases=phases(shot_events, shot_spans),
                   all_freezes=freezes, all_reads=reads, all_flameshots=shots)
        ROWS.append(row)
        print("RESULT " + json.dumps(row), flush=True)

    run.__name__ = f"{desktop}_{width}x{height}"
    return run


def table():
    def run():
        print()
        print(f"{'desktop':<7} {'size':<10} {'our read':<12} {'freeze':>7} {'first':>7} "
              f"{'raw read':<17} {'raw':>6} {'Flameshot':>9} {'ratio':>6}  targets")
        for row in ROWS:
            checks = "; ".join(f"{text} {'met' if met else 'NOT met'}"
                               for text, met in targets(row["desktop"], row["freeze"],
                                                        row["raw"], row["flameshot"]))
            print(f"{row['desktop']:<7} {row['size']:<10} {row['read']:<12} "
                  f"{row['freeze']:>7.1f} {row['first']:>7.1f} {row['raw_name']:<17} "
                  f"{row['raw']:>6.1f} {row['flameshot']:>9.1f} "
                  f"{row['freeze'] / row['flameshot']:>6.2f}  {checks}")
        print()
        for row in ROWS:
            print(f"{row['desktop']} {row['size']}: portal Screenshot calls by Flameshot "
                  f"{row['flameshot_portal_calls']}; lost clicks on Start {row['lost_clicks']}; freezes "
                  f"{' '.join(f'{t:.1f}' for t in row['all_freezes'])}; raw "
                  f"{' '.join(f'{t:.1f}' for t in row['all_reads'])}; Flameshot "
                  f"{' '.join(f'{t:.1f}' for t in row['all_flameshots'])}")

        print()
        print("Where the time goes, medians in ms, from the session bus's stamps: from the "
              "click (Flameshot: its command) to the read's call, the portal's call to its "
              "answer, the answer to the window shown")
        for row in ROWS:
            for who, found in (("ours", row["phases"]), ("Flameshot", row["flameshot_phases"])):
                told = ", ".join(f"{name} {value}" for name, value in found.items()
                                 if value is not None)
                print(f"  {row['desktop']:<6} {row['size']:<10} {who:<10} "
                      f"{told or 'no call on the session bus'}")

    return run


def scenarios():
    desktops = os.environ.get("DESKTOPS", "sway,gnome,kde").split(",")
    chosen = os.environ.get("SIZES")
    found = []
    for desktop in desktops:
        if desktop not in DESKTOPS:
            sys.exit(f"no desktop {desktop!r}: sway, gnome or kde")
        sizes = chosen.split(",") if chosen else \
            ["1920x1080", "3840x2160"] + (["1600x1200"] if desktop == "sway" else [])
        for size in sizes:
            width, height = map(int, re.fullmatch(r"(\d+)x(\d+)", size).groups())
            found.append(measure(desktop, width, height))
    return found + [table()]


if __name__ == "__main__":
    if not shutil.which("flameshot"):
        sys.exit("flameshot is not installed: scripts/install-deps.sh bench")
    main(scenarios(), time_limit=3600)
