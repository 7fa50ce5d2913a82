#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QRect>
#include <QString>

#include <chrono>

// A picture of the desktop through the desktop portal's Screenshot interface,
// the only way a Wayland compositor hands out the screen. The portal answers
// through a request object's Response signal; the wait for it runs the event
// loop and ends after a timeout, so a portal that never answers cannot hang
// the program.
class PortalScreenshot {
public:
    struct Timeouts {
        // Asked without a dialog: the portal has nothing to wait for.
        std::chrono::milliseconds unasked { 5000 };
        // Asked with the desktop's dialog, which waits for the user.
        std::chrono::milliseconds asked { 120000 };
    };

    explicit PortalScreenshot(QDBusConnection bus, Timeouts timeouts);

    // The whole desktop of all outputs as the portal returned it, or a null
    // image when there is no portal, it refused, did not answer in time or
    // its file holds no picture. The portal's file is removed once its
    // picture was read, and only when it is the user's own regular file
    // straight inside a temporary folder (the runtime folder, TMPDIR or
    // /tmp), or made during the request straight inside the folder some back
    // ends save each screenshot into (Pictures, else home); any other file
    // is the user's to keep.
    // Asks without a dialog first, and with one only when the portal cannot
    // take the picture unasked.
    QImage takeDesktop() const;

private:
    enum class Outcome { Taken, Refused, NotUnasked, Failed };
    Outcome request(bool interactive, std::chrono::milliseconds timeout, QImage& picture) const;

    QDBusConnection m_bus;
    Timeouts m_timeouts;
};

// The primary output's part of a picture of the whole desktop. desktop is the
// union of all outputs and primary the primary output, both in the logical
// coordinates of the window system; the picture may have more pixels than
// logical units (scaled outputs), and the part is cut in the picture's pixels.
QImage primaryOutputOf(const QImage& picture, const QRect& desktop, const QRect& primary);

// Whether the screen is read through the portal: on a Wayland session, with
// the program on the Wayland platform or on X11 through XWayland, whose X
// server sees only the windows of other X clients.
bool screenThroughPortal();

// The primary screen through the portal on a bus (the session's), in device
// pixels; a null image when it cannot be read.
QImage readScreenThroughPortal(const QDBusConnection& bus, PortalScreenshot::Timeouts timeouts);
