#include "surface/WheelFilter.h"

#include "surface/ScreenForm.h"

#include <QWheelEvent>

WheelFilter::WheelFilter(TScreenForm& surface)
    : QObject(&surface)
    , m_surface(surface)
{
}

bool WheelFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A turn no widget takes passes here again, as a copy, on its way to the parents.
    if (wheel->timestamp() == m_time && wheel->globalPosition() == m_position
        && wheel->angleDelta() == m_delta)
        return false;
    m_time = wheel->timestamp();
    m_position = wheel->globalPosition();
    m_delta = wheel->angleDelta();
    const int d = wheel->angleDelta().y();
    if (d != 0)
        m_surface.MausradNachricht(d > 0 ? 1 : -1);
    return false;
}
