// A pointer and a keyboard for the Wayland end-to-end tests on wlroots: one
// virtual pointer and one virtual keyboard on the compositor's seat, kept for
// the whole test and driven by the commands of commands.h.
#define _GNU_SOURCE
#include "commands.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

// Filled in two steps: bind_globals sets the seat and the managers while the registry is read,
// then open_devices makes the rest from them. The xkb state follows the keys sent, so that the
// modifiers can be worked out from it.
struct virtual_devices {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* pointer_manager;
    struct zwp_virtual_keyboard_manager_v1* keyboard_manager;
    struct zwlr_virtual_pointer_v1* pointer;
    struct zwp_virtual_keyboard_v1* keyboard;
    struct xkb_state* state;
};

static void bind_globals(
    struct input* in, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct virtual_devices* v = in->state;
    (void)version;
    // The first seat offered is kept. All globals are bound at version 1, which any offered
    // version covers.
    if (strcmp(interface, wl_seat_interface.name) == 0 && !v->seat)
        v->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        v->pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        v->keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static uint32_t now_ms(void)
{
    // The monotonic clock does not jump when the system time is set. The cast keeps the low 32
    // bits, so the count wraps after about 49 days.
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// Hands the keymap to the compositor through a sealed memory file.
static bool send_keymap(struct input* in)
{
    struct virtual_devices* v = in->state;
    char* text = xkb_keymap_get_as_string(in->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return false;
    // The size includes the terminating zero, since the receiver reads the keymap as a C string.
    size_t size = strlen(text) + 1;
    int fd = memfd_create("wlinput-keymap", MFD_CLOEXEC);
    // A short write counts as failure, so no truncated keymap is announced.
    bool ok = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    if (ok)
        zwp_virtual_keyboard_v1_keymap(v->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    // Closing at once is fine even though the request may still be queued: libwayland duplicates
    // the descriptor when it takes the request.
    if (fd >= 0)
        close(fd);
    free(text);
    return ok;
}

static bool open_devices(struct input* in)
{
    struct virtual_devices* v = in->state;
    // Checked before anything is created, because the create requests below need the seat and both
    // managers.
    if (!v->seat || !v->pointer_manager || !v->keyboard_manager) {
        fprintf(stderr, "wlinput: the compositor offers no seat, virtual pointer or virtual keyboard\n");
        return false;
    }
    v->state = xkb_state_new(in->keymap);
    v->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(v->pointer_manager, v->seat);
    v->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(v->keyboard_manager, v->seat);
    // The keymap has to arrive before the first key, as the protocol treats a key without a keymap
    // as an error.
    if (!send_keymap(in)) {
        fprintf(stderr, "wlinput: the keymap could not be handed over\n");
        return false;
    }
    return true;
}

// One key down or up, with the modifier state that follows from it.
static void key(struct input* in, xkb_keycode_t code, bool down)
{
    struct virtual_devices* v = in->state;
    // The protocol wants evdev codes, which lie 8 below those of xkb: xkb code 38 is sent as 30.
    zwp_virtual_keyboard_v1_key(v->keyboard, now_ms(), code - EVDEV_OFFSET,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The state is updated first so that the modifiers sent next already include this key. A
    // virtual keyboard has to report them itself; without this request a held Control would not
    // turn "s" into a shortcut.
    xkb_state_update_key(v->state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(v->keyboard,
        xkb_state_serialize_mods(v->state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(v->state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(v->state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(v->state, XKB_STATE_LAYOUT_EFFECTIVE));
}

static void button(struct input* in, uint32_t code, bool down)
{
    struct virtual_devices* v = in->state;
    zwlr_virtual_pointer_v1_button(v->pointer, now_ms(), code,
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    // The frame closes a group of pointer events that belong together; each pointer function here
    // ends with one.
    zwlr_virtual_pointer_v1_frame(v->pointer);
}

static void move(struct input* in, uint32_t x, uint32_t y)
{
    struct virtual_devices* v = in->state;
    // The position goes out together with the extent it is measured against, so a changed "extent"
    // counts from the next move on.
    zwlr_virtual_pointer_v1_motion_absolute(v->pointer, now_ms(), x, y, in->width, in->height);
    zwlr_virtual_pointer_v1_frame(v->pointer);
}

static void wheel(struct input* in, int clicks)
{
    struct virtual_devices* v = in->state;
    zwlr_virtual_pointer_v1_axis_source(v->pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    // Both the distance and the number of steps are sent, with the same sign: 2 clicks give 30
    // units and 2 steps.
    zwlr_virtual_pointer_v1_axis_discrete(v->pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
        wl_fixed_from_int(clicks * WHEEL_CLICK), clicks);
    zwlr_virtual_pointer_v1_frame(v->pointer);
}

static const struct input_device virtual_device = {
    .program = "wlinput",
    .compositor = "the compositor",
    .bind = bind_globals,
    .open = open_devices,
    .key = key,
    .button = button,
    .move = move,
    .wheel = wheel,
};

int main(int argc, char** argv)
{
    // Zeroed because bind_globals and open_devices take null for "not offered". It outlives all
    // use, as run_input returns only when the input has ended.
    struct virtual_devices devices = { 0 };
    return run_input(argc, argv, &virtual_device, &devices);
}
