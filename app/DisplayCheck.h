#pragma once

#include <optional>
#include <string>

// Why the program cannot open its windows, as one line for the user, or none.
// Run before the QApplication exists, which would abort instead. Only the X
// server is tried, and only where Qt would take it alone: QT_QPA_PLATFORM
// unset (outside a Wayland session) or "xcb". Any other platform, or a list
// with fallbacks, is left to Qt.
std::optional<std::string> displayProblem();
