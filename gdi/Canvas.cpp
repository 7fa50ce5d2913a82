#include "gdi/Canvas.h"

#include "gdi/Coverage.h"
#include "gdi/Pixels.h"
#include "gdi/Rasterize.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

// Text is measured on the device it is drawn on, so both agree on the resolution.
QFontMetrics metricsFor(const QFont& font, const QImage& image)
{
    return QFontMetrics(font, image.isNull() ? nullptr : &image);
}

// A block clipped against both bitmaps: offsets [x0, x1) x [y0, y1) into it.
struct Block {
    std::int64_t x0;
    std::int64_t y0;
    std::int64_t x1;
    std::int64_t y1;
    bool isEmpty() const
    {
        return x1 <= x0 || y1 <= y0;
    }
};

} // namespace

Canvas::Canvas(Bitmap& target)
    : m_target(target)
{
}

void Canvas::setPen(Color color, int width)
{
    m_penColor = color;
    m_penWidth = std::clamp(width, 0, detail::kMaxPenWidth);
}

void Canvas::setBrush(BrushStyle style, Color color)
{
    m_brushStyle = style;
    m_brushColor = color;
}

void Canvas::setRasterOp(RasterOp op)
{
    m_rop = op;
}

void Canvas::MoveTo(int x, int y)
{
    m_position = { x, y };
}

void Canvas::LineTo(int x, int y)
{
    const std::array<Point, 2> line { m_position, Point { x, y } };
    detail::Coverage coverage(m_target.bounds());
    detail::addPath(coverage, line, m_penWidth, false);
    paint(coverage, m_penColor);
    m_position = line[1];
}

void Canvas::Polyline(std::span<const Point> points)
{
    detail::Coverage coverage(m_target.bounds());
    detail::addPath(coverage, points, m_penWidth, false);
    paint(coverage, m_penColor);
}

void Canvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    // The pen runs through the outermost pixels, starting at the bottom right
    // corner; a 1 x 1 rectangle is a single point, which a one-pixel pen leaves out.
    const std::array<Point, 4> corners { Point { right - 1, bottom - 1 }, Point { left, bottom - 1 },
        Point { left, top }, Point { right - 1, top } };
    detail::Coverage outline(m_target.bounds());
    detail::addPath(outline, corners, m_penWidth, true);
    detail::Coverage fill(m_target.bounds());
    if (m_brushStyle == BrushStyle::Solid)
        fill.addRect(std::int64_t(left) + 1, std::int64_t(top) + 1, right - 1, bottom - 1);
    paintShape(outline, fill);
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Boxes two pixels wide or high or less are drawn as rectangles.
    if (std::int64_t(right) - left <= 2 || std::int64_t(bottom) - top <= 2) {
        Rectangle(left, top, right, bottom);
        return;
    }
    const Rect box { left, top, right, bottom };
    detail::Coverage outline(m_target.bounds());
    detail::addEllipseOutline(outline, box, m_penWidth);
    detail::Coverage fill(m_target.bounds());
    if (m_brushStyle == BrushStyle::Solid)
        detail::addEllipseInterior(fill, box);
    paintShape(outline, fill);
}

void Canvas::paintShape(detail::Coverage& outline, detail::Coverage& fill)
{
    fill.subtract(outline);
    paint(outline, m_penColor);
    paint(fill, m_brushColor);
}

void Canvas::paint(detail::Coverage& coverage, Color color)
{
    const std::vector<detail::Span>& spans = coverage.spans();
    if (spans.empty())
        return;
    QImage& image = m_target.writableImage();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const std::uint32_t value = toQRgb(color);
    for (const detail::Span& span : spans) {
        auto* row = reinterpret_cast<std::uint32_t*>(bits + span.y * stride);
        detail::applyRasterOp(m_rop, row + span.x0, row + span.x1, value);
    }
    // Run by run, so that a thin shape across the bitmap records only its own
    // pixels; rows with the same run (a vertical line, a filled box) go as one.
    Rect column { spans.front().x0, spans.front().y, spans.front().x1, spans.front().y };
    for (const detail::Span& span : spans) {
        if (span.x0 != column.Left || span.x1 != column.Right || span.y != column.Bottom) {
            m_changed.add(column);
            column = { span.x0, span.y, span.x1, span.y };
        }
        column.Bottom = span.y + 1;
    }
    m_changed.add(column);
}

void Canvas::BitBlt(int dx, int dy, int width, int height, const Bitmap& source, int sx, int sy)
{
    using std::int64_t;
    const Block block { std::max({ int64_t(0), -int64_t(sx), -int64_t(dx) }),
        std::max({ int64_t(0), -int64_t(sy), -int64_t(dy) }),
        std::min({ int64_t(width), int64_t(source.width()) - sx, int64_t(m_target.width()) - dx }),
        std::min({ int64_t(height), int64_t(source.height()) - sy, int64_t(m_target.height()) - dy }) };
    if (block.isEmpty())
        return;
    // A shared copy keeps the source pixels as they are even when the source
    // is the target itself: writing detaches the target first.
    const QImage from = source.image();
    QImage& to = m_target.writableImage();
    uchar* bits = to.bits();
    const std::size_t bytes = std::size_t(block.x1 - block.x0) * sizeof(std::uint32_t);
    for (int64_t y = block.y0; y < block.y1; ++y) {
        const auto* src
            = reinterpret_cast<const std::uint32_t*>(from.constScanLine(int(sy + y))) + sx + block.x0;
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + (dy + y) * to.bytesPerLine()) + dx + block.x0;
        std::memcpy(dst, src, bytes);
    }
    m_changed.add({ int(dx + block.x0), int(dy + block.y0), int(dx + block.x1), int(dy + block.y1) });
}

void Canvas::StretchBlt(const Rect& destination, const Bitmap& source, const Rect& sourceRect)
{
    using std::int64_t;
    const Rect visible = destination.intersected(m_target.bounds());
    if (visible.isEmpty() || sourceRect.isEmpty() || source.isEmpty())
        return;
    const int64_t destinationWidth = int64_t(destination.Right) - destination.Left;
    const int64_t destinationHeight = int64_t(destination.Bottom) - destination.Top;
    const int64_t sourceWidth = int64_t(sourceRect.Right) - sourceRect.Left;
    const int64_t sourceHeight = int64_t(sourceRect.Bottom) - sourceRect.Top;

    // Source column of each visible destination column, -1 where it falls off the source.
    std::vector<int> columns(std::size_t(visible.width()));
    int firstColumn = visible.Right;
    int lastColumn = visible.Left;
    for (int x = visible.Left; x < visible.Right; ++x) {
        const int64_t column = detail::stretchSource(
            x - int64_t(destination.Left), destinationWidth, sourceRect.Left, sourceWidth);
        const bool inside = column >= 0 && column < source.width();
        columns[std::size_t(x - visible.Left)] = inside ? int(column) : -1;
        if (inside) {
            firstColumn = std::min(firstColumn, x);
            lastColumn = std::max(lastColumn, x + 1);
        }
    }
    if (firstColumn >= lastColumn)
        return;

    const QImage from = source.image();
    QImage* to = nullptr;
    uchar* bits = nullptr;
    Rect written;
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const int64_t row = detail::stretchSource(
            y - int64_t(destination.Top), destinationHeight, sourceRect.Top, sourceHeight);
        if (row < 0 || row >= source.height())
            continue;
        if (!to) {
            to = &m_target.writableImage();
            bits = to->bits();
        }
        const auto* src = reinterpret_cast<const std::uint32_t*>(from.constScanLine(int(row)));
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + y * to->bytesPerLine());
        for (int x = firstColumn; x < lastColumn; ++x) {
            const int column = columns[std::size_t(x - visible.Left)];
            if (column >= 0)
                dst[x] = src[column];
        }
        written = written.united({ firstColumn, y, lastColumn, y + 1 });
    }
    m_changed.add(written);
}

void Canvas::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= m_target.width() || y >= m_target.height())
        return;
    m_target.setPixel(x, y, color);
    m_changed.add({ x, y, x + 1, y + 1 });
}

void Canvas::setFont(const QFont& font)
{
    m_font = font;
}

void Canvas::setFontColor(Color color)
{
    m_fontColor = color;
}

void Canvas::setTextAlign(TextAlign align)
{
    m_textAlign = align;
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    if (m_target.isEmpty() || text.isEmpty())
        return;
    QImage& image = m_target.writableImage();
    const QFontMetrics metrics = metricsFor(m_font, image);
    const int width = metrics.horizontalAdvance(text);
    const int left = m_textAlign == TextAlign::CenterTop ? x - width / 2 : x;
    const int baseline = y + metrics.ascent();
    {
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(toQColor(m_fontColor));
        painter.drawText(QPoint(left, baseline), text);
    }
    // Glyphs may reach past their cell (and smoothing past their ink box by a
    // pixel), so the changed record takes in both.
    const QRect ink = metrics.boundingRect(text).translated(left, baseline).adjusted(-1, -1, 1, 1);
    const Rect cell { left, y, left + width, y + metrics.height() };
    const Rect inkRect { ink.x(), ink.y(), ink.x() + ink.width(), ink.y() + ink.height() };
    m_changed.add(cell.united(inkRect).intersected(m_target.bounds()));
}

TextSize Canvas::textExtent(const QString& text) const
{
    const QFontMetrics metrics = metricsFor(m_font, m_target.image());
    return { metrics.horizontalAdvance(text), metrics.height() };
}

std::vector<Rect> Canvas::takeChanges()
{
    return m_changed.take(m_target.bounds());
}

Rect Canvas::takeChangedRect()
{
    Rect changed;
    for (const Rect& rect : takeChanges())
        changed = changed.united(rect);
    return changed;
}

void Canvas::markAllChanged()
{
    m_changed.clear();
    m_changed.add(m_target.bounds());
}

} // namespace gdi
