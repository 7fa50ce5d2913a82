/*
 * Filters the whole application's events on Wayland and, when a window is shown above the surface,
 * makes the palette its transient parent.
 */
#include "palette/DialogsAboveSurface.h"

#include "surface/Surface.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

DialogsAboveSurface::DialogsAboveSurface(QWidget& palette, const Surface& surface)
    : QObject(&palette)
    , m_palette(palette)
    , m_surface(surface)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qApp->installEventFilter(this);
}

bool DialogsAboveSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped, which is when the
    // compositor learns of the tie.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !m_surface.shown())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Child widgets receive show events too, but only a top-level widget counts here.
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    QWindow* palette = m_palette.windowHandle();
    // A window that already has a transient parent keeps it, and the palette is never tied to
    // itself.
    if (window && palette && window != palette && window != m_surface.surfaceWindow()
        && !window->transientParent())
        window->setTransientParent(palette);
    return false;
}
