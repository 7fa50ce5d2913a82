#pragma once

#include <initializer_list>

class QWindow;

// A wlroots compositor shows a window's new state (the surface just mapped
// full screen, the palette mapped again above it or after it) only once every
// window it asked to take a state has acknowledged it and committed a picture
// after; a window that commits none holds the change back until the
// compositor gives up, 200 ms later. Qt acknowledges at once but commits only
// when it repaints, which a new state of the same size does not cause, and
// tells of no such state. So for a moment after the windows come up, each of
// them repaints one pixel at about every frame: the commit that follows the
// acknowledgement. Off Wayland it does nothing.
void commitWhileConfigured(std::initializer_list<QWindow*> windows);
