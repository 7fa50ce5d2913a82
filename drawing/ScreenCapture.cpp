#include "drawing/ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

QImage echtenBildschirmLesen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Only the primary screen: its rectangle of the whole desktop, so that
    // other monitors stay live and out of the picture.
    const QRect area = screen->geometry();
    const QPixmap grab = screen->grabWindow(0, 0, 0, area.width(), area.height());
    return grab.toImage();
}

Bildschirmleser& aktuellerLeser()
{
    static Bildschirmleser leser;
    return leser;
}

} // namespace

QImage PrimaerbildschirmLesen()
{
    const Bildschirmleser& leser = aktuellerLeser();
    return leser ? leser() : echtenBildschirmLesen();
}

QSize PrimaerbildschirmGroesse()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

void BildschirmleserSetzen(Bildschirmleser leser)
{
    aktuellerLeser() = std::move(leser);
}
