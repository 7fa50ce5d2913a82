#include "app/DisplayCheck.h"

#include "app/ProgramTexts.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool onlyX11(const std::string& platform)
{
    if (platform.empty())
        return environment("XDG_SESSION_TYPE") != "wayland";
    // "xcb" or "xcb:option=value"; a list such as "xcb;offscreen" falls back.
    if (platform.find(';') != std::string_view::npos)
        return false;
    return std::string_view(platform).substr(0, platform.find(':')) == "xcb";
}

std::string problem(const ProgramText& text)
{
    return translated(text).toStdString();
}

std::string problem(const ProgramText& text, const std::string& named)
{
    return translated(text).arg(QString::fromStdString(named)).toStdString();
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

std::optional<std::string> displayProblem(const DisplayOptions& options)
{
    const std::string platform
        = options.platform ? options.platform->toStdString() : std::string(environment("QT_QPA_PLATFORM"));
    if (!onlyX11(platform))
        return std::nullopt;
    const std::string display
        = options.display ? options.display->toStdString() : std::string(environment("DISPLAY"));
    // The screen number is the one Qt takes from the display's name too.
    // libxcb refuses a screen the server does not have, but reads a number
    // past the range of int as a negative one and lets that through, on
    // which Qt crashes.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const bool noScreen = error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen < 0);
    if (error == 0 && !noScreen)
        return std::nullopt;
    if (display.empty())
        return problem(Texts::DisplayUnset);
    const std::string named = (options.display ? "-display " : "DISPLAY=") + display;
    return problem(noScreen ? Texts::DisplayScreenMissing : Texts::DisplayUnreachable, named);
}
