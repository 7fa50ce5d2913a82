#!/usr/bin/env python3
"""Scrawlpad beside three peers from Debian (flameshot, ksnip, gromit-mpx) on a few desktop
conventions, each run on a private Xvfb with openbox (the end-to-end tests' harness):

- catalogues: the translation files a program opens (strace) in its first seconds under
  LANG=en_US.UTF-8 and LANG=fr_FR.UTF-8;
- second start: a window of another program put over the running one's, the program
  started again; which windows appear, which one is active and whether the running
  window is raised above the other;
- save: the file a save dialog writes for the name "marked" typed without an extension,
  with the dialog's default filter.

Prints one line per figure; bench/results/peers-desktop-conventions-*.txt keeps the table.
Needs strace and the peers (apt-get install flameshot ksnip gromit-mpx), which the
project's scripts do not install.

    bench/peers_conventions.py SCRAWLPAD
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness
from harness import Session

PEERS = {
    # name: the command that starts it with its window (or its overlay) on the screen
    "flameshot": ["dbus-run-session", "--", "flameshot"],
    "ksnip": ["ksnip"],
    "gromit-mpx": ["gromit-mpx"],
}
SETTLE = 4  # seconds a program is given to show what a step does; a measurement, no test


def spawn(s, args, env=None, name="peer"):
    return s._spawn(args, dict(s.env, **(env or {})), name)


def catalogues(command, language):
    with Session(1024, 768) as s:
        trace = os.path.join(s.tmp, "trace")
        program = spawn(s, ["strace", "-f", "-qq", "-e", "trace=openat", "-o", trace, *command],
                        {"LANG": language, "QT_QPA_PLATFORM": "xcb"})
        time.sleep(SETTLE)
        program.stop()
        with open(trace) as f:
            opened = {os.path.basename(m.group(1)) for m in
                      re.finditer(r'openat\([^"]*"([^"]+\.(?:qm|mo))"[^)]*\)\s*=\s*\d', f.read())}
        return sorted(opened)


def active_window(s):
    out = s.x("xprop", "-root", "_NET_ACTIVE_WINDOW")
    return int(out.rsplit(" ", 1)[-1], 16)


def stacking(s):
    out = s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(word.rstrip(","), 16) for word in out.partition("#")[2].split()]


def name_of(s, wid):
    return s.x("xdotool", "getwindowname", str(wid), check=False).strip()


def managed(s):
    return set(stacking(s))


def second_start(command):
    with Session(1024, 768) as s:
        spawn(s, command, {"QT_QPA_PLATFORM": "xcb"}, "first")
        time.sleep(SETTLE)
        first = managed(s)
        spawn(s, ["xmessage", "-geometry", "1024x768+0+0", "a window over the others"], None,
              "cover")
        cover = s.wait_window("^xmessage$")
        s.activate(cover)
        second = spawn(s, command, {"QT_QPA_PLATFORM": "xcb"}, "second")
        time.sleep(SETTLE)
        order = stacking(s)
        new = [name_of(s, w) for w in managed(s) - first - {cover}]
        raised = [name_of(s, w) for w in first if w in order and order.index(w) > order.index(cover)]
        return (f"before: {sorted(name_of(s, w) for w in first)}; new windows: {new}; "
                f"active: {name_of(s, active_window(s))!r}; raised over the other: {raised}; "
                f"second copy still running: {second.running()}")


def saved_files(s, folder):
    time.sleep(SETTLE)
    return sorted(os.listdir(folder))


def type_name(s, folder, dialog=None):
    """Types the name into the dialog that has the keyboard, or into `dialog`."""
    if dialog is not None:
        s.activate(dialog)
    s.key("ctrl+a")
    s.type_text(os.path.join(folder, "marked"))
    s.key("Return")


def save_ours(program):
    with Session(1024, 768) as s:
        s.set_test_desktop()
        harness.PROGRAM = program
        s.start_program()
        palette = s.wait_window("^Scrawlpad$", timeout=20)
        s.key("F9", window=palette)
        surface = s.wait_window("^Scrawlpad Zeichenfläche$")
        folder = os.path.join(s.tmp, "saved")
        os.makedirs(folder)
        s.key("ctrl+s", window=surface)
        type_name(s, folder, s.wait_window(harness.SAVE_DIALOG))
        return saved_files(s, folder)


def save_ksnip():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        picture = os.path.join(s.tmp, "in.png")
        s.screenshot().save(picture)
        spawn(s, ["ksnip", picture], {"QT_QPA_PLATFORM": "xcb"})
        window = s.wait_window("ksnip", timeout=20)
        folder = os.path.join(s.tmp, "saved")
        os.makedirs(folder)
        before = s.top_windows()
        s.key("ctrl+shift+s", window=window)
        s.wait_new_windows(before)
        time.sleep(1)
        type_name(s, folder)
        return saved_files(s, folder)


def save_flameshot():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        folder = os.path.join(s.tmp, "saved")
        os.makedirs(folder)
        before = s.top_windows()
        spawn(s, ["dbus-run-session", "--", "flameshot", "gui"], {"QT_QPA_PLATFORM": "xcb"})
        s.wait_new_windows(before, timeout=20)
        time.sleep(1)
        s.drag([(200, 200), (400, 300), (600, 400)])
        before = s.top_windows()
        s.key("ctrl+s")
        s.wait_new_windows(before)
        time.sleep(1)
        type_name(s, folder)
        return saved_files(s, folder)


def measure(what, run):
    try:
        result = run()
    except Exception as error:  # one failed figure does not end the others
        result = f"not measured: {error}"
    print(f"{what}: {result}", flush=True)


def main():
    ours = os.path.abspath(sys.argv[1])
    harness.PROGRAM = ours
    programs = {"scrawlpad": [ours], **PEERS}
    for name, command in programs.items():
        for language in ("en_US.UTF-8", "fr_FR.UTF-8"):
            measure(f"{name} catalogues under LANG={language}",
                    lambda: catalogues(command, language))
    for name, command in programs.items():
        measure(f"{name} second start", lambda: second_start(command))
    measure("scrawlpad save 'marked'", lambda: save_ours(ours))
    measure("ksnip save 'marked'", save_ksnip)
    measure("flameshot save 'marked'", save_flameshot)


if __name__ == "__main__":
    main()
