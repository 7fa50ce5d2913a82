#include "surface/Mausradfilter.h"

#include "surface/ScreenForm.h"

#include <QWheelEvent>

Mausradfilter::Mausradfilter(TScreenForm& surface)
    : QObject(&surface)
    , m_surface(surface)
{
}

bool Mausradfilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* rad = static_cast<QWheelEvent*>(event);
    // A turn no widget takes passes here again, as a copy, on its way to the parents.
    if (rad->timestamp() == m_zeitpunkt && rad->globalPosition() == m_ort && rad->angleDelta() == m_weg)
        return false;
    m_zeitpunkt = rad->timestamp();
    m_ort = rad->globalPosition();
    m_weg = rad->angleDelta();
    const int d = rad->angleDelta().y();
    if (d != 0)
        m_surface.MausradNachricht(d > 0 ? 1 : -1);
    return false;
}
