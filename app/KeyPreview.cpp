#include "app/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // A key that goes on to the parent passes here again; look once, at its first receiver.
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus && focus->window() == m_window ? focus : m_window))
        return false;
    return m_handler(*static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
}
