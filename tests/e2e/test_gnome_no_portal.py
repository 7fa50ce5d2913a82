"""Start without a screenshot portal, as in test_wayland_no_portal, under a headless GNOME
Shell whose session bus has no portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import GnomeSession
from harness import main
from test_wayland_no_portal import no_portal
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(no_portal, GnomeSession)])
