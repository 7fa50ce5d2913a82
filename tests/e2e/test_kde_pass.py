"""The drawing pass of test_wayland_pass under KWin, the KDE Plasma compositor, once through
KWin's own read and once, with it switched off, through the KDE portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import main
from kde_rig import KdePortalSession, KdeSession
from test_wayland_pass import drawing_pass
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(drawing_pass, KdeSession), on_rig(drawing_pass, KdePortalSession)])
