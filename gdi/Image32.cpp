#include "gdi/Image32.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gdi {

TImage32::TImage32(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TImage32::setScale(float scale)
{
    m_scale = scale;
    update();
}

void TImage32::setScaleMode(TScaleMode mode)
{
    m_scaleMode = mode;
    update();
}

void TImage32::setBitmapAlign(TBitmapAlign align)
{
    m_align = align;
    update();
}

void TImage32::setOffsets(float horz, float vert)
{
    m_offsetHorz = horz;
    m_offsetVert = vert;
    update();
}

int TImage32::deviceWidth() const
{
    return int(std::lround(width() * devicePixelRatioF()));
}

int TImage32::deviceHeight() const
{
    return int(std::lround(height() * devicePixelRatioF()));
}

QPointF TImage32::effectiveOffset() const
{
    return m_align == baCustom ? QPointF(m_offsetHorz, m_offsetVert) : QPointF();
}

TBitmapLayer* TImage32::LayerHinzufuegen()
{
    m_layers.push_back(std::make_unique<TBitmapLayer>());
    return m_layers.back().get();
}

void TImage32::LayerEntfernen(TBitmapLayer* layer)
{
    std::erase_if(m_layers, [layer](const auto& own) { return own.get() == layer; });
    update();
}

void TImage32::changed(const QRectF& deviceArea)
{
    const qreal ratio = devicePixelRatioF();
    update(QRectF(deviceArea.topLeft() / ratio, deviceArea.size() / ratio)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

QPoint TImage32::devicePoint(const QPointF& logical) const
{
    const qreal ratio = devicePixelRatioF();
    return QPoint(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

void TImage32::fillTile(const QRect& device)
{
    if (m_tile.size() != device.size())
        m_tile = QImage(device.size(), QImage::Format_RGB32);
    const QImage& picture = Bitmap.image();
    const float scale = effectiveScale();
    const QPointF offset = effectiveOffset();

    // Nearest neighbour: the view pixel d shows the picture pixel floor((d - offset) / scale).
    auto sourceIndex = [scale](int d, double off, int size) {
        const int s = int(std::floor((d - off) / scale));
        return s >= 0 && s < size ? s : -1;
    };
    std::vector<int> columns(std::size_t(device.width()));
    for (int x = 0; x < device.width(); ++x)
        columns[std::size_t(x)] = sourceIndex(device.left() + x, offset.x(), picture.width());

    for (int y = 0; y < device.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(m_tile.scanLine(y));
        const int sy = sourceIndex(device.top() + y, offset.y(), picture.height());
        if (sy < 0) {
            std::fill(out, out + device.width(), 0xFF000000u);
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sy));
        for (int x = 0; x < device.width(); ++x) {
            const int sx = columns[std::size_t(x)];
            out[x] = sx >= 0 ? in[sx] : 0xFF000000u;
        }
    }

    for (const auto& layer : m_layers) {
        const QImage& own = layer->Bitmap.image();
        if (!layer->Visible || own.isNull())
            continue;
        const QPoint at(int(std::lround(layer->Location.x())), int(std::lround(layer->Location.y())));
        const QRect placed = QRect(at, own.size()).intersected(device);
        for (int y = placed.top(); y <= placed.bottom(); ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(own.constScanLine(y - at.y()));
            auto* out = reinterpret_cast<std::uint32_t*>(m_tile.scanLine(y - device.top()));
            std::copy(in + (placed.left() - at.x()), in + (placed.right() + 1 - at.x()),
                out + (placed.left() - device.left()));
        }
    }
}

void TImage32::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QRectF logical(event->rect());
    const QRect device
        = QRect(QPoint(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio))),
            QPoint(int(std::ceil(logical.right() * ratio + ratio)) - 1,
                int(std::ceil(logical.bottom() * ratio + ratio)) - 1));
    if (device.isEmpty())
        return;
    fillTile(device);
    QPainter painter(this);
    painter.drawImage(
        QRectF(device.left() / ratio, device.top() / ratio, device.width() / ratio, device.height() / ratio),
        m_tile);
}

void TImage32::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = devicePoint(event->position());
    emit mouseDown(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
}

void TImage32::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = devicePoint(event->position());
    emit mouseMove(event->modifiers(), event->buttons(), p.x(), p.y());
}

void TImage32::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = devicePoint(event->position());
    emit mouseUp(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
}

} // namespace gdi
