// The desktop picture of the KWin rig of the Wayland end-to-end tests: one
// window that KWin keeps as the desktop (the Plasma shell's desktop role) at
// the top left of the output, as Plasma's own desktop window is, showing a
// binary PPM picture pixel for pixel. KWin has no background of its own.
//
//   kwindesktop PICTURE.ppm     shows the picture; "ready" once it is committed
//   show PICTURE.ppm            (on standard input) shows another; then "ok"
//
// Errors are printed as "error: ..." on their own line.
#define _GNU_SOURCE
#include "client.h"
#include "plasma-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

struct desktop {
    struct wl_display* display;
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct xdg_wm_base* wm_base;
    struct org_kde_plasma_shell* plasma_shell;
    struct wl_surface* surface;
    struct xdg_toplevel* toplevel;
    bool configured;
};

static void bind_globals(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct desktop* d = data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        d->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        d->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        d->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, org_kde_plasma_shell_interface.name) == 0)
        d->plasma_shell = wl_registry_bind(registry, name, &org_kde_plasma_shell_interface, 1);
}

static void ping(void* data, struct xdg_wm_base* wm_base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(wm_base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = { ping };

static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial)
{
    struct desktop* d = data;
    xdg_surface_ack_configure(surface, serial);
    d->configured = true;
}

static const struct xdg_surface_listener surface_listener = { surface_configure };

// The picture's own size is the window's: the sizes KWin suggests are ignored.
static void toplevel_configure(
    void* data, struct xdg_toplevel* toplevel, int32_t width, int32_t height, struct wl_array* states)
{
    (void)data;
    (void)toplevel;
    (void)width;
    (void)height;
    (void)states;
}

static void toplevel_close(void* data, struct xdg_toplevel* toplevel)
{
    (void)data;
    (void)toplevel;
}

// Bound at version 1: the events of later versions do not come.
static const struct xdg_toplevel_listener toplevel_listener
    = { .configure = toplevel_configure, .close = toplevel_close };

// A binary PPM with 8 bits per channel, as width, height and RGB rows.
static unsigned char* read_ppm(const char* path, int* width, int* height)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    int max = 0;
    unsigned char* rgb = NULL;
    if (fscanf(file, "P6 %d %d %d", width, height, &max) == 3 && max == 255 && fgetc(file) != EOF
        && *width > 0 && *height > 0) {
        size_t size = (size_t)*width * (size_t)*height * 3;
        rgb = malloc(size);
        if (rgb && fread(rgb, 1, size, file) != size) {
            free(rgb);
            rgb = NULL;
        }
    }
    fclose(file);
    return rgb;
}

// A shared-memory buffer of the picture in XRGB8888.
static struct wl_buffer* picture_buffer(struct desktop* d, const char* path)
{
    int width, height;
    unsigned char* rgb = read_ppm(path, &width, &height);
    if (!rgb)
        return NULL;
    int stride = width * 4;
    size_t size = (size_t)stride * (size_t)height;
    int fd = memfd_create("kwindesktop", MFD_CLOEXEC);
    uint32_t* pixels = NULL;
    if (fd >= 0 && ftruncate(fd, (off_t)size) == 0) {
        pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (pixels == MAP_FAILED)
            pixels = NULL;
    }
    struct wl_buffer* buffer = NULL;
    if (pixels) {
        for (size_t i = 0; i < (size_t)width * (size_t)height; ++i)
            pixels[i]
                = 0xFF000000u | (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
        munmap(pixels, size);
        struct wl_shm_pool* pool = wl_shm_create_pool(d->shm, fd, (int32_t)size);
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
    }
    if (fd >= 0)
        close(fd);
    free(rgb);
    return buffer;
}

static const char* show(struct desktop* d, const char* path)
{
    struct wl_buffer* buffer = picture_buffer(d, path);
    if (!buffer)
        return "not a binary PPM picture";
    wl_surface_attach(d->surface, buffer, 0, 0);
    wl_surface_damage(d->surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(d->surface);
    // KWin holds the buffer until the next one: one picture's memory at a time.
    bool ok = wl_display_roundtrip(d->display) >= 0;
    wl_buffer_destroy(buffer);
    return ok ? NULL : "KWin closed the connection";
}

static bool open_desktop(struct desktop* d)
{
    d->display = connect_globals(bind_globals, d);
    if (!d->display || !d->compositor || !d->shm || !d->wm_base || !d->plasma_shell)
        return false;
    xdg_wm_base_add_listener(d->wm_base, &wm_base_listener, d);
    d->surface = wl_compositor_create_surface(d->compositor);
    struct org_kde_plasma_surface* role = org_kde_plasma_shell_get_surface(d->plasma_shell, d->surface);
    org_kde_plasma_surface_set_role(role, ORG_KDE_PLASMA_SURFACE_ROLE_DESKTOP);
    org_kde_plasma_surface_set_position(role, 0, 0);
    struct xdg_surface* shell_surface = xdg_wm_base_get_xdg_surface(d->wm_base, d->surface);
    xdg_surface_add_listener(shell_surface, &surface_listener, d);
    d->toplevel = xdg_surface_get_toplevel(shell_surface);
    xdg_toplevel_add_listener(d->toplevel, &toplevel_listener, d);
    xdg_toplevel_set_title(d->toplevel, "Desktop");
    wl_surface_commit(d->surface);
    while (!d->configured)
        if (wl_display_dispatch(d->display) < 0)
            return false;
    return true;
}

static const char* run_command(void* data, char* line)
{
    return strncmp(line, "show ", 5) == 0 ? show(data, line + 5) : "unknown command";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s PICTURE.ppm\n", argv[0]);
        return 2;
    }
    struct desktop d = { 0 };
    if (!open_desktop(&d)) {
        fprintf(
            stderr, "kwindesktop: no KWin with a compositor, shared memory, xdg shell and Plasma shell\n");
        return 1;
    }
    const char* error = show(&d, argv[1]);
    printf(error ? "error: %s\n" : "ready\n", error);
    fflush(stdout);
    if (error)
        return 1;

    answer_commands(run_command, &d);
    return 0;
}
