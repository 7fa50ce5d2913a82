"""Start without a screenshot portal of test_wayland_no_portal under KWin, the KDE Plasma compositor, with no portal at all."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import main
from kde_rig import KdeSession
from test_wayland_no_portal import no_portal
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(no_portal, KdeSession)])
