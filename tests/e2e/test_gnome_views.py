"""The views of test_wayland_views under a headless GNOME Shell with the GNOME portal, the
screenshot permission stored. The Shell puts the palette in the middle of the output, as
sway does: its default corner lies under the points the views draw at."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gnome_rig import CentredGnomeSession
from harness import main
from test_wayland_views import views
from wayland_harness import on_rig


if __name__ == "__main__":
    main([on_rig(views, CentredGnomeSession)])
