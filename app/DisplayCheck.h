#pragma once

#include <QString>

#include <optional>
#include <string>

// The command line's choices of Qt's platform and X display, which Qt takes
// before QT_QPA_PLATFORM and DISPLAY.
struct DisplayOptions {
    std::optional<QString> platform; // -platform
    std::optional<QString> display; // -display
};

// Why the program cannot open its windows, as one line for the user in the
// program's language (UTF-8), or none. Run before the QApplication exists,
// which would abort instead. Only the X server and the screen that -display
// or DISPLAY names on it are tried, and only where Qt would take them alone:
// no platform named by -platform or QT_QPA_PLATFORM (outside a Wayland
// session), or "xcb". Any other platform, or a list with fallbacks, is left
// to Qt.
std::optional<std::string> displayProblem(const DisplayOptions& options = {});

// Whether the desktop is a Wayland session: XDG_SESSION_TYPE says so, or it
// is unset and a Wayland display is named.
bool waylandSession();

// On a Wayland session with no platform named, names Qt's Wayland platform,
// with X11 as the fallback, since Qt on its own keeps to X11 on some Wayland
// desktops. Run before the QApplication exists.
void chooseSessionPlatform();
