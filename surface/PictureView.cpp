#include "surface/PictureView.h"

#include "gdi/DeviceDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <vector>

PictureView::PictureView(gdi::Canvas& canvas, QWidget* parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

namespace {

// The union of the logical covers of rects[first, last), joined in halves:
// adding hundreds of rectangles one by one to a region costs their square.
QRegion coverOf(const std::vector<gdi::Rect>& rects, std::size_t first, std::size_t last, qreal ratio)
{
    if (last - first == 1) {
        const gdi::Rect& r = rects[first];
        return gdi::logicalCover(r.Left, r.Top, r.Right, r.Bottom, ratio);
    }
    const std::size_t middle = first + (last - first) / 2;
    return coverOf(rects, first, middle, ratio).united(coverOf(rects, middle, last, ratio));
}

} // namespace

void PictureView::showChanges()
{
    const std::vector<gdi::Rect> changed = m_canvas.takeChanges();
    if (!changed.empty())
        update(coverOf(changed, 0, changed.size(), devicePixelRatioF()));
}

void PictureView::showAll()
{
    m_canvas.takeChangedRect();
    update();
}

QPoint PictureView::picturePoint(const QPointF& logical) const
{
    const qreal ratio = devicePixelRatioF();
    return QPoint(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const gdi::Bitmap& picture = m_canvas.bitmap();
    const qreal ratio = devicePixelRatioF();
    // Outside the picture (a screen larger than the capture) stays black.
    const QRect covered = gdi::logicalCover(0, 0, picture.width(), picture.height(), ratio);
    // Rectangle by rectangle: the box around a crosshair is the whole screen.
    // Each one clips on its own, so the picture is copied as a plain block
    // rather than row by row through the clip of the whole region.
    for (const QRect& dirty : event->region()) {
        painter.setClipRect(dirty);
        if (!covered.contains(dirty))
            painter.fillRect(dirty, Qt::black);
        gdi::drawDevicePixels(painter, dirty, picture, ratio);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseDown(
        mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseMove(shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseUp(
        mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}
