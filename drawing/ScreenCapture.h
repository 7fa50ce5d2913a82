#pragma once

#include <QImage>
#include <functional>

// Reads the primary screen in device pixels. Returns a null image when the
// screen cannot be read.
using Bildschirmleser = std::function<QImage()>;

QImage PrimaerbildschirmLesen();
// The size of the primary screen in device pixels.
QSize PrimaerbildschirmGroesse();

// Replaces the screen reader (tests hand in a known picture); an empty
// function restores the real one.
void BildschirmleserSetzen(Bildschirmleser leser);
