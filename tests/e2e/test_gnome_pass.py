"""The drawing pass of test_wayland_pass under a headless GNOME Shell with the GNOME portal,
the screenshot permission stored."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import main
from test_wayland_pass import drawing_pass
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(drawing_pass, GnomeSession)])
