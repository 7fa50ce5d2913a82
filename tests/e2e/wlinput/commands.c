/*
 * Turns text commands into calls on an input device. run_input reads the arguments, and open_input
 * connects, builds the keymap and opens the device, in that order because the device gets both the
 * bound globals and the keymap. After that each line goes through run_and_wait to run_command,
 * which picks a handler by its first word. The handlers return null or an error text. They share
 * one struct input, whose extent limits the moves and whose keymap turns names and characters into
 * key codes.
 */
#define _GNU_SOURCE
#include "commands.h"

#include "client.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The key code and shift level that give the keysym in the first group.
static bool find_key(struct input* in, xkb_keysym_t sym, xkb_keycode_t* code, xkb_level_index_t* level)
{
    xkb_keycode_t min = xkb_keymap_min_keycode(in->keymap), max = xkb_keymap_max_keycode(in->keymap);
    // Level 0 is searched over the whole keymap before level 1, so a character that some key gives
    // without Shift is never typed with it.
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

static const char* const MODIFIER_NAMES[][2] = {
    { "ctrl", "Control_L" },
    { "shift", "Shift_L" },
    { "alt", "Alt_L" },
    { "super", "Super_L" },
};

static xkb_keysym_t keysym_of(const char* name)
{
    for (size_t i = 0; i < sizeof MODIFIER_NAMES / sizeof MODIFIER_NAMES[0]; ++i) {
        // A short name is replaced and the search goes on, which is harmless because no
        // replacement equals another short name.
        if (strcasecmp(name, MODIFIER_NAMES[i][0]) == 0)
            name = MODIFIER_NAMES[i][1];
    }
    xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    // The exact spelling goes first because case matters: "a" and "A" are different keysyms. Only
    // a name that fails, such as "return", is tried again without regard to case.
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
    in->device->key(in, code, down);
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
        in->device->key(in, shift, true);
    in->device->key(in, code, true);
    in->device->key(in, code, false);
    if (shifted)
        in->device->key(in, shift, false);
    return NULL;
}

// "ctrl+shift+s": every part but the last held, the last tapped. Nothing is
// pressed unless every part names a key.
static const char* key_combo(struct input* in, char* combo)
{
    char* parts[8];
    int count = 0;
    for (char* part = strtok(combo, "+"); part && count < 8; part = strtok(NULL, "+"))
        parts[count++] = part;
    if (count == 0)
        return "no key given";
    xkb_keycode_t codes[8];
    // All names are resolved before the first press, so an unknown part cannot leave a modifier
    // held down.
    for (int i = 0; i < count; ++i) {
        if (!key_of_name(in, parts[i], &codes[i]))
            return i < count - 1 ? "unknown modifier" : "unknown key";
    }
    for (int i = 0; i < count; ++i)
        in->device->key(in, codes[i], true);
    // Released in reverse order: for "ctrl+s" the s goes up while Control is still down.
    for (int i = count - 1; i >= 0; --i)
        in->device->key(in, codes[i], false);
    return NULL;
}

static const char* type_text(struct input* in, const char* text)
{
    while (*text) {
        // One UTF-8 sequence to one code point.
        unsigned char c = (unsigned char)*text;
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For "é" (C3 A9), C3 gives 3, and 3 << 6 | 0x29 is 0xE9.
        uint32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int i = 1; i < length; ++i) {
            // The terminating zero fails this check too, so a sequence cut off at the end of the
            // line is not read past.
            if ((text[i] & 0xC0) != 0x80)
                return "not UTF-8";
            point = point << 6 | (text[i] & 0x3F);
        }
        text += length;
        // Characters are tapped as they are decoded, so those before a failing one have already
        // been sent when the error is returned.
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
    // Text that is no number gives 0 from strtol, which button_code answers with 0, its mark for
    // an unknown button.
    uint32_t code = button_code(strtol(arg, NULL, 10));
    if (!code)
        return "unknown button";
    in->device->button(in, code, down);
    return NULL;
}

static const char* pointer_move(struct input* in, const char* arg)
{
    long x, y;
    // Read as signed so that a negative position is refused before the cast to unsigned. With a
    // width of 320, x runs from 0 to 319.
    if (sscanf(arg, "%ld %ld", &x, &y) != 2 || x < 0 || y < 0 || x >= in->width || y >= in->height)
        return "position outside the output";
    in->device->move(in, (uint32_t)x, (uint32_t)y);
    return NULL;
}

// The layout grows or shrinks when the test adds or removes an output.
static const char* layout_extent(struct input* in, const char* arg)
{
    long width, height;
    if (sscanf(arg, "%ld %ld", &width, &height) != 2 || width <= 0 || height <= 0)
        return "extent needs a width and a height";
    in->width = (uint32_t)width;
    in->height = (uint32_t)height;
    return NULL;
}

static const char* pointer_wheel(struct input* in, const char* arg)
{
    // Wayland counts scrolling down the page as positive: a forward turn is negative.
    in->device->wheel(in, -(int)strtol(arg, NULL, 10));
    return NULL;
}

static const char* run_command(struct input* in, char* line)
{
    // Splits at the first space only, so the text for "type" keeps its own spaces. Without an
    // argument, arg points at the terminating zero, and the handlers get an empty string, not
    // null.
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
    if (strcmp(line, "extent") == 0)
        return layout_extent(in, arg);
    // The fourth letter tells the two apart: 'd' in "keydown", 'u' in "keyup".
    if (strcmp(line, "keydown") == 0 || strcmp(line, "keyup") == 0)
        return key_by_name(in, arg, line[3] == 'd');
    if (strcmp(line, "key") == 0)
        return key_combo(in, arg);
    if (strcmp(line, "type") == 0)
        return type_text(in, arg);
    return "unknown command";
}

// A command carried out, and read by the compositor before it is answered.
static const char* run_and_wait(void* data, char* line)
{
    struct input* in = data;
    const char* error = run_command(in, line);
    // Done after a failed command as well, since part of it may have been sent. Once the
    // connection is lost no later command could work, so the program ends here.
    if (wl_display_roundtrip(in->display) < 0) {
        fprintf(stderr, "%s: %s closed the connection\n", in->device->program, in->device->compositor);
        exit(1);
    }
    return error;
}

static void bind_global(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct input* in = data;
    in->device->bind(in, registry, name, interface, version);
}

static bool open_input(struct input* in, const char* layout)
{
    in->display = connect_globals(bind_global, in);
    if (!in->display) {
        fprintf(stderr, "%s: no Wayland display\n", in->device->program);
        return false;
    }
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_rule_names names = { .rules = "evdev", .model = "pc105", .layout = layout };
    // A missing context leads to the same null keymap and message as an unknown layout.
    in->keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!in->keymap) {
        fprintf(stderr, "%s: no keymap for the layout \"%s\"\n", in->device->program, layout);
        return false;
    }
    // This round trip lets the compositor handle the requests of the opening before "ready" is
    // printed, and shows whether it refused them.
    return in->device->open(in) && wl_display_roundtrip(in->display) >= 0;
}

int run_input(int argc, char** argv, const struct input_device* device, void* state)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT LAYOUT\n", argv[0]);
        return 2;
    }
    struct input in = { .device = device, .state = state };
    // Text that is no number becomes 0 and is refused below with status 1; a wrong argument count
    // gives 2.
    in.width = (uint32_t)strtoul(argv[1], NULL, 10);
    in.height = (uint32_t)strtoul(argv[2], NULL, 10);
    if (!in.width || !in.height || !open_input(&in, argv[3]))
        return 1;
    printf("ready\n");
    fflush(stdout);
    answer_commands(run_and_wait, &in);
    return 0;
}
