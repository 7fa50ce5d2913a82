#include "drawing/ScreenCapture.h"

#include "drawing/PortalScreenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

QImage readRealScreen()
{
    // A Wayland compositor hands out the screen only through the portal.
    if (screenThroughPortal())
        return readScreenThroughPortal(QDBusConnection::sessionBus(), {});
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Only the primary screen: its rectangle of the whole desktop, so that
    // other monitors stay live and out of the picture.
    const QRect area = screen->geometry();
    const QPixmap grab = screen->grabWindow(0, 0, 0, area.width(), area.height());
    return grab.toImage();
}

ScreenReader& currentReader()
{
    static ScreenReader reader;
    return reader;
}

} // namespace

QImage readPrimaryScreen()
{
    const ScreenReader& reader = currentReader();
    return reader ? reader() : readRealScreen();
}

QSize primaryScreenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

void setScreenReader(ScreenReader reader)
{
    currentReader() = std::move(reader);
}
