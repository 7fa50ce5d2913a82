#include "gdi/DeviceDisplay.h"

#include "gdi/Parallel.h"
#include "gdi/Pixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSinglePointEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// The image a painter draws into when one picture pixel lands on one of its
// pixels unchanged: a raster painter on a 32-bit image at one device pixel a
// picture pixel, moved by whole pixels only. The move goes to offset.
QImage* plainTarget(QPainter& painter, qreal ratio, QPointF origin, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    if (ratio != 1.0 || !engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return nullptr;
    }
    const QTransform transform = painter.deviceTransform();
    const QPointF moved = QPointF(transform.dx(), transform.dy()) + origin;
    if (transform.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0
        || moved != QPointF(moved.toPoint()))
        return nullptr;
    offset = moved.toPoint();
    return image;
}

// Pictures from this many pixels on are copied on several threads: a screen
// is tens of megabytes. The copy is bound by memory, and more threads than
// these make it no faster.
constexpr int kParallelPixels = 1 << 20;
constexpr unsigned kCopyThreads = 4;

// Copies the picture's pixels in `source` into the painter's image where
// they land unchanged; false where they do not.
bool copyDevicePixels(
    QPainter& painter, const QRect& source, const Bitmap& picture, qreal ratio, QPointF origin)
{
    QPoint offset;
    QImage* image = plainTarget(painter, ratio, origin, offset);
    if (!image)
        return false;
    copyPixels(picture, source, ImagePixels::of(*image), offset);
    return true;
}

} // namespace

ImagePixels ImagePixels::of(QImage& image)
{
    return { reinterpret_cast<std::uint32_t*>(image.bits()),
        image.bytesPerLine() / qsizetype(sizeof(std::uint32_t)), image.size() };
}

void copyPixels(const Bitmap& picture, const QRect& source, ImagePixels target, QPoint offset)
{
    const QRect part = source.intersected(QRect(0, 0, picture.width(), picture.height()))
                           .intersected(QRect(QPoint(0, 0), target.size).translated(-offset));
    if (part.isEmpty())
        return;
    const qsizetype stride = target.stride;
    std::uint32_t* bits = target.bits;
    const auto copyRows = [&](int first, int last) {
        for (int y = part.top() + first; y < part.top() + last; ++y) {
            std::uint32_t* out = bits + (y + offset.y()) * stride + part.left() + offset.x();
            for (int x = part.left(), length = 0; x <= part.right(); x += length, out += length) {
                const std::uint32_t* in = detail::PixelAccess::run(picture, x, y, length);
                length = std::min(length, part.right() + 1 - x);
                std::memcpy(out, in, std::size_t(length) * sizeof(std::uint32_t));
            }
        }
    };
    const bool large = qint64(part.width()) * part.height() >= kParallelPixels;
    inParallel(part.height(), large ? std::min(kCopyThreads, usableProcessors()) : 1, copyRows);
}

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
    if (copyDevicePixels(painter, source, picture, ratio, origin))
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

QPoint devicePixelAt(const QPointF& logical, qreal ratio)
{
    constexpr qreal halfStep = 0.5 / 256;
    return QPoint(
        int(std::floor((logical.x() + halfStep) * ratio)), int(std::floor((logical.y() + halfStep) * ratio)));
}

QPoint devicePixelUnder(const QSinglePointEvent& event, const QWidget& widget)
{
    // Qt 6.4 hands a widget its position rounded to whole logical units,
    // which at a scale above 1 loses device pixels; the position in the
    // window keeps what the compositor sent.
    const QPointF inWindow = event.scenePosition() - QPointF(widget.mapTo(widget.window(), QPoint(0, 0)));
    return devicePixelAt(inWindow, widget.devicePixelRatioF());
}

} // namespace gdi
