#include "gdi/DeviceDisplay.h"

#include "gdi/Pixels.h"

#include <QPainter>

#include <cmath>

namespace gdi {

void drawDevicePixels(
    QPainter& painter, const QRect& dirty, const Bitmap& picture, qreal ratio, QPointF origin)
{
    if (picture.isEmpty())
        return;
    // Device pixels of the picture that the dirty area touches, widened to
    // whole pixels so that no seam is left at fractional ratios.
    const qreal left = (dirty.x() - origin.x()) * ratio;
    const qreal top = (dirty.y() - origin.y()) * ratio;
    QRect source(QPoint(int(std::floor(left)), int(std::floor(top))),
        QPoint(int(std::ceil(left + dirty.width() * ratio)) - 1,
            int(std::ceil(top + dirty.height() * ratio)) - 1));
    source = source.intersected(QRect(0, 0, picture.width(), picture.height()));
    if (source.isEmpty())
        return;
    // Tile by tile, each drawn from the picture's own memory: every piece
    // starts and ends on whole device pixels, so the pieces meet without seams.
    constexpr int T = Bitmap::TileSize;
    for (int y = source.top() / T * T; y <= source.bottom(); y += T) {
        for (int x = source.left() / T * T; x <= source.right(); x += T) {
            const QRect part = QRect(x, y, T, T).intersected(source);
            int length = 0;
            const std::uint32_t* first = detail::PixelAccess::run(picture, part.x(), part.y(), length);
            const QImage piece(reinterpret_cast<const uchar*>(first), part.width(), part.height(),
                T * qsizetype(sizeof(std::uint32_t)), QImage::Format_RGB32);
            const QRectF target(origin.x() + part.x() / ratio, origin.y() + part.y() / ratio,
                part.width() / ratio, part.height() / ratio);
            painter.drawImage(target, piece);
        }
    }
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
