"""KWin's own screenshot interface under the KDE rig, with the program's desktop entry as its
package installs it: the scenarios of test_wayland_screencopy, through KWin's read alone and,
with it switched off, through the KDE portal."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import main
from kde_rig import KdeSession
from test_wayland_screencopy import compositor_read_alone, portal_without_compositor_read
from wayland_harness import on_rig

if __name__ == "__main__":
    main([on_rig(compositor_read_alone, KdeSession),
          on_rig(portal_without_compositor_read, KdeSession)])
