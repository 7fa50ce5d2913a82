#include "surface/PictureView.h"

#include "gdi/DeviceDisplay.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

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

void PictureView::prefill(QImage& backBuffer)
{
    dropPrefill();
    const gdi::Bitmap& picture = m_canvas.bitmap();
    const QPoint place = mapTo(window(), QPoint(0, 0));
    // Only where the copy lands one picture pixel on one image pixel of 32
    // bits and the paint does not clear the image first (a window without
    // alpha) does the image hold what the paint would draw.
    const QWindow* shown = window()->windowHandle();
    const bool wordPixels = backBuffer.format() == QImage::Format_RGB32
        || backBuffer.format() == QImage::Format_ARGB32_Premultiplied;
    if (devicePixelRatioF() != 1.0 || backBuffer.devicePixelRatio() != 1.0 || !wordPixels || !shown
        || shown->format().hasAlpha() || window()->testAttribute(Qt::WA_TranslucentBackground)
        || picture.isEmpty() || backBuffer.size() != window()->size()
        || !backBuffer.rect().contains(QRect(place, size())))
        return;
    // The image's memory is taken here; the worker only writes pixels.
    const gdi::ImagePixels pixels = gdi::ImagePixels::of(backBuffer);
    const QRect area = rect().intersected(QRect(0, 0, picture.width(), picture.height()));
    m_prefill
        = Prefill { std::async(std::launch::async,
                        [pixels, picture, place, area] { gdi::copyPixels(picture, area, pixels, place); }),
              &backBuffer, backBuffer.constBits(), picture, area };
}

void PictureView::dropPrefill()
{
    if (m_prefill)
        m_prefill->done.wait();
    m_prefill.reset();
}

QRect PictureView::prefilledArea()
{
    if (!m_prefill)
        return {};
    m_prefill->done.wait();
    // The same image in the same memory, and the picture as it was then.
    QBackingStore* store = window()->backingStore();
    const bool holds = store && store->paintDevice() == m_prefill->into
        && m_prefill->into->constBits() == m_prefill->bits && m_prefill->picture == m_canvas.bitmap();
    const QRect area = holds ? m_prefill->area : QRect();
    dropPrefill();
    return area;
}

void PictureView::paintEvent(QPaintEvent* event)
{
    // The window's first paint after a freeze finds the picture there
    // already; that is known before a painter starts on the image.
    const QRegion region = event->region() - prefilledArea();
    if (region.isEmpty())
        return;
    QPainter painter(this);
    const gdi::Bitmap& picture = m_canvas.bitmap();
    const qreal ratio = devicePixelRatioF();
    // Outside the picture (a screen larger than the capture) stays black.
    const QRect covered = gdi::logicalCover(0, 0, picture.width(), picture.height(), ratio);
    // Rectangle by rectangle: the box around a crosshair is the whole screen.
    // Each one clips on its own, so the picture is copied as a plain block
    // rather than row by row through the clip of the whole region.
    for (const QRect& dirty : region) {
        painter.setClipRect(dirty);
        if (!covered.contains(dirty))
            painter.fillRect(dirty, Qt::black);
        gdi::drawDevicePixels(painter, dirty, picture, ratio);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = gdi::devicePixelUnder(*event, *this);
    emit mouseDown(
        mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = gdi::devicePixelUnder(*event, *this);
    emit mouseMove(shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = gdi::devicePixelUnder(*event, *this);
    emit mouseUp(
        mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}
