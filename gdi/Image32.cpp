/*
 * Paints a bitmap view by composing the area to be repainted in a device-pixel tile and drawing
 * that tile with one painter call. Setters store state and schedule a repaint; paintEvent later
 * turns the logical dirty rectangle into device pixels and has fillTile write the scaled picture,
 * then the layers over it. Mouse handlers go the other way, turning event positions into device
 * pixels and emitting them as signals, with scale and offset not undone.
 */
#include "gdi/Image32.h"

#include "gdi/DeviceDisplay.h"
#include "gdi/Pixels.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gdi {

TImage32::TImage32(QWidget* parent)
    : QWidget(parent)
{
    // Qt then leaves the background unerased, so paintEvent must cover its whole area; fillTile
    // writes opaque black where the picture has no pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive with no button held too, so mouseMove may carry an empty button set.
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
    // Held by pointer, so the returned address stays good while the vector grows. No repaint is
    // needed yet, as a new layer's bitmap is empty.
    m_layers.push_back(std::make_unique<TBitmapLayer>());
    return m_layers.back().get();
}

void TImage32::LayerEntfernen(TBitmapLayer* layer)
{
    // Frees the layer, leaving the caller's pointer dangling; a pointer not in the list removes
    // nothing.
    std::erase_if(m_layers, [layer](const auto& own) { return own.get() == layer; });
    update();
}

void TImage32::changed(const QRectF& deviceArea)
{
    const qreal ratio = devicePixelRatioF();
    // Rounded outwards, then widened by one logical unit: at ratio 1.5, device pixels 10 to 12
    // span 6.67 to 8.67, become 6 to 9, and 5 to 10 is repainted.
    update(QRectF(deviceArea.topLeft() / ratio, deviceArea.size() / ratio)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void TImage32::fillTile(const QRect& device)
{
    if (m_tile.size() != device.size())
        m_tile = QImage(device.size(), QImage::Format_RGB32);
    const gdi::Bitmap& picture = Bitmap;
    const float scale = effectiveScale();
    const QPointF offset = effectiveOffset();

    // Nearest neighbour: the view pixel d shows the picture pixel floor((d - offset) / scale).
    auto sourceIndex = [scale](int d, double off, int size) {
        // With scale 3 and offset 10, d = 13 gives 1 and d = 9 gives floor(-1 / 3) = -1; a bare
        // cast would give 0 and smear the first pixel past the edge.
        const int s = int(std::floor((d - off) / scale));
        return s >= 0 && s < size ? s : -1;
    };
    std::vector<int> columns(std::size_t(device.width()));
    // Starts as an inverted range, so if no column meets the picture, row stays empty and the tile
    // turns black.
    int sourceLeft = picture.width();
    int sourceRight = 0;
    for (int x = 0; x < device.width(); ++x) {
        const int sx = sourceIndex(device.left() + x, offset.x(), picture.width());
        columns[std::size_t(x)] = sx;
        if (sx >= 0) {
            sourceLeft = std::min(sourceLeft, sx);
            sourceRight = std::max(sourceRight, sx + 1);
        }
    }

    // The part of each picture row that the columns take is gathered once, so
    // that each pixel is found by its column alone.
    std::vector<std::uint32_t> row(std::size_t(std::max(0, sourceRight - sourceLeft)));
    int gatheredRow = -1;
    for (int y = 0; y < device.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(m_tile.scanLine(y));
        const int sy = sourceIndex(device.top() + y, offset.y(), picture.height());
        if (sy < 0 || row.empty()) {
            std::fill(out, out + device.width(), 0xFF000000u);
            continue;
        }
        // At scale 3, three successive view rows share one gathered row.
        if (sy != gatheredRow) {
            detail::copyRow(picture, sy, sourceLeft, sourceRight, row.data());
            gatheredRow = sy;
        }
        for (int x = 0; x < device.width(); ++x) {
            const int sx = columns[std::size_t(x)];
            out[x] = sx >= 0 ? row[std::size_t(sx - sourceLeft)] : 0xFF000000u;
        }
    }

    for (const auto& layer : m_layers) {
        const gdi::Bitmap& own = layer->Bitmap;
        if (!layer->Visible || own.isEmpty())
            continue;
        // Layers ignore the view's scale and offset; later ones overwrite earlier ones without
        // blending.
        const QPoint at(int(std::lround(layer->Location.x())), int(std::lround(layer->Location.y())));
        const QRect placed = QRect(at, QSize(own.width(), own.height())).intersected(device);
        for (int y = placed.top(); y <= placed.bottom(); ++y)
            detail::copyRow(own, y - at.y(), placed.left() - at.x(), placed.right() + 1 - at.x(),
                reinterpret_cast<std::uint32_t*>(m_tile.scanLine(y - device.top()))
                    + (placed.left() - device.left()));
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
    const QPoint p = devicePixelUnder(*event, *this);
    emit mouseDown(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
}

void TImage32::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = devicePixelUnder(*event, *this);
    emit mouseMove(event->modifiers(), event->buttons(), p.x(), p.y());
}

void TImage32::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = devicePixelUnder(*event, *this);
    emit mouseUp(event->button(), event->modifiers(), event->buttons(), p.x(), p.y());
}

} // namespace gdi
