#pragma once

// Whether the program runs on Qt's Wayland platform; under XWayland it runs
// on the X11 one.
bool onWayland();
