"""Another local user's link in a folder everyone may write to, as the system's temporary
folder is: a save of the picture to that name is refused with the save error and the file
the link names stays as it was, and a dangling link creates nothing; the settings written
at the palette's close through such a link are refused the same way. The other user is a
real one, created by the test, who plants the links."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness
from harness import SAVE_DIALOG, Session, fail, main, step, wait_client_size, wait_until

PALETTE = "^Scrawlpad$"
SURFACE = "^Scrawlpad Zeichenfläche$"
ERROR = "^Fehler$"
COLLAPSED = (52, 23)
OTHER_USER = "scrawlpad-e2e"
NOTES = b"the victim's notes, which no save may touch\n"


class SharedFolder:
    """A folder in the system's temporary folder, sticky and writable for everyone."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="scrawlpad-e2e-shared-", dir="/tmp")
        os.chmod(self.path, 0o1777)
        return self

    def __exit__(self, *error):
        shutil.rmtree(self.path, ignore_errors=True)

    def plant(self, name, target):
        """A link made by the other user, as that user."""
        uid, gid = harness.system_user(OTHER_USER)
        link = os.path.join(self.path, name)
        subprocess.run(["ln", "-s", target, link], user=uid, group=gid, extra_groups=[],
                       check=True)
        if os.lstat(link).st_uid != uid:
            fail(f"the link {link} is not the other user's")
        return link


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def unchanged(path, data, what):
    with open(path, "rb") as f:
        if f.read() != data:
            fail(f"{what}: {path} was changed")


def refused(s, box):
    """Takes the error box away with its OK button's key."""
    s.key("Return", window=box)
    s.wait_window_gone(ERROR)


def start(s, extra_env=None):
    program = s.start_program(extra_env)
    palette = s.wait_window(PALETTE, timeout=20)
    wait_client_size(s, palette, COLLAPSED)
    return program, palette


def save_to(s, surface, path, replace):
    """The error box of a save to `path`; `replace` answers the dialog's question whether
    the existing file is to be replaced, as a user who wants to replace it would."""
    s.key("ctrl+s", window=surface)
    dialog = s.wait_window(SAVE_DIALOG)
    s.type_text(path, window=dialog)
    s.key("Return")
    if replace:
        wait_until(lambda: len(s.windows(SAVE_DIALOG)) == 2, 10, "no question to replace")
        s.key("alt+j")
    s.wait_window_gone(SAVE_DIALOG)
    return s.wait_window(ERROR)


def saves():
    with Session(800, 600) as s, SharedFolder() as shared:
        s.set_test_desktop()
        notes = os.path.join(s.home, "notes.txt")
        write(notes, NOTES)
        fresh = os.path.join(s.home, "new.png")
        program, palette = start(s)
        s.key("F9", window=palette)
        surface = s.wait_window(SURFACE)

        with step("a save through another user's link to the user's file is refused"):
            link = shared.plant("shot.png", notes)
            refused(s, save_to(s, surface, link, True))
            unchanged(notes, NOTES, "the refused save")
            if os.readlink(link) != notes:
                fail("the planted link was changed")

        with step("a save through another user's dangling link creates nothing"):
            link = shared.plant("new.png", fresh)
            refused(s, save_to(s, surface, link, False))
            if os.path.lexists(fresh):
                fail(f"the refused save made {fresh}")

        with step("a save beside the links in the shared folder is written"):
            saved = os.path.join(shared.path, "mine.png")
            picture = s.save_picture(surface, saved)
            if picture.rect != (0, 0, 800, 600):
                fail(f"the saved picture is {picture.rect}")
            if os.stat(saved).st_uid != os.geteuid():
                fail("the saved picture is not the user's")
            s.close_window(palette)
            if program.wait_exit(10) != 0:
                fail(f"the program did not end cleanly\n{program.output()}")


def settings():
    with Session(800, 600) as s, SharedFolder() as shared:
        private = os.path.join(s.home, "private")
        os.makedirs(private)
        kept = os.path.join(private, "Scrawlpad.conf")
        write(kept, NOTES)
        shared.plant("Kestrelworks", private)

        with step("settings written through another user's folder link are refused"):
            program, palette = start(s, {"XDG_CONFIG_HOME": shared.path})
            s.close_window(palette)
            refused(s, s.wait_window(ERROR))
            if program.wait_exit(10) != 0:
                fail(f"the program did not end cleanly\n{program.output()}")
            unchanged(kept, NOTES, "the refused settings")
            if os.listdir(private) != ["Scrawlpad.conf"]:
                fail(f"the refused settings left {os.listdir(private)}")


if __name__ == "__main__":
    main([saves, settings])
