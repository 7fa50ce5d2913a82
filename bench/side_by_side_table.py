"""Prints the table of one screen size from the raw output of bench/side_by_side.sh, or
with two folders the per-move cost of each tool on the second size against the first.

    side_by_side_table.py RAW_DIR        (RAW_DIR: one size's folder, named WxH)
    side_by_side_table.py SMALL_DIR LARGE_DIR

Every figure is a median; ratios are ours / peer and ours / floor. A measurement that
failed or was not taken shows as "-", with what went wrong below the table.
"""

import json
import os
import re
import statistics
import sys
import textwrap

# (raw file name, row label) of each tool moved
TOOLS = (("pen", "pen"), ("line", "line *"), ("area", "area (peer: selection)"))
FREEZE_WAIT_MS = 50  # the program waits this long before it reads the screen
# how the instruments and the script report a run that failed
FAILURE = re.compile(r"error=|overlay not seen|no palette")


def records(path, kind):
    """The key=value fields of each line of the file that starts with `kind`."""
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    return [dict(re.findall(r"(\w+)=(-?[\d.]+)", line)) for line in lines
            if line.split(" ", 1)[0] == kind]


def number(record, key):
    value = float(record.get(key, -1))
    return value if value >= 0 else None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def painted_ms(record):
    """Click to surface painted: all probes drawn over, else the first one; a surface that
    painted before the markers went up is counted at the marker's time (at most that)."""
    for key in ("paint_all_ms", "paint_ms", "mark_ms"):
        value = number(record, key)
        if value is not None:
            return value
    return None


def mb(kb):
    return None if kb is None else kb / 1024


class Size:
    """The figures of one screen size, read from its folder."""

    def __init__(self, folder):
        self.folder = folder
        self.problems = []
        for name in sorted(os.listdir(folder)):
            if name.endswith(".txt"):
                with open(self.path(name)) as f:
                    for line in f:
                        if FAILURE.match(line) or (name.startswith("latency-") and
                                                   re.search(r"timeouts=[1-9]", line)):
                            self.problems.append(f"{name[:-4]}: {line.strip()}")

    def path(self, name):
        return os.path.join(self.folder, name)

    def lines(self, name, kind):
        return records(self.path(name), kind)

    def floor(self):
        shm = median(number(r, "median") for r in self.lines("floor.txt", "shmgetimage"))
        return None if shm is None else FREEZE_WAIT_MS + shm

    def shown_floor(self):
        """The floor with the picture shown: the wait, the read, a full-screen window mapped
        through the window manager and the picture put into it."""
        shown = self.raw_read("shown")
        return None if shown is None else FREEZE_WAIT_MS + shown

    def raw_read(self, kind):
        return median(number(r, "median") for r in self.lines("floor.txt", kind))

    def ours_freezes(self):
        return {int(r["i"]): painted_ms(r) for r in self.lines("freeze-ours.txt", "freeze")}

    def peer_freezes(self):
        return [painted_ms(r) for r in self.lines("freeze-peer.txt", "launch")]

    def move(self, tool, who):
        return median(number(r, "median") for r in self.lines(f"latency-{tool}-{who}.txt",
                                                             "summary"))

    def damage_kpx(self, tool, who):
        path = self.path(f"damage-{tool}-{who}.txt")
        try:
            with open(path) as f:
                areas = [int(line.split()[2]) for line in f if line.startswith("dmg ")]
        except OSError:
            return None
        return median(areas) / 1000 if areas else None

    def ours_memory(self, kind, key, index=None):
        for r in self.lines("memory-ours.txt", kind):
            if index is None or r.get("i") == str(index):
                return mb(number(r, key))
        return None

    def shown_rss(self):
        first = [r for r in self.lines("freeze-ours.txt", "freeze") if r.get("i") == "1"]
        ours = mb(number(first[0], "rss_kb")) if first else None
        peer = mb(median(number(r, "rss_kb") for r in self.lines("freeze-peer.txt", "launch")))
        return ours, peer

    def idle_rss(self):
        return mb(median(number(r, "idle_rss_kb") for name in ("freeze-ours.txt", "memory-ours.txt")
                         for r in self.lines(name, "startup")))

    def png_save(self):
        """(ours, one-thread libpng) in ms: the benchmark's medians, or Ctrl+S times."""
        try:
            with open(self.path("png-save.json")) as f:
                runs = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            ctrl_s = median(number(r, "ms") for r in self.lines("png-save.txt", "ctrl_s"))
            return ctrl_s, None
        found = {}
        for run in runs:
            if run.get("aggregate_name") == "median":
                unit = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[run.get("time_unit", "ns")]
                found[run["run_name"].split("/")[0]] = run["real_time"] * unit
        return found.get("BM_BildSpeichern"), found.get("BM_Direct")

    def load(self, which):
        try:
            with open(self.path(f"load-{which}.txt")) as f:
                return " ".join(f.read().split()[:3])
        except OSError:
            return "?"


def cell(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def ratio(a, b):
    return "-" if a is None or not b else f"{a / b:.2f}x"


def table(size):
    name = os.path.basename(os.path.normpath(size.folder))
    floor = size.floor()
    freezes = size.ours_freezes()
    shown_ours, shown_peer = size.shown_rss()
    ours_png, libpng = size.png_save()
    png_measured = os.path.exists(size.path("png-save.json")) or os.path.exists(
        size.path("png-save.txt"))

    rows = [("Freeze: click on Start to surface painted, ms", None, None, None),
            ("  median of 10", median(freezes.values()), median(size.peer_freezes()), floor),
            ("  first", freezes.get(1), None, floor),
            ("  tenth", freezes.get(10), None, floor),
            ("  median, against shown floor +", median(freezes.values()), None,
             size.shown_floor()),
            ("Per-move latency, ms", None, None, None)]
    rows += [(f"  {label}", size.move(tool, "ours"), size.move(tool, "peer"), None)
             for tool, label in TOOLS]
    rows.append(("Damage per move, kpx", None, None, None))
    rows += [(f"  {label}", size.damage_kpx(tool, "ours"), size.damage_kpx(tool, "peer"), None)
             for tool, label in TOOLS]
    rows += [("RSS, MB", None, None, None),
             ("  surface shown", shown_ours, shown_peer, None),
             ("  after 50 strokes", size.ours_memory("strokes", "rss_kb"), None, None),
             ("  after 100 Start/Fertig", size.ours_memory("cycle", "rss_kb", 100), None, None),
             ("  idle (palette only)", size.idle_rss(), None, None)]
    if png_measured:
        rows.append(("PNG save of a 4K picture, ms", ours_png, libpng, None))

    out = [f"== {name}   (load average at start {size.load('start')}, "
           f"at end {size.load('end')})",
           f"{'':34}{'ours':>9}{'peer':>9}{'floor':>9}{'ours/peer':>11}{'ours/floor':>12}"]
    for label, ours, peer, fl in rows:
        if ours is None and peer is None and fl is None and not label.startswith("  "):
            out.append(label)
            continue
        out.append(f"{label:34}{cell(ours):>9}{cell(peer):>9}{cell(fl):>9}"
                   f"{ratio(ours, peer):>11}{ratio(ours, fl):>12}")
    notes = [f"floor = {FREEZE_WAIT_MS} ms wait + MIT-SHM screen read "
             f"{cell(size.raw_read('shmgetimage'), 2)} ms "
             f"(plain XGetImage {cell(size.raw_read('getimage'), 2)} ms)",
             f"+ shown floor = the floor + a full-screen window mapped through the window "
             f"manager until its Expose + the picture put into it (MIT-SHM, until XSync): "
             f"{cell(size.raw_read('shown'), 2)} ms after the wait, the least it takes an "
             f"X11 program to show the picture it read",
             "peer = flameshot gui, launched for each freeze (no first or tenth: each is "
             "a first launch); its pen and line drawn in a selection, moving to the right, "
             "probed under the pointer, as our pen; our area probe is on the crosshair, "
             "the peer's inside its selection",
             "* not like for like: our line moves diagonally, probed mid-segment (its end "
             "pixel, under the pointer, is never drawn), so its rubber band's box grows "
             "with both sides; the peer's line moves to the right"]
    if png_measured:
        if os.path.exists(size.path("png-save.json")):
            notes.append("PNG save: the benchmark's save; in the peer column one-thread libpng "
                         "at the same level")
        else:
            notes.append("PNG save: Ctrl+S in the program, from Return in the dialog to the "
                         "file in place")
    notes += [f"problem: {p}" for p in size.problems]
    out += [wrapped for note in notes for wrapped in textwrap.wrap(note, 88,
                                                                    subsequent_indent="  ")]
    return "\n".join(out)


def size_ratios(small, large):
    """Our per-move latency on the large screen against the small one, tool by tool."""
    names = [os.path.basename(os.path.normpath(s.folder)) for s in (small, large)]
    out = [f"== Per-move latency, ours, {names[1]} against {names[0]} (the same moves)"]
    for tool, label in TOOLS:
        a, b = small.move(tool, "ours"), large.move(tool, "ours")
        out.append(f"  {label:32}{cell(a):>9}{cell(b):>9}{ratio(b, a):>11}")
    return "\n".join(out)


if __name__ == "__main__":
    if len(sys.argv) == 3:
        print(size_ratios(Size(sys.argv[1]), Size(sys.argv[2])))
    else:
        print(table(Size(sys.argv[1])))
