/*
 * Filters a menu's events: showing it with a button down arms the filter, pointer travel disarms
 * it, and a release while armed is swallowed.
 */
#include "palette/OpeningRelease.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

OpeningRelease::OpeningRelease(QMenu& menu)
    : QObject(&menu)
{
    menu.installEventFilter(this);
}

bool OpeningRelease::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_opening = QGuiApplication::mouseButtons() != Qt::NoButton;
        m_firstSeen.reset();
        break;
    case QEvent::MouseMove:
        if (m_opening) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The first move only sets the reference point; with a drag distance of 10, a later
            // position 6 right and 4 down from it disarms.
            if (!m_firstSeen)
                m_firstSeen = at;
            else if ((at - *m_firstSeen).manhattanLength() >= QApplication::startDragDistance())
                m_opening = false;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_opening) {
            m_opening = false;
            // Returning true keeps the release from the menu, which stays open.
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
