#!/usr/bin/env python3
"""Freeze time on a Wayland desktop: from the click on Start to the surface on the screen,
under the end-to-end tests' headless sway with the screenshot portal, median of 10; beside
it, in the same session, `grim -t ppm` reading the output, its process start included.

    bench/wayland_freeze.py --program build/scrawlpad      (SIZE=1920x1080 by default)

READ=portal switches the program's screencopy off, so that the screen comes through the
portal; by default it is read with sway's screencopy.

The click is the release of the virtual pointer's button, sent once sway has read the
press; the surface is on the screen when sway maps it, which on Wayland is the commit of
its first picture, and sway reports it on its window events. The frozen picture equals the
desktop, so grim could not tell it apart; sway's own report needs no polling either.
"""

import json
import os
import queue
import re
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import TestFailure, fail, main, step, wait_until  # noqa: E402
from sway_rig import SwaySession  # noqa: E402

PALETTE = "^Scrawlpad$"
SURFACE = "Scrawlpad Zeichenfläche"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
FREEZES = 10


class WindowEvents:
    """sway's window events, each with the time it was read."""

    def __init__(self, s):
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

    def wait(self, changes, title, timeout=10):
        """The time of the next event of one of the changes for a window of the title."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                seen, event = self.events.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                fail(f"sway reported no {' or '.join(changes)} of a window titled {title}")
            container = event.get("container") or {}
            if event.get("change") in changes and container.get("name") == title:
                return seen

    def drain(self):
        while not self.events.empty():
            self.events.get()

    def close(self):
        self.popen.kill()
        self.popen.wait()


def sized(s, palette, size):
    try:
        return s.window_geometry(palette).client[2:] == size
    except TestFailure:  # mapped anew, not yet in sway's tree
        return False


def fertig(s, palette, events):
    """Clicks Fertig until the surface closes: a click in the moment the palette is mapped
    anew may reach it before it takes input."""
    for _ in range(20):
        s.click(*start_button(s, palette))
        try:
            return events.wait(("close",), SURFACE, timeout=0.5)
        except TestFailure:
            pass
    fail("Fertig did not close the surface")


def start_button(s, palette):
    client = s.window_geometry(palette).client
    return client.x + COLLAPSED[0] // 2, client.y + COLLAPSED[1] // 2


def grim_time(s):
    """One read of the output by grim to standard output, its process start included, in ms."""
    started = time.monotonic()
    s.run("grim", "-t", "ppm", "-")
    return (time.monotonic() - started) * 1000


def freezes():
    width, height = map(int, re.fullmatch(r"(\d+)x(\d+)", os.environ.get("SIZE", "1920x1080"))
                        .groups())
    read = os.environ.get("READ", "screencopy")
    with SwaySession(width, height) as s:
        s.start_program(extra_env={"SCRAWLPAD_NO_SCREENCOPY": "1"} if read == "portal" else None)
        palette = s.wait_window(PALETTE, timeout=20)
        events = WindowEvents(s)
        times = []
        try:
            with step(f"{FREEZES} freezes at {width} x {height}"):
                for _ in range(FREEZES):
                    wait_until(lambda: sized(s, palette, COLLAPSED), 10,
                               "the palette did not collapse")
                    s.press_button(*start_button(s, palette))
                    events.drain()
                    clicked = time.monotonic()
                    s.release_button()
                    # A new window has no title yet: its title comes in the same batch.
                    times.append((events.wait(("new", "title"), SURFACE) - clicked) * 1000)
                    wait_until(lambda: sized(s, palette, EXPANDED), 10,
                               "the palette did not expand")
                    fertig(s, palette, events)
        finally:
            events.close()
        grims = [grim_time(s) for _ in range(FREEZES)]
        print(f"Wayland freeze at {width} x {height} ({read}), click on Start to surface "
              f"mapped, ms: median {statistics.median(times):.1f}, first {times[0]:.1f}, "
              f"all {' '.join(f'{t:.1f}' for t in times)}; grim -t ppm median "
              f"{statistics.median(grims):.1f}")


if __name__ == "__main__":
    main([freezes])
