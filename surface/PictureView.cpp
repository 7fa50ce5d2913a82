#include "surface/PictureView.h"

#include "gdi/DeviceDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

PictureView::PictureView(gdi::Canvas& canvas, QWidget* parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureView::showChanges()
{
    const gdi::Rect changed = m_canvas.takeChangedRect();
    if (!changed.isEmpty())
        update(gdi::logicalCover(changed.Left, changed.Top, changed.Right, changed.Bottom,
                                 devicePixelRatioF()));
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
    const QImage& picture = m_canvas.bitmap().image();
    const qreal ratio = devicePixelRatioF();
    // Outside the picture (a screen larger than the capture) stays black.
    const QRect covered = gdi::logicalCover(0, 0, picture.width(), picture.height(), ratio);
    if (!covered.contains(event->rect()))
        painter.fillRect(event->rect(), Qt::black);
    gdi::drawDevicePixels(painter, event->rect(), picture, ratio);
}


void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseDown(mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()),
                   p.x(), p.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseMove(shiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = picturePoint(event->position());
    emit mouseUp(mouseButtonOf(event->button()), shiftStateOf(event->modifiers(), event->buttons()),
                 p.x(), p.y());
}
