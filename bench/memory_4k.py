"""Resident memory of the real program on a 3840 x 2160 X server (Xvfb and openbox): the
idle palette, the surface just shown, after 50 pen strokes, after Fertig, and after 100
further Start/Fertig passes with one stroke each. Prints VmRSS in MB (10^6 bytes) at each
point, as /proc shows it for the program's process.

    python3 bench/memory_4k.py --program build/scrawlpad [--size 3840x2160] [--cycles 100]
        [--plain]

--plain leaves the X server's own background as the desktop, which saves minutes of
preparing a test picture at sizes such as 8192 x 8192.
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness  # noqa: E402
from harness import Rect, Session, wait_until  # noqa: E402

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024 / 1e6
    raise RuntimeError("no VmRSS")


def settled_rss(pid, seconds=1.5):
    """The RSS once the program has had time to finish painting."""
    time.sleep(seconds)
    return rss_mb(pid)


def show(name, value):
    print(f"{name:32s} {value:8.1f} MB", flush=True)


def start_button(s, palette):
    client = s.window_geometry(palette).client
    return Rect(client.x, client.y, client.w, 23).centre


def stroke(s, rng):
    """One freehand pen stroke of six segments of about 80 pixels somewhere on the screen."""
    x, y = rng.randrange(100, s.width - 600), rng.randrange(100, s.height - 600)
    points = [(x, y)]
    for _ in range(6):
        x += rng.randrange(40, 90)
        y += rng.randrange(-60, 90)
        points.append((x, y))
    s.drag(points)


def start(s, palette):
    s.click(*start_button(s, palette))
    s.wait_window(SURFACE)


def fertig(s, palette):
    s.click(*start_button(s, palette))
    s.wait_window_gone(SURFACE)


def measure(size, cycles, plain):
    width, height = size
    rng = random.Random(7)
    with Session(width, height) as s:
        if not plain:
            s.set_test_desktop()
        program = s.start_program()
        palette = s.wait_window(PALETTE, timeout=20)
        harness.wait_client_size(s, palette, (52, 23))
        pid = program.pid
        print(f"== {width} x {height}", flush=True)
        show("idle palette", settled_rss(pid, 3))

        start(s, palette)
        show("surface shown", settled_rss(pid))
        for _ in range(50):
            stroke(s, rng)
        drawing = settled_rss(pid)
        show("after 50 strokes", drawing)
        fertig(s, palette)
        show("after Fertig", settled_rss(pid))

        highest = 0.0
        for cycle in range(1, cycles + 1):
            start(s, palette)
            stroke(s, rng)
            highest = max(highest, rss_mb(pid))
            fertig(s, palette)
            if cycle % 10 == 0:
                show(f"  after pass {cycle}", rss_mb(pid))
        after = settled_rss(pid)
        show(f"after {cycles} more passes", after)
        show("highest during those passes", highest)
        wait_until(program.running, 1, "the program ended")
    print(f"{'after passes / after strokes':32s} {after / drawing:8.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--size", default="3840x2160")
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--plain", action="store_true")
    args = parser.parse_args()
    harness.PROGRAM = os.path.abspath(args.program)
    measure(tuple(int(n) for n in args.size.split("x")), args.cycles, args.plain)


if __name__ == "__main__":
    main()
