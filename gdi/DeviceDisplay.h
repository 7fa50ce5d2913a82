#pragma once

#include "gdi/Bitmap.h"

#include <QImage>
#include <QRect>

class QPainter;
class QSinglePointEvent;
class QWidget;

namespace gdi {

// Draws the part of a picture that falls into the logical rectangle `dirty`
// so that one picture pixel covers one device pixel, with the picture's
// top-left corner at the logical point `origin`. Copies no pixels.
void drawDevicePixels(
    QPainter& painter, const QRect& dirty, const Bitmap& picture, qreal ratio, QPointF origin = {});

// The pixels of a 32-bit image, row by row `stride` pixels apart; taken on
// the image's thread, they may be written on another.
struct ImagePixels {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0;
    QSize size;

    static ImagePixels of(QImage& image);
};

// Copies the pixels of the picture in `source` into an image's pixels, the
// picture's top-left corner at `offset` in it, with no painter: as
// drawDevicePixels draws them at one device pixel a picture pixel. Only what
// lies in both the picture and the image is copied.
void copyPixels(const Bitmap& picture, const QRect& source, ImagePixels target, QPoint offset);

// The logical rectangle that covers the device-pixel rectangle of a picture
// shown from the top-left corner at the given ratio.
QRect logicalCover(int left, int top, int right, int bottom, qreal ratio);

// The device pixel under a logical position at the ratio. Wayland hands
// positions over in steps of 1/256 of a logical unit, so that at scale 3 the
// pointer on device pixel 121 arrives as 40.332, 120.996 device pixels: a
// position up to half a step short of a pixel counts as on it.
QPoint devicePixelAt(const QPointF& logical, qreal ratio);

// The device pixel of the widget under the pointer of an event the widget
// received, counted from the widget's top-left corner.
QPoint devicePixelUnder(const QSinglePointEvent& event, const QWidget& widget);

} // namespace gdi
