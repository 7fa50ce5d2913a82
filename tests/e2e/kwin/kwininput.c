// A pointer and a keyboard for the KWin rig of the Wayland end-to-end tests:
// KWin's fake input device, kept for the whole test and driven by the same
// commands as wlinput, one a line on standard input:
//
//   move X Y          the pointer to (X, Y) of the output layout
//   down B, up B      button B (1 left, 2 middle, 3 right) down or up
//   wheel N           N wheel clicks, forward (away from the user) when positive
//   keydown NAME      a key by its keysym name ("Control_L", "s", "Return")
//   keyup NAME
//   key COMBO         "ctrl+shift+s": the modifiers down, the key tapped, released
//   type TEXT         the rest of the line as typed characters
//
// KWin offers the fake input only to a program whose desktop file asks for it
// (X-KDE-Wayland-Interfaces), which the rig writes for this executable. Keys
// go as evdev codes through KWin's own keymap: the layout given here must be
// KWin's, so that a keysym is looked up on the key that gives it there.
//
// After each command KWin has read everything (a round trip), and "ok" or
// "error: ..." is printed on its own line: the tests wait for it.
#define _GNU_SOURCE
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// The offset of evdev key codes in xkb's key codes.
enum { EVDEV_OFFSET = 8 };

// What one wheel click scrolls, in the units of a mouse wheel under libinput.
enum { WHEEL_CLICK = 15 };

struct input {
    struct wl_display* display;
    struct org_kde_kwin_fake_input* fake;
    struct xkb_keymap* keymap;
    uint32_t width, height;
};

static void global_added(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct input* in = data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        in->fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_removed(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global_added, global_removed };

static bool connect_input(struct input* in, const char* layout)
{
    in->display = wl_display_connect(NULL);
    if (!in->display) {
        fprintf(stderr, "kwininput: no Wayland display\n");
        return false;
    }
    struct wl_registry* registry = wl_display_get_registry(in->display);
    wl_registry_add_listener(registry, &registry_listener, in);
    wl_display_roundtrip(in->display);
    if (!in->fake) {
        fprintf(stderr, "kwininput: KWin offers no fake input (version 4) to this program\n");
        return false;
    }
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_rule_names names = { .rules = "evdev", .model = "pc105", .layout = layout };
    in->keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!in->keymap) {
        fprintf(stderr, "kwininput: no keymap for the layout \"%s\"\n", layout);
        return false;
    }
    // KWin ignores every event of a device that has not said who it is.
    org_kde_kwin_fake_input_authenticate(in->fake, "Scrawlpad e2e", "end-to-end tests");
    return wl_display_roundtrip(in->display) >= 0;
}

// The key code and shift level that give the keysym in the first group.
static bool find_key(struct input* in, xkb_keysym_t sym, xkb_keycode_t* code, xkb_level_index_t* level)
{
    xkb_keycode_t min = xkb_keymap_min_keycode(in->keymap), max = xkb_keymap_max_keycode(in->keymap);
    for (xkb_level_index_t l = 0; l < 2; ++l) {
        for (xkb_keycode_t c = min; c <= max; ++c) {
            const xkb_keysym_t* syms;
            int n = xkb_keymap_key_get_syms_by_level(in->keymap, c, 0, l, &syms);
            for (int i = 0; i < n; ++i) {
                if (syms[i] == sym) {
                    *code = c;
                    *level = l;
                    return true;
                }
            }
        }
    }
    return false;
}

// KWin keeps the modifier state from the keys themselves.
static void send_key(struct input* in, xkb_keycode_t code, bool down)
{
    org_kde_kwin_fake_input_keyboard_key(
        in->fake, code - EVDEV_OFFSET, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

static const char* const MODIFIER_NAMES[][2] = {
    { "ctrl", "Control_L" },
    { "shift", "Shift_L" },
    { "alt", "Alt_L" },
    { "super", "Super_L" },
};

static xkb_keysym_t keysym_of(const char* name)
{
    for (size_t i = 0; i < sizeof MODIFIER_NAMES / sizeof MODIFIER_NAMES[0]; ++i) {
        if (strcasecmp(name, MODIFIER_NAMES[i][0]) == 0)
            name = MODIFIER_NAMES[i][1];
    }
    xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    return sym != XKB_KEY_NoSymbol ? sym : xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
}

static bool key_of_name(struct input* in, const char* name, xkb_keycode_t* code)
{
    xkb_level_index_t level;
    xkb_keysym_t sym = keysym_of(name);
    return sym != XKB_KEY_NoSymbol && find_key(in, sym, code, &level);
}

static const char* key_by_name(struct input* in, const char* name, bool down)
{
    xkb_keycode_t code;
    if (!key_of_name(in, name, &code))
        return "unknown key";
    send_key(in, code, down);
    return NULL;
}

// A keysym tapped; one of the second level with Shift held around it.
static const char* tap_keysym(struct input* in, xkb_keysym_t sym)
{
    xkb_keycode_t code, shift;
    xkb_level_index_t level, unused;
    if (!find_key(in, sym, &code, &level))
        return "no key gives that character";
    bool shifted = level == 1 && find_key(in, XKB_KEY_Shift_L, &shift, &unused);
    if (shifted)
        send_key(in, shift, true);
    send_key(in, code, true);
    send_key(in, code, false);
    if (shifted)
        send_key(in, shift, false);
    return NULL;
}

// "ctrl+shift+s": every part but the last held, the last tapped.
static const char* key_combo(struct input* in, char* combo)
{
    char* parts[8];
    int count = 0;
    for (char* part = strtok(combo, "+"); part && count < 8; part = strtok(NULL, "+"))
        parts[count++] = part;
    if (count == 0)
        return "no key given";
    xkb_keycode_t codes[8];
    for (int i = 0; i < count; ++i) {
        if (!key_of_name(in, parts[i], &codes[i]))
            return i < count - 1 ? "unknown modifier" : "unknown key";
    }
    for (int i = 0; i < count; ++i)
        send_key(in, codes[i], true);
    for (int i = count - 1; i >= 0; --i)
        send_key(in, codes[i], false);
    return NULL;
}

static const char* type_text(struct input* in, const char* text)
{
    while (*text) {
        // One UTF-8 sequence to one code point.
        unsigned char c = (unsigned char)*text;
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int i = 1; i < length; ++i) {
            if ((text[i] & 0xC0) != 0x80)
                return "not UTF-8";
            point = point << 6 | (text[i] & 0x3F);
        }
        text += length;
        const char* error = tap_keysym(in, xkb_utf32_to_keysym(point));
        if (error)
            return error;
    }
    return NULL;
}

static uint32_t button_code(long number)
{
    switch (number) {
    case 1:
        return BTN_LEFT;
    case 2:
        return BTN_MIDDLE;
    case 3:
        return BTN_RIGHT;
    default:
        return 0;
    }
}

static const char* pointer_button(struct input* in, const char* arg, bool down)
{
    uint32_t code = button_code(strtol(arg, NULL, 10));
    if (!code)
        return "unknown button";
    org_kde_kwin_fake_input_button(
        in->fake, code, down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    return NULL;
}

static const char* pointer_move(struct input* in, const char* arg)
{
    long x, y;
    if (sscanf(arg, "%ld %ld", &x, &y) != 2 || x < 0 || y < 0 || x >= in->width || y >= in->height)
        return "position outside the output";
    org_kde_kwin_fake_input_pointer_motion_absolute(
        in->fake, wl_fixed_from_int((int)x), wl_fixed_from_int((int)y));
    return NULL;
}

static const char* pointer_wheel(struct input* in, const char* arg)
{
    // Wayland counts scrolling down the page as positive: a forward turn is negative.
    long clicks = -strtol(arg, NULL, 10);
    for (long i = 0; i < labs(clicks); ++i)
        org_kde_kwin_fake_input_axis(in->fake, WL_POINTER_AXIS_VERTICAL_SCROLL,
            wl_fixed_from_int(clicks < 0 ? -WHEEL_CLICK : WHEEL_CLICK));
    return NULL;
}

static const char* run_command(struct input* in, char* line)
{
    char* arg = strchr(line, ' ');
    if (arg)
        *arg++ = '\0';
    else
        arg = line + strlen(line);
    if (strcmp(line, "move") == 0)
        return pointer_move(in, arg);
    if (strcmp(line, "down") == 0 || strcmp(line, "up") == 0)
        return pointer_button(in, arg, line[0] == 'd');
    if (strcmp(line, "wheel") == 0)
        return pointer_wheel(in, arg);
    if (strcmp(line, "keydown") == 0 || strcmp(line, "keyup") == 0)
        return key_by_name(in, arg, line[3] == 'd');
    if (strcmp(line, "key") == 0)
        return key_combo(in, arg);
    if (strcmp(line, "type") == 0)
        return type_text(in, arg);
    return "unknown command";
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT LAYOUT\n", argv[0]);
        return 2;
    }
    struct input in = { 0 };
    in.width = (uint32_t)strtoul(argv[1], NULL, 10);
    in.height = (uint32_t)strtoul(argv[2], NULL, 10);
    if (!in.width || !in.height || !connect_input(&in, argv[3]))
        return 1;
    printf("ready\n");
    fflush(stdout);

    char* line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        const char* error = run_command(&in, line);
        if (wl_display_roundtrip(in.display) < 0) {
            fprintf(stderr, "kwininput: KWin closed the connection\n");
            return 1;
        }
        if (error)
            printf("error: %s\n", error);
        else
            printf("ok\n");
        fflush(stdout);
    }
    free(line);
    return 0;
}
