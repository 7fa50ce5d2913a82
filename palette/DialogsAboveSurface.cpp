#include "palette/DialogsAboveSurface.h"

#include "drawing/WindowSystem.h"
#include "palette/WlrWindowFocus.h"
#include "surface/Surface.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How often and how long to look for a shown window in the compositor's
// list: it is there once its first picture has reached the compositor.
constexpr int kListingInterval = 20; // ms
constexpr int kListingTries = 100;

} // namespace

DialogsAboveSurface::DialogsAboveSurface(QWidget& palette, const Surface& surface)
    : QObject(&palette)
    , m_palette(palette)
    , m_surface(surface)
{
    if (onWayland())
        qApp->installEventFilter(this);
}

bool DialogsAboveSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped, which is when the
    // compositor learns of the tie.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !m_surface.shown())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    QWindow* palette = m_palette.windowHandle();
    if (!window || !palette || window == palette || window == m_surface.surfaceWindow())
        return false;
    // Tied to the dialog it comes up over, if any, so that the compositor hands
    // the keyboard back to that dialog when it closes.
    if (!window->transientParent()) {
        QWindow* modal = QGuiApplication::modalWindow();
        window->setTransientParent(modal && modal != window ? modal : palette);
    }
    if (window->type() != Qt::Popup && window->type() != Qt::ToolTip)
        focusWhenListed(*widget);
    return false;
}

void DialogsAboveSurface::focusWhenListed(QWidget& window)
{
    WlrWindowFocus* focus = WlrWindowFocus::forThisCompositor();
    if (!focus)
        return;
    focus->markPresent();
    auto* timer = new QTimer(this);
    timer->setInterval(kListingInterval);
    connect(timer, &QTimer::timeout, this,
        [timer, focus, shown = QPointer<QWidget>(&window), tries = 0]() mutable {
            // What the compositor lists is the title the window handed it.
            const QWindow* handle = shown && shown->isVisible() ? shown->windowHandle() : nullptr;
            if (!handle || focus->activateNew(handle->title()) || ++tries == kListingTries) {
                timer->stop();
                timer->deleteLater();
            }
        });
    timer->start();
}
