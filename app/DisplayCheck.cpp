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
    // The screen number is the one Qt takes from DISPLAY too. libxcb refuses
    // a screen the server does not have, but reads a number past the range of
    // int as a negative one and lets that through, on which Qt crashes.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const bool noScreen = error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen < 0);
    if (error == 0 && !noScreen)
        return std::nullopt;
    const std::string_view display = environment("DISPLAY");
    if (display.empty())
        return "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt.";
    const std::string named = " (DISPLAY=" + std::string(display) + ").";
    if (!noScreen)
        return "keine Verbindung zum X-Server" + named;
    return "der X-Server hat den in DISPLAY genannten Bildschirm nicht" + named;
}
