// What the Wayland clients of the end-to-end tests share: the connection with
// the globals they bind, and the answers to the commands they read.
#pragma once

#include <stdint.h>
#include <wayland-client.h>

// Called for each global the compositor offers, to bind those wanted.
typedef void global_binder(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version);

// Connects to the compositor of WAYLAND_DISPLAY and binds through `bind` the
// globals it offers, in one round trip; null without a compositor.
struct wl_display* connect_globals(global_binder* bind, void* data);

// Carries out one command line; null when done, else what went wrong.
typedef const char* command_runner(void* data, char* line);

// Runs each line of standard input, without its newline, until the input
// ends, answering each with "ok" or "error: ..." on its own line: the tests
// wait for it.
void answer_commands(command_runner* run, void* data);
