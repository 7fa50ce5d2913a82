"""The program's language follows the locale: under LANG=de_DE.UTF-8 the palette's menu, the
drawing surface, the save dialog with Qt's own buttons, a message box and the info box are
German; under LANG=en_US.UTF-8 they are English, and under LANG=fr_FR.UTF-8 exactly the same
as under en_US, pixel for pixel, since English is what the program has for French. A
translation file of the user's own wins under either locale, and then both look alike."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Rect, Session, fail, main, step, wait_until
from test_palette import COLLAPSED, PALETTE, open_menu, wait_client_size
from test_settings import close_politely

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENGLISH_FILE = os.path.join(SOURCE, "resources", "translations", "scrawlpad_translation_en.ini")

TITLES = {
    "German": {"surface": "^Scrawlpad Zeichenfläche$", "save": "^Bildschirminhalt speichern$",
               "error": "^Fehler$"},
    "English": {"surface": "^Scrawlpad drawing surface$", "save": "^Save screen picture$",
                "error": "^Error$"},
    "the user's": {"surface": "^Surface de dessin$", "save": "^Enregistrer image$",
                   "error": "^Erreur$"},
}
# The user's own file: the English one with a few values of its own.
USERS_VALUES = {"btn_stift": "Crayon", "speichern_bildschirmspeichern": "Enregistrer image",
                "meldung_fehler": "Erreur", "flaeche_titel": "Surface de dessin"}
# The button box of Qt's save dialog, at its bottom right.
DIALOG_BUTTONS = (110, 70)


def users_file_text():
    lines = []
    with open(ENGLISH_FILE, encoding="utf-8") as f:
        for line in f:
            key = line.partition("=")[0].strip()
            lines.append(f"{key}={USERS_VALUES[key]}\n" if key in USERS_VALUES else line)
    return "".join(lines)


def settled(s, rect, what):
    """The screen's picture in rect once it is drawn and stays the same between two looks."""
    last = [None]

    def check(shot):
        crop = shot.cropped(rect)
        same = crop.data == last[0]
        last[0] = crop.data
        return None if same else "still changing"

    return s.wait_screen(check, what, timeout=10).cropped(rect)


def looks(s, locale, titles):
    """Runs the program under the locale and returns the pictures of its menu, its save
    dialog's buttons, its message box and its info box, checking the windows' titles."""
    env = {"LANG": locale, "LC_MESSAGES": None, "LC_ALL": None, "LANGUAGE": None}
    program = s.start_program(extra_env=env)
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    pictures = {}

    s.move_pointer(*s.window_geometry(palette).client.centre)
    windows, _, popup = open_menu(s)
    pictures["menu"] = settled(s, popup, "the palette's context menu")
    s.key("Escape")
    wait_until(lambda: s.top_windows() == windows, 5, "the context menu did not close")

    s.key("F1", window=palette)
    info = s.wait_window("^Info$")
    pictures["info box"] = settled(s, s.window_geometry(info).client, "the info box")
    s.key("Escape", window=info)
    s.wait_window_gone("^Info$")

    s.key("F9", window=palette)
    surface = s.wait_window(titles["surface"])
    s.key("ctrl+s", window=surface)
    dialog = s.wait_window(titles["save"])
    client = s.window_geometry(dialog).client
    w, h = DIALOG_BUTTONS
    pictures["save dialog's buttons"] = settled(
        s, Rect(client.right - w, client.bottom - h, w, h), "the save dialog")
    s.type_text(os.path.join(s.tmp, "bild.gif"), window=dialog)
    s.key("Return")
    box = s.wait_window(titles["error"])
    pictures["message box"] = settled(s, s.window_geometry(box).client, "the message box")
    s.key("Return", window=box)
    s.wait_window_gone(titles["error"])
    # The refused name comes back in the dialog, which is cancelled then.
    dialog = s.wait_window(titles["save"], timeout=5)
    s.key("Escape", window=dialog)
    s.wait_window_gone(titles["save"])

    s.key("F9", window=palette)
    s.wait_window_gone(titles["surface"])
    close_politely(s, program, palette)
    return pictures


def expect(a, b, same, what, names):
    for name in names:
        alike = a[name].data == b[name].data
        if alike != same:
            fail(f"{what}: the {name} {'differ' if same else 'look alike'}",
                 **{"first": a[name], "second": b[name]})


def language():
    with Session(1024, 768) as s:
        s.set_test_desktop()
        seen = {}
        for name, locale, titles in (("German", "de_DE.UTF-8", "German"),
                                     ("English", "en_US.UTF-8", "English"),
                                     ("French", "fr_FR.UTF-8", "English")):
            with step(f"LANG={locale}: menu, info box, surface, save dialog and message box in "
                      f"{titles}"):
                seen[name] = looks(s, locale, TITLES[titles])

        everything = ("menu", "info box", "save dialog's buttons", "message box")
        with step("French looks exactly like English"):
            expect(seen["French"], seen["English"], True, "French and English", everything)
        with step("German looks different from English, Qt's own buttons too"):
            expect(seen["German"], seen["English"], False, "German and English", everything)

        folder = os.path.join(s.config_dir, "Kestrelworks")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "scrawlpad_translation.ini"), "w", encoding="utf-8") as f:
            f.write(users_file_text())
        for name, locale in (("user's, English", "en_US.UTF-8"), ("user's, German", "de_DE.UTF-8")):
            with step(f"LANG={locale} with the user's own file: its titles"):
                seen[name] = looks(s, locale, TITLES["the user's"])
        with step("the user's file wins: its menu is neither the English nor the German one"):
            for locale in ("English", "German"):
                expect(seen[f"user's, {locale}"], seen["English"], False, "the user's and English",
                       ("menu",))
                expect(seen[f"user's, {locale}"], seen["German"], False, "the user's and German",
                       ("menu",))
        with step("the user's file wins under either locale alike"):
            expect(seen["user's, English"], seen["user's, German"], True,
                   "the user's file under English and German", ("menu", "info box", "message box"))


if __name__ == "__main__":
    main([language])
