#pragma once

#include <QCursor>
#include <QString>

// The program's own pointer shapes, registered under fixed numbers.
enum ZeigerNummer { ZeigerHand = 1, ZeigerPipette = 2 };

// Registers the pointer image of a resource ("HAND" or "PIPETTE") under a number.
void ZeigerRegistrieren(int nummer, const QString& resourceName);
// The registered pointer; the standard arrow for a number never registered.
QCursor Zeiger(int nummer);
