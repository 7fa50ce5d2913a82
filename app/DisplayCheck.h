#pragma once

#include <optional>
#include <string>

// Why the program cannot open its windows, as one line for the user, or none.
// Run before the QApplication exists, which would abort instead. Only the X
// server and the screen that DISPLAY names on it are tried, and only where Qt
// would take them alone: QT_QPA_PLATFORM unset (outside a Wayland session) or
// "xcb". Any other platform, or a list with fallbacks, is left to Qt.
std::optional<std::string> displayProblem();

// Whether the desktop is a Wayland session: XDG_SESSION_TYPE says so, or it
// is unset and a Wayland display is named.
bool waylandSession();

// On a Wayland session with no platform named, names Qt's Wayland platform,
// with X11 as the fallback, since Qt on its own keeps to X11 on some Wayland
// desktops. Run before the QApplication exists.
void chooseSessionPlatform();
