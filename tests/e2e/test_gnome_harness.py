"""The Wayland harness's own test of test_wayland_harness under a headless GNOME Shell: the
Shell's screenshot reads the background as the desktop picture, and the Shell's virtual
keyboard and pointer reach the palette; once with the Shell's own placement of new windows
and once with the palette in the middle of the output, where the context menu opens shifted
up to fit the screen, an item under the pointer at the opening press's release."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import CentredGnomeSession, GnomeSession
from harness import main
from test_wayland_harness import harness_proof
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(harness_proof, GnomeSession), on_rig(harness_proof, CentredGnomeSession)])
