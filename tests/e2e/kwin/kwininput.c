// A pointer and a keyboard for the KWin rig of the Wayland end-to-end tests:
// KWin's fake input device, kept for the whole test and driven by the
// commands of wlinput/commands.h.
//
// KWin offers the fake input only to a program whose desktop file asks for it
// (X-KDE-Wayland-Interfaces), which the rig writes for this executable. Keys
// go as evdev codes through KWin's own keymap: the layout given here must be
// KWin's, so that a keysym is looked up on the key that gives it there.
#define _GNU_SOURCE
#include "commands.h"
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void bind_globals(
    struct input* in, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        in->state = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static bool open_device(struct input* in)
{
    if (!in->state) {
        fprintf(stderr, "kwininput: KWin offers no fake input (version 4) to this program\n");
        return false;
    }
    // KWin ignores every event of a device that has not said who it is.
    org_kde_kwin_fake_input_authenticate(in->state, "Scrawlpad e2e", "end-to-end tests");
    return true;
}

// KWin keeps the modifier state from the keys themselves.
static void key(struct input* in, xkb_keycode_t code, bool down)
{
    org_kde_kwin_fake_input_keyboard_key(in->state, code - EVDEV_OFFSET,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

static void button(struct input* in, uint32_t code, bool down)
{
    org_kde_kwin_fake_input_button(
        in->state, code, down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
}

static void move(struct input* in, uint32_t x, uint32_t y)
{
    org_kde_kwin_fake_input_pointer_motion_absolute(
        in->state, wl_fixed_from_int((int)x), wl_fixed_from_int((int)y));
}

// One axis event a click, as a mouse wheel sends them.
static void wheel(struct input* in, int clicks)
{
    for (int i = 0; i < abs(clicks); ++i)
        org_kde_kwin_fake_input_axis(in->state, WL_POINTER_AXIS_VERTICAL_SCROLL,
            wl_fixed_from_int(clicks < 0 ? -WHEEL_CLICK : WHEEL_CLICK));
}

static const struct input_device fake_input = {
    .program = "kwininput",
    .compositor = "KWin",
    .bind = bind_globals,
    .open = open_device,
    .key = key,
    .button = button,
    .move = move,
    .wheel = wheel,
};

int main(int argc, char** argv)
{
    return run_input(argc, argv, &fake_input, NULL);
}
