/*
 * Works out from the environment which window system Qt will use, and probes the X server only
 * where that is the sole choice. chooseSessionPlatform() writes the variable displayProblem()
 * reads, so it has to run first: its list "wayland;xcb" makes the probe be skipped.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool onlyX11()
{
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    if (platform.empty())
        return environment("XDG_SESSION_TYPE") != "wayland";
    // "xcb" or "xcb:option=value"; a list such as "xcb;offscreen" falls back.
    if (platform.find(';') != std::string_view::npos)
        return false;
    // Without a colon find() gives npos, and substr() then keeps the whole name.
    return platform.substr(0, platform.find(':')) == "xcb";
}

} // namespace

bool waylandSession()
{
    const std::string_view session = environment("XDG_SESSION_TYPE");
    if (!session.empty())
        return session == "wayland";
    return !environment("WAYLAND_DISPLAY").empty();
}

void chooseSessionPlatform()
{
    if (environment("QT_QPA_PLATFORM").empty() && waylandSession())
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
}

std::optional<std::string> displayProblem()
{
    if (!onlyX11())
        return std::nullopt;
    // xcb_connect() returns an object even on failure, so the error is queried separately and the
    // connection is released either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed)
        return std::nullopt;
    const std::string_view display = environment("DISPLAY");
    if (display.empty())
        return "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt.";
    return "keine Verbindung zum X-Server (DISPLAY=" + std::string(display) + ").";
}
