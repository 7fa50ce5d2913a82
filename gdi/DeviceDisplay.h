#pragma once

#include "gdi/Bitmap.h"

#include <QRect>

class QPainter;

namespace gdi {

// Draws the part of a picture that falls into the logical rectangle `dirty`
// so that one picture pixel covers one device pixel, with the picture's
// top-left corner at the logical point `origin`. Copies no pixels.
void drawDevicePixels(
    QPainter& painter, const QRect& dirty, const Bitmap& picture, qreal ratio, QPointF origin = {});

// The logical rectangle that covers the device-pixel rectangle of a picture
// shown from the top-left corner at the given ratio.
QRect logicalCover(int left, int top, int right, int bottom, qreal ratio);

} // namespace gdi
