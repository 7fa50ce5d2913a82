// The commands of the Wayland end-to-end tests' pointer and keyboard, one a
// line on standard input, whichever device of the compositor carries them out:
//
//   move X Y          the pointer to (X, Y) of the output layout
//   down B, up B      button B (1 left, 2 middle, 3 right) down or up
//   wheel N           N wheel clicks, forward (away from the user) when positive
//   keydown NAME      a key by its keysym name ("Control_L", "s", "Return")
//   keyup NAME
//   key COMBO         "ctrl+shift+s": the modifiers down, the key tapped, released
//   type TEXT         the rest of the line as typed characters
//   extent W H        the output layout is now W x H, for the moves after it
//
// Keysyms are looked up in the keymap of the layout given on the command line.
// After each command the compositor has read everything (a round trip), and
// "ok" or "error: ..." is printed on its own line: the tests wait for it.
#pragma once

#include <stdbool.h>
#include <stdint.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// The offset of evdev key codes in xkb's key codes.
enum { EVDEV_OFFSET = 8 };

// What one wheel click scrolls, in the units of a mouse wheel under libinput.
enum { WHEEL_CLICK = 15 };

struct input;

// The device that carries out the commands: the compositor's own way of
// taking input from a client.
struct input_device {
    // The program's name, for its messages.
    const char* program;
    // Who closes the connection, for the message when it does.
    const char* compositor;
    // Binds the globals the device needs, among those the compositor offers.
    void (*bind)(struct input* in, struct wl_registry* registry, uint32_t name, const char* interface,
        uint32_t version);
    // Opens the device on the globals bound and the keymap; false, with a
    // message, when it cannot.
    bool (*open)(struct input* in);
    // The key of an xkb key code down or up.
    void (*key)(struct input* in, xkb_keycode_t code, bool down);
    // The button of an evdev code down or up.
    void (*button)(struct input* in, uint32_t code, bool down);
    // The pointer to a position inside the output layout.
    void (*move)(struct input* in, uint32_t x, uint32_t y);
    // Wheel clicks as Wayland counts them: down the page is positive.
    void (*wheel)(struct input* in, int clicks);
};

struct input {
    const struct input_device* device;
    // The device's own state.
    void* state;
    struct wl_display* display;
    struct xkb_keymap* keymap;
    uint32_t width, height;
};

// The whole program, on the command line WIDTH HEIGHT LAYOUT: the device
// opened, "ready" printed, then the commands until the input ends. Returns
// the exit status.
int run_input(int argc, char** argv, const struct input_device* device, void* state);
