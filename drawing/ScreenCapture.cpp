#include "drawing/ScreenCapture.h"

#include "drawing/KWinScreenShot.h"
#include "drawing/WlrScreenCopy.h"
#include "drawing/X11ScreenRead.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <memory>

namespace {

ScreenAnswer readRealScreen(QScreen* screen)
{
    // A Wayland compositor without a read of its own hands out the screen
    // only through the portal.
    if (screenThroughPortal())
        return readScreenThroughPortal(QDBusConnection::sessionBus(), {}, screen);
    // Only that screen: its rectangle of the whole desktop, so that other
    // monitors stay live and out of the picture.
    const QRect area = screen->geometry();
    const QPixmap grab = screen->grabWindow(0, 0, 0, area.width(), area.height());
    return { grab.toImage(), nullptr };
}

ScreenRead fromAnswer(ScreenAnswer answer)
{
    return { gdi::Bitmap::fromImage(answer.picture), std::move(answer.question), answer.refused };
}

ScreenReader& currentReader()
{
    static ScreenReader reader;
    return reader;
}

// The X server's own reader; null on other platforms and where the screen
// comes through the portal.
std::unique_ptr<X11ScreenRead>& x11Reader()
{
    static std::unique_ptr<X11ScreenRead> reader;
    return reader;
}

QScreen* orPrimary(QScreen* screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

// A screen's rectangle of the root window in device pixels: Qt keeps a
// screen's top-left corner in device pixels and scales its size.
QRect screenArea(QScreen* screen)
{
    return QRect(screen->geometry().topLeft(), screenSize(screen));
}

// The picture from the window system's own read, where the program has one:
// the X server's, or on Wayland the compositor's screencopy or KWin's; an
// empty bitmap where it has none or the read fails.
gdi::Bitmap readDirectly(QScreen* screen)
{
    if (x11Reader())
        return x11Reader()->read(screenArea(screen));
    if (WlrScreenCopy* compositor = compositorScreenCopy())
        return compositor->read(screenArea(screen));
    KWinScreenShot* kwin = kwinScreenShot();
    return kwin ? kwin->read(screen->name()) : gdi::Bitmap();
}

} // namespace

void prepareScreenRead()
{
    // On Wayland: connects to the compositor and learns whether it has a read.
    compositorScreenCopy();
    if (x11Reader() || QGuiApplication::platformName() != QLatin1String("xcb") || screenThroughPortal())
        return;
    x11Reader() = std::make_unique<X11ScreenRead>(
        QByteArray(), X11ScreenRead::Transfer::SharedMemory, primaryScreenSize());
    if (!x11Reader()->usable())
        x11Reader().reset();
}

void prepareScreenMemory(QScreen* screen)
{
    screen = orPrimary(screen);
    if (currentReader() || !screen)
        return;
    if (x11Reader())
        x11Reader()->prepareMemory(screenSize(screen));
    else if (WlrScreenCopy* compositor = compositorScreenCopy())
        compositor->prepare(screenArea(screen));
    else if (KWinScreenShot* kwin = kwinScreenShot())
        kwin->prepare(screenSize(screen));
}

ScreenRead readScreen(QScreen* screen)
{
    if (const ScreenReader& reader = currentReader())
        return fromAnswer(reader());
    screen = orPrimary(screen);
    if (!screen)
        return {};
    prepareScreenRead();
    if (gdi::Bitmap picture = readDirectly(screen); !picture.isEmpty())
        return { picture, nullptr };
    return fromAnswer(readRealScreen(screen));
}

QSize screenSize(QScreen* screen)
{
    screen = orPrimary(screen);
    if (!screen)
        return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

QSize primaryScreenSize()
{
    return screenSize(nullptr);
}

void setScreenReader(ScreenReader reader)
{
    currentReader() = std::move(reader);
}
