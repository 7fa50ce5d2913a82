#include "palette/PointerScreen.h"

#include "app/ScreenMode.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

PointerScreen::PointerScreen(QWidget& palette)
    : QObject(&palette)
    , m_palette(palette)
{
    if (onWayland())
        qApp->installEventFilter(this);
}

bool PointerScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The compositor tells which output a window is on; entering a window
    // puts the pointer there.
    if (event->type() == QEvent::Enter && watched->isWindowType())
        m_entered = static_cast<QWindow*>(watched)->screen();
    return false;
}

QScreen* PointerScreen::screen() const
{
    if (!onWayland())
        return QGuiApplication::screenAt(QCursor::pos());
    if (m_entered)
        return m_entered;
    const QWindow* palette = m_palette.windowHandle();
    return palette ? palette->screen() : nullptr;
}

QScreen* frozenScreen(int screenMode, QScreen* pointerScreen)
{
    if (screenMode == ScreenMode::Pointer && pointerScreen)
        return pointerScreen;
    return QGuiApplication::primaryScreen();
}
