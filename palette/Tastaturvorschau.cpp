/*
 * Routes key presses and releases to the key handlers of the palette or the surface window before
 * the receiving widget sees them. A handler's true ends delivery there; false lets the key go on.
 */
#include "palette/Tastaturvorschau.h"

#include "app/Forms.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool Tastaturvorschau::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // A key that goes on to the parent passes here again; look once, at its first receiver.
    QWidget* fenster = widget->window();
    QWidget* fokus = QApplication::focusWidget();
    // Focus may lie in another window or nowhere; then the window itself counts as first receiver.
    if (widget != (fokus && fokus->window() == fenster ? fokus : fenster))
        return false;
    auto* taste = static_cast<QKeyEvent*>(event);
    const bool gedrueckt = event->type() == QEvent::KeyPress;
    if (ToolForm && fenster == ToolForm)
        return gedrueckt ? ToolForm->FormKeyDown(*taste) : ToolForm->FormKeyUp(*taste);
    if (ScreenForm && fenster == ScreenForm)
        return gedrueckt ? ScreenForm->FormKeyDown(*taste) : ScreenForm->FormKeyUp(*taste);
    return false;
}
