#pragma once

#include <Qt>

class QKeyEvent;

// The state of the modifier keys and mouse buttons that comes with each
// pointer and key event.
enum ShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

TMouseButton mouseButtonOf(Qt::MouseButton button);

// The shift state a key handler hands to the dispatcher: the key's modifiers,
// the Shift key itself counted as held while it goes down. Callers add the
// left button while it is held on the surface.
TShiftState keyShiftState(const QKeyEvent& key);

// The zoom keys work with Ctrl alone: either plus key zooms in (+1), either
// minus key and the keypad's slash zoom out (-1); 0 for any other key.
int zoomKeyDirection(const QKeyEvent& key);
