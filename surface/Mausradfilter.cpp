#include "surface/Mausradfilter.h"

#include "app/Forms.h"
#include "surface/ScreenForm.h"

#include <QWheelEvent>

bool Mausradfilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !ScreenForm)
        return false;
    auto* rad = static_cast<QWheelEvent*>(event);
    // A turn no widget takes passes here again on its way to the parents.
    if (event == m_zuletzt && rad->timestamp() == m_zeitpunkt)
        return false;
    m_zuletzt = event;
    m_zeitpunkt = rad->timestamp();
    const int d = rad->angleDelta().y();
    if (d != 0)
        ScreenForm->MausradNachricht(d > 0 ? 1 : -1);
    return false;
}
