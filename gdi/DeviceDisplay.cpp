#include "gdi/DeviceDisplay.h"

#include <QPainter>

#include <cmath>

namespace gdi {

void drawDevicePixels(
    QPainter& painter, const QRect& dirty, const QImage& picture, qreal ratio, QPointF origin)
{
    if (picture.isNull())
        return;
    // Device pixels of the picture that the dirty area touches, widened to
    // whole pixels so that no seam is left at fractional ratios.
    const qreal left = (dirty.x() - origin.x()) * ratio;
    const qreal top = (dirty.y() - origin.y()) * ratio;
    QRect source(QPoint(int(std::floor(left)), int(std::floor(top))),
        QPoint(int(std::ceil(left + dirty.width() * ratio)) - 1,
            int(std::ceil(top + dirty.height() * ratio)) - 1));
    source = source.intersected(picture.rect());
    if (source.isEmpty())
        return;
    const QRectF target(origin.x() + source.x() / ratio, origin.y() + source.y() / ratio,
        source.width() / ratio, source.height() / ratio);
    painter.drawImage(target, picture, source);
}

QRect logicalCover(int left, int top, int right, int bottom, qreal ratio)
{
    const int l = int(std::floor(left / ratio));
    const int t = int(std::floor(top / ratio));
    const int r = int(std::ceil(right / ratio));
    const int b = int(std::ceil(bottom / ratio));
    return QRect(l, t, r - l, b - t);
}

} // namespace gdi
