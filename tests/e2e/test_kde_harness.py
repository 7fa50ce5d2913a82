"""The KDE rig's own proof, as test_wayland_harness's for sway: KWin's screenshot is the desktop
picture pixel for pixel, the palette shows, and the fake input's keys and clicks reach it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import main
from kde_rig import KdeSession
from test_wayland_harness import harness_proof
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(harness_proof, KdeSession)])
