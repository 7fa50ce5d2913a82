/*
 * Picks the screen a pass freezes. On Wayland an application-wide event filter remembers the
 * window last entered, and screen() turns it into a screen, by the compositor's list first and
 * Qt's record second. Elsewhere the cursor position decides.
 */
#include "palette/PointerScreen.h"

#include "app/ScreenMode.h"
#include "drawing/WindowSystem.h"
#include "palette/WlrWindowFocus.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

PointerScreen::PointerScreen(QWidget& palette)
    : QObject(&palette)
    , m_palette(palette)
{
    if (onWayland())
        qApp->installEventFilter(this);
}

bool PointerScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a window puts the pointer on its output.
    if (event->type() == QEvent::Enter && watched->isWindowType())
        m_entered = static_cast<QWindow*>(watched);
    // The filter only watches: every event goes on to its receiver.
    return false;
}

QScreen* PointerScreen::screen() const
{
    if (!onWayland())
        return QGuiApplication::screenAt(QCursor::pos());
    // The pointer turns null when its window is destroyed; then, or while that window is hidden,
    // the palette stands in.
    QWindow* window = m_entered && m_entered->isVisible() ? m_entered.data() : m_palette.windowHandle();
    if (!window)
        return nullptr;
    if (WlrWindowFocus* list = WlrWindowFocus::forThisCompositor()) {
        const QString output = list->outputOf(window->title());
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto named = std::find_if(
            screens.begin(), screens.end(), [&](const QScreen* screen) { return screen->name() == output; });
        // An output name that matches no QScreen falls through to Qt's screen for the window.
        if (named != screens.end())
            return *named;
    }
    return window->screen();
}

QScreen* frozenScreen(int screenMode, const PointerScreen& pointer)
{
    QScreen* pointerScreen = screenMode == ScreenMode::Pointer ? pointer.screen() : nullptr;
    // Null here means another mode or a pointer on no known screen.
    return pointerScreen ? pointerScreen : QGuiApplication::primaryScreen();
}
