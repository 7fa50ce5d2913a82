"""What a screen reader finds in the real program, read through AT-SPI as Orca reads it: a
session bus of the test's own with at-spi2-core's accessibility bus on it, which tells the
program that a screen reader runs. Every control of the palette has a name in the language
of the texts (German built in, English with the shipped English file as the user's
translation file) and the role of what it does: radio buttons for widths, colours and tools,
of which the chosen ones are checked and follow the keys, push buttons for the commands.
The settings dialog's controls carry names without the blanks of their captions and answer
their Alt letters, also the translated ones; the info box's two links are reached with Tab
and followed with Return and Space."""

import json
import os
import shutil
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Session, fail, main, step, wait_client_size, wait_until
from test_settings import close_politely

PALETTE = "^Scrawlpad$"
INFO = "^Info$"
COLLAPSED = (52, 23)
EXPANDED = (52, 490)
SYSTEM_PYTHON = "/usr/bin/python3"  # the one with pyatspi
TREE_READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
ENGLISH_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                            "translations", "scrawlpad_translation_en.ini")
PRODUCT_SITE = "https://www.scrawlpad.example/"
OFFER = "https://www.bildablage.example/"

RADIO, PUSH = "radio button", "push button"
# The toolbar's buttons in their order, row by row and left to right: the built-in hint,
# which names the button, the translation file's key that replaces it, and the role.
TOOLBAR = (
    ("Strichdicke 1", "btn_groesse1", RADIO), ("Strichdicke 2", "btn_groesse2", RADIO),
    ("Strichdicke 3", "btn_groesse3", RADIO), ("Strichdicke 4", "btn_groesse4", RADIO),
    ("transparentes rot", "btn_transrot", RADIO), ("deckendes rot", "btn_deckrot", RADIO),
    ("transparentes gelb", "btn_transgelb", RADIO), ("deckendes gelb", "btn_deckgelb", RADIO),
    ("transparentes grün", "btn_transgruen", RADIO), ("deckendes grün", "btn_deckgruen", RADIO),
    ("transparentes blau", "btn_transblau", RADIO), ("deckendes blau", "btn_deckblau", RADIO),
    ("deckendes weiß", "btn_deckweiss", RADIO), ("deckendes schwarz", "btn_deckschwarz", RADIO),
    ("Zeichenstift", "btn_stift", RADIO), ("Radiergummi", "btn_radiergummi", RADIO),
    ("Linie", "btn_linie", RADIO), ("Pfeil", "btn_pfeil", RADIO),
    ("Rechteck", "btn_rechteck", RADIO), ("gefülltes Rechteck", "btn_rechteckgefuellt", RADIO),
    ("Ellipse", "btn_ellipse", RADIO), ("gefüllte Ellipse", "btn_ellipsegefuellt", RADIO),
    ("Doppelpfeil", "btn_doppelpfeil", RADIO), ("Text", "btn_text", RADIO),
    ("Häkchen", "btn_haekchen", RADIO), ("Kreuz", "btn_kreuz", RADIO),
    ("Bereich auswählen für Drucken, Speichern, Zwischenablage", "btn_bereich", RADIO),
    ("Lupe", "btn_lupe", RADIO),
    ("Zoomansicht hineinzoomen", "btn_hineinzoomen", RADIO),
    ("Zoomansicht herauszoomen", "btn_herauszoomen", PUSH),
    ("Rückgängig", "btn_rueckgaengig", PUSH), ("Alles löschen", "btn_loeschen", PUSH),
    ("Drucken", "btn_drucken", PUSH), ("Speichern", "btn_speichern", PUSH),
    ("In die Zwischenablage", "btn_zwischenablage", PUSH),
    ("Info / Einstellungen / Hilfe", "btn_info", PUSH),
)
# The Start/Fertig button's captions, idle and drawing, and their keys.
START_FERTIG = (("Start", "btn_start"), ("Fertig", "btn_fertig"))
# What the palette starts with (widths, colour, tool of the built-in settings), and what the
# shortcuts pressed then choose.
FIRST_CHOICE = (2, 4, 14)  # indexes into TOOLBAR
KEYS_CHOICE = (("ctrl+1", 0), ("shift+alt+6", 13), ("alt+l", 16))
# The settings dialog's controls in their order: the built-in caption, its key, the role.
SETTINGS = (
    (" Mauszeiger auf Zeichenfläche ", "einstellungen_mauszeiger", "panel"),
    (" &normal ", "einstellungen_mauszeigernormal", RADIO),
    (" a&usblenden (nur Werkzeugsymbol)", "einstellungen_mauszeigeraus", RADIO),
    (" Zoomansicht ", "einstellungen_zoomansicht", "panel"),
    (" &Mausrad zum hinein- und herauszoomen verwenden", "einstellungen_mausradzoom", "check box"),
    (" Programmstart und -ende ", "einstellungen_startende", "panel"),
    (" &Zeichenfunktionen sofort bei Programmstart öffnen ", "einstellungen_autostart",
     "check box"),
    (" Mit Klick auf 'Fertig' [F9] gesamtes &Programm beenden ", "einstellungen_autoende",
     "check box"),
    ("&OK", "einstellungen_okbtn", PUSH),
    ("&Abbrechen", "einstellungen_abbrechenbtn", PUSH),
)
SETTINGS_ROLES = {role for _, _, role in SETTINGS}
# The info box's button that opens the settings dialog.
EINSTELL_BTN = ("&Einstellungen...", "info_einstellungenbtn")


# --- texts

def read_translation(path):
    """The values of a translation file by key, as the program reads them: trimmed, one
    pair of quotation marks taken off."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, equals, value = line.partition("=")
            if not equals or line.lstrip().startswith(";"):
                continue
            value = value.strip()
            if len(value) >= 2 and value[0] == value[-1] == '"':
                value = value[1:-1]
            values[key.strip().lower()] = value
    return values


def spoken(caption):
    """A caption as a screen reader should say it: without the accelerator's "&", the
    blanks around it and a closing colon."""
    text = caption.replace("&&", "\0").replace("&", "").replace("\0", "&").strip()
    return text[:-1].strip() if text.endswith(":") else text


def accelerator(caption):
    """The letter that Alt reaches in a caption, in lower case."""
    position = caption.replace("&&", "").index("&")
    return caption.replace("&&", "")[position + 1].lower()


class Language:
    """The texts the program shows: the built-in ones, or those of a translation file."""

    def __init__(self, name, translation=None):
        self.name, self.values = name, read_translation(translation) if translation else None
        self.translation = translation

    def text(self, builtin, key):
        return builtin if self.values is None else self.values[key]


GERMAN = Language("German")
ENGLISH = Language("English", ENGLISH_FILE)


# --- the screen reader's side

class ScreenReaderSession(Session):
    """A session whose programs find a screen reader running: a session bus of its own with
    at-spi2-core's accessibility bus launched on it, which says so, as a desktop with Orca
    has. The accessibility bus starts its registry on demand."""

    def _start(self):
        super()._start()
        self._start_bus()
        del self.env["NO_AT_BRIDGE"]
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                     "--screen-reader=1"], self.env, "at-spi-bus")
        wait_until(lambda: "org.a11y.Bus" in self._bus_names(), 10,
                   "the accessibility bus launcher did not come up")

    def _bus_names(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
            env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout

    def tree(self, program):
        """The program's accessibility tree as a screen reader reads it, or None while the
        program is not on the accessibility bus."""
        result = subprocess.run([SYSTEM_PYTHON, TREE_READER, str(program.pid)], env=self.env,
                                capture_output=True, text=True, timeout=60)
        if result.returncode == 3:
            return None
        if result.returncode != 0:
            fail(f"reading the accessibility tree failed ({result.returncode}): {result.stderr}")
        return json.loads(result.stdout)


def descendants(node):
    for child in node["children"]:
        yield child
        yield from descendants(child)


def window(tree, name):
    """The top-level window of that name, or None."""
    return next((w for w in tree["children"] if w["name"] == name), None)


def wait_tree(s, program, check, what, timeout=15):
    """Waits until `check(tree)` returns None instead of a text that says what is wrong;
    returns that tree."""
    seen = ["the program is not on the accessibility bus"]

    def settled():
        tree = s.tree(program)
        seen[0] = "the program is not on the accessibility bus" if tree is None else check(tree)
        return tree if seen[0] is None else None

    return wait_until(settled, timeout, lambda: f"{what}: {seen[0]}", interval=0.3)


def mismatches(actual, expected):
    """The rows of two lists that differ, as text; empty when they agree."""
    rows = [f"  {i}: {a!r} instead of {e!r}"
            for i, (a, e) in enumerate(zip(actual, expected)) if a != e]
    if len(actual) != len(expected):
        rows.append(f"  {len(actual)} rows instead of {len(expected)}")
    return "\n".join(rows)


# --- the palette

def palette_problem(tree, language, drawing, chosen):
    """What differs between the palette's controls and what they should be: named in the
    language, in their roles, shown only while drawing, exactly the chosen radio buttons
    checked."""
    palette = window(tree, "Scrawlpad")
    if palette is None:
        return f"no window Scrawlpad among {[w['name'] for w in tree['children']]}"
    controls = [n for n in descendants(palette) if n["role"] in (RADIO, PUSH)]
    caption, key = START_FERTIG[1 if drawing else 0]
    expected = [(PUSH, language.text(caption, key))]
    expected += [(role, " ".join(language.text(hint, key).split()))
                 for hint, key, role in TOOLBAR]
    wrong = mismatches([(n["role"], n["name"]) for n in controls], expected)
    if wrong:
        return f"the controls are not named and given roles as they should be:\n{wrong}"
    # Collapsed, the palette cuts its toolbar off: nothing of it may be found there.
    wrongly_shown = [n["name"] for n in controls[1:] if ("showing" in n["states"]) != drawing]
    if wrongly_shown:
        return f"{'not ' if drawing else ''}showing: {wrongly_shown}"
    checked = {n["name"] for n in controls if "checked" in n["states"]}
    want = {expected[1 + i][1] for i in chosen}
    if checked != want:
        return f"checked are {sorted(checked)}, expected {sorted(want)}"
    return None


def start(s, language, extra_path=None):
    """Starts the program as a new user in German surroundings, with the language's file as
    the user's translation file, and with a folder of its own first on the PATH if given."""
    folder = os.path.join(s.config_dir, "Kestrelworks")  # the settings and the user's file
    shutil.rmtree(folder, ignore_errors=True)
    if language.translation:
        os.makedirs(folder)
        shutil.copyfile(language.translation, os.path.join(folder, "scrawlpad_translation.ini"))
    env = {"LANG": "de_DE.UTF-8"}
    if extra_path:
        env["PATH"] = extra_path + os.pathsep + s.env["PATH"]
    program = s.start_program(env)
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    return program, palette


def palette_steps(s, program, palette, language):
    with step(f"{language.name}: every palette control is named and has its role"):
        wait_tree(s, program, lambda t: palette_problem(t, language, False, FIRST_CHOICE),
                  "the palette as the screen reader reads it")

    with step(f"{language.name}: the width, colour and tool chosen by their keys are checked"):
        for keys, _ in KEYS_CHOICE:
            s.key(keys, window=palette)
        chosen = tuple(index for _, index in KEYS_CHOICE)
        wait_tree(s, program, lambda t: palette_problem(t, language, False, chosen),
                  "after the keys")

    with step(f"{language.name}: while drawing, the Start button says Fertig"):
        s.key("F9", window=palette)
        wait_client_size(s, palette, EXPANDED)
        wait_tree(s, program, lambda t: palette_problem(t, language, True, chosen),
                  "while drawing")
        s.key("F9", window=palette)
        wait_client_size(s, palette, COLLAPSED)


# --- the settings dialog

def settings_problem(tree, language, checked):
    """What differs between the settings dialog's controls and what they should be: named
    by their captions without blanks, in their roles, the ones named in `checked` checked."""
    title = language.text("Einstellungen", "einstellungen_einstellungen")
    dialog = window(tree, title)
    if dialog is None:
        return f"no window {title!r} among {[w['name'] for w in tree['children']]}"
    controls = [n for n in descendants(dialog) if n["role"] in SETTINGS_ROLES]
    expected = [(role, spoken(language.text(caption, key))) for caption, key, role in SETTINGS]
    wrong = mismatches([(n["role"], n["name"]) for n in controls], expected)
    if wrong:
        return f"the controls are not named as they should be:\n{wrong}"
    now = {n["name"] for n in controls if "checked" in n["states"]}
    want = {expected[i][1] for i in checked}
    return None if now == want else f"checked are {sorted(now)}, expected {sorted(want)}"


def settings_steps(s, program, palette, language):
    with step(f"{language.name}: the settings dialog opens with its Alt letter and reads "
              "its captions without blanks"):
        s.key("F1", window=palette)
        info = s.wait_window(INFO)
        s.key("alt+" + accelerator(language.text(*EINSTELL_BTN)), window=info)
        # "normal" and the mouse wheel are on at first.
        wait_tree(s, program, lambda t: settings_problem(t, language, {1, 4}),
                  "the settings dialog")

    with step(f"{language.name}: Alt with the captions' letters sets the options"):
        title = language.text("Einstellungen", "einstellungen_einstellungen")
        dialog = s.wait_window(f"^{title}$")
        for index in (2, 4, 7):  # hidden pointer, mouse wheel off, "Fertig" ends the program
            caption, key, _ = SETTINGS[index]
            s.key("alt+" + accelerator(language.text(caption, key)), window=dialog)
        wait_tree(s, program, lambda t: settings_problem(t, language, {2, 7}),
                  "after the Alt letters")
        caption, key, _ = SETTINGS[9]
        s.key("alt+" + accelerator(language.text(caption, key)), window=dialog)
        s.wait_window_gone(f"^{title}$")
        s.key("Escape", window=info)
        s.wait_window_gone(INFO)


# --- the info box's links

def focused_link(tree):
    """(role, name) of what has the keyboard focus in the info box."""
    box = window(tree, "Info")
    focused = [n for n in descendants(box) if "focused" in n["states"]] if box else []
    return (focused[0]["role"], focused[0]["name"]) if focused else None


def tab_to(s, program, info, link):
    """Presses Tab until the screen reader finds the link of that name focused."""
    for _ in range(12):
        tree = wait_tree(s, program, lambda t: None if focused_link(t) else "nothing focused",
                         "the info box's focus")
        if focused_link(tree) == ("link", link):
            return
        s.key("Tab", window=info)
    fail(f"Tab did not reach the link {link!r}; the focus is on {focused_link(tree)}")


def links_steps(s):
    calls = os.path.join(s.tmp, "xdg-open-calls")
    opener_folder = os.path.join(s.tmp, "opener")
    os.makedirs(opener_folder)
    opener = os.path.join(opener_folder, "xdg-open")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{calls}'\n")
    os.chmod(opener, stat.S_IRWXU)
    program, palette = start(s, GERMAN, opener_folder)

    def opened():
        return open(calls).read().split() if os.path.exists(calls) else []

    s.key("F1", window=palette)
    info = s.wait_window(INFO)
    with step("Tab reaches the web site's link and Return follows it"):
        tab_to(s, program, info, "www.scrawlpad.example")
        s.key("Return", window=info)
        wait_until(lambda: opened() == [PRODUCT_SITE], 10,
                   lambda: f"xdg-open was given {opened()}, expected {[PRODUCT_SITE]}")

    with step("Tab reaches the offer's link and Space follows it"):
        tab_to(s, program, info, "Jetzt ansehen")
        s.key("space", window=info)
        wait_until(lambda: opened() == [PRODUCT_SITE, OFFER], 10,
                   lambda: f"xdg-open was given {opened()}, expected {[PRODUCT_SITE, OFFER]}")
        s.key("Escape", window=info)
        s.wait_window_gone(INFO)
    return program, palette


# --- the scenario

def screen_reader():
    with ScreenReaderSession(1024, 768) as s:
        s.set_test_desktop()
        for language in (GERMAN, ENGLISH):
            program, palette = start(s, language)
            palette_steps(s, program, palette, language)
            settings_steps(s, program, palette, language)
            close_politely(s, program, palette)
        program, palette = links_steps(s)
        close_politely(s, program, palette)


if __name__ == "__main__":
    main([screen_reader])
