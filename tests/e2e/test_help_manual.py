"""The info box's Online-Hilfe opens the manual installed with the program in the program's
language, German under a German locale and English under an English one, and the help page
on the web where the installation has no manual.
The program is installed with `cmake --install` from its build folder into a folder of the
test's own; the browser opener is the test's own and notes what it is given."""

import os
import shutil
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import Session, fail, main, step, wait_until
from test_session import HELP_PAGE, INFO, ONLINE_HILFE, SCHLIESSEN, client_point, expect_exit, start


def install(s):
    """Installs the program under test into a prefix of the session's; returns the prefix."""
    prefix = os.path.join(s.tmp, "prefix")
    subprocess.run(["cmake", "--install", os.path.dirname(harness.PROGRAM), "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix


def recording_opener(s):
    """A folder with an xdg-open that notes its arguments and succeeds; and the notes' path."""
    folder = os.path.join(s.tmp, "opener")
    os.makedirs(folder)
    calls = os.path.join(s.tmp, "xdg-open-calls")
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{calls}'\n")
    os.chmod(opener, stat.S_IRWXU)
    return folder, calls


def opened_by_help(s, path, calls, language=None):
    """Starts the program, in the message locale `language` where one is given, clicks
    Online-Hilfe in the info box and returns what xdg-open got."""
    if os.path.exists(calls):
        os.remove(calls)
    env = {"PATH": path}
    if language:
        env.update(LANG=language, LC_MESSAGES=None, LC_ALL=None, LANGUAGE=None)
    program, palette = start(s, env)
    s.key("F1", window=palette)
    info = s.wait_window(INFO)
    s.click(*client_point(s, info, ONLINE_HILFE))
    wait_until(lambda: os.path.exists(calls) and open(calls).read().endswith("\n"), 10,
               "Online-Hilfe called no xdg-open")
    s.click(*client_point(s, info, SCHLIESSEN))
    s.wait_window_gone(INFO)
    s.close_window(palette)
    expect_exit(program, 0, "closing the palette")
    with open(calls) as f:
        return f.read()


def help_manual():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        prefix = install(s)
        harness.PROGRAM = os.path.join(prefix, "bin", "scrawlpad")
        folder, calls = recording_opener(s)
        path = folder + os.pathsep + s.env["PATH"]
        manual = os.path.join(prefix, "share", "scrawlpad", "manual")
        german = os.path.join(manual, "manual-de.html")

        with step("Online-Hilfe opens the installed German manual"):
            given = opened_by_help(s, path, calls)
            if given != f"file://{german}\n":
                fail(f"xdg-open was given {given!r}, expected the German manual {german}")
            with open(german, encoding="utf-8") as f:
                page = f.read()
            for words in ('<html lang="de">', "<h2>Einstellungen und Übersetzung</h2>"):
                if words not in page:
                    fail(f"the German manual has no {words!r}")

        with step("under an English locale Online-Hilfe opens the installed English manual"):
            english = os.path.join(manual, "manual-en.html")
            given = opened_by_help(s, path, calls, "en_US.UTF-8")
            if given != f"file://{english}\n":
                fail(f"xdg-open was given {given!r}, expected the English manual {english}")
            with open(english, encoding="utf-8") as f:
                if '<html lang="en">' not in f.read():
                    fail("the English manual is not in English")

        with step("without an installed manual Online-Hilfe opens the help page on the web"):
            shutil.rmtree(manual)
            given = opened_by_help(s, path, calls)
            if given != f"{HELP_PAGE}\n":
                fail(f"xdg-open was given {given!r}, expected {HELP_PAGE}")


if __name__ == "__main__":
    main([help_manual])
