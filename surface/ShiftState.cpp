/*
 * Translates Qt's modifiers, buttons and key events into the surface's own flags and values.
 * Nothing is kept between calls, so each result depends on the arguments alone.
 */
#include "surface/ShiftState.h"

#include <QKeyEvent>

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

// Buttons other than right and middle, such as a mouse's back button, count as left.
TMouseButton mouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TShiftState keyShiftState(const QKeyEvent& key)
{
    Qt::KeyboardModifiers modifiers = key.modifiers();
    // For the Shift key's own event the flag follows the event type, whatever the event's
    // modifiers say: set on press, cleared on release.
    if (key.key() == Qt::Key_Shift)
        modifiers.setFlag(Qt::ShiftModifier, key.type() == QEvent::KeyPress);
    return shiftStateOf(modifiers, Qt::NoButton);
}

int zoomKeyDirection(const QKeyEvent& key)
{
    // The main keyboard's plus key gives "=" on a US layout and "+" on a
    // German one; the menu's zoom items leave their keys to the key handlers.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // The match is exact, so Ctrl+Shift with plus gives 0. Without the keypad flag masked out
    // above, Ctrl with a keypad key would fail here too.
    if (modifiers != Qt::ControlModifier)
        return 0;
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    const int code = key.key();
    if (code == Qt::Key_Plus || (code == Qt::Key_Equal && !keypad))
        return +1;
    if (code == Qt::Key_Minus || (code == Qt::Key_Slash && keypad))
        return -1;
    return 0;
}
