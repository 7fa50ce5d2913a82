/*
 * Opens a Wayland connection and runs the command loop of a test client. connect_globals passes
 * each announced global to the caller's binder during one round trip. answer_commands then hands
 * each input line to a runner, whose result decides the reply.
 */
#define _GNU_SOURCE
#include "client.h"

#include <stdio.h>
#include <stdlib.h>

struct binding {
    global_binder* bind;
    void* data;
};

static void global_added(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct binding* binding = data;
    binding->bind(binding->data, registry, name, interface, version);
}

static void global_removed(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global_added, global_removed };

struct wl_display* connect_globals(global_binder* bind, void* data)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        return NULL;
    struct binding binding = { bind, data };
    struct wl_registry* registry = wl_display_get_registry(display);
    // The listener data lives on this stack frame, so the registry has to be destroyed before
    // returning.
    wl_registry_add_listener(registry, &registry_listener, &binding);
    wl_display_roundtrip(display);
    // What is bound stays bound; globals that come later are of no use to a test.
    wl_registry_destroy(registry);
    return display;
}

void answer_commands(command_runner* run, void* data)
{
    char* line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        // The last line may end without a newline.
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        const char* error = run(data, line);
        if (error)
            printf("error: %s\n", error);
        else
            printf("ok\n");
        // Output to a pipe is block-buffered, so without the flush the waiting test would get no
        // answer.
        fflush(stdout);
    }
    free(line);
}
