#pragma once

#include <QCursor>
#include <QString>

// The program's own pointer shapes, registered under fixed numbers.
enum PointerShape { HandPointer = 1, PipettePointer = 2 };

// Registers the pointer image of a resource ("HAND" or "PIPETTE") under a number.
void registerPointerShape(int number, const QString& resourceName);
// The registered pointer; the standard arrow for a number never registered.
QCursor pointerShape(int number);
