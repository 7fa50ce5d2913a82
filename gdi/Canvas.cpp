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

// Text is measured on the kind of device it is drawn on, an image, so that
// both agree on the resolution.
QFontMetrics metricsFor(const QFont& font, const Bitmap& bitmap)
{
    if (bitmap.isEmpty())
        return QFontMetrics(font, nullptr);
    const QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &device);
}

constexpr int T = Bitmap::TileSize;

// The source of a block copy, read through a copy when it is the target
// itself: the copy keeps the pixels as they were while the target's tiles
// become its own.
const Bitmap& unaliased(const Bitmap& source, const Bitmap& target, Bitmap& copy)
{
    if (&source != &target)
        return source;
    copy = source;
    return copy;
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
    const std::uint32_t value = toQRgb(color);
    const RasterOp op = m_rop;
    detail::PixelWriter writer(m_target, m_originals);
    for (const detail::Span& span : spans)
        writer.forEachRun(span.y, span.x0, span.x1, [op, value](std::uint32_t* pixels, int length) {
            detail::applyRasterOp(op, pixels, pixels + length, value);
        });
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
    Bitmap copy;
    const Bitmap& from = unaliased(source, m_target, copy);
    const Rect target { int(dx + block.x0), int(dy + block.y0), int(dx + block.x1), int(dy + block.y1) };
    const int64_t shiftX = int64_t(sx) - dx;
    const int64_t shiftY = int64_t(sy) - dy;
    // Where source and target tiles line up, a whole tile that the target
    // shares anyway is taken over from the source instead of copied. A tile
    // the target has of its own is written where it is: sharing it would only
    // bring the copy back at the next write into part of it.
    const bool aligned = shiftX % T == 0 && shiftY % T == 0;
    detail::PixelWriter writer(m_target, m_originals);
    for (int top = target.Top / T * T; top < target.Bottom; top += T) {
        for (int left = target.Left / T * T; left < target.Right; left += T) {
            const Rect tile { left, top, left + T, top + T };
            const Rect part = tile.intersected(target);
            if (aligned && part == tile && !writer.ownsTile(left / T, top / T)) {
                writer.shareTile(left / T, top / T, from, int((left + shiftX) / T), int((top + shiftY) / T));
                continue;
            }
            for (int y = part.Top; y < part.Bottom; ++y) {
                int length = 0;
                detail::copyRow(from, int(y + shiftY), int(part.Left + shiftX), int(part.Right + shiftX),
                    writer.run(part.Left, y, length));
            }
        }
    }
    m_changed.add(target);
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
    int sourceLeft = source.width();
    int sourceRight = 0;
    for (int x = visible.Left; x < visible.Right; ++x) {
        const int64_t column = detail::stretchSource(
            x - int64_t(destination.Left), destinationWidth, sourceRect.Left, sourceWidth);
        const bool inside = column >= 0 && column < source.width();
        columns[std::size_t(x - visible.Left)] = inside ? int(column) : -1;
        if (inside) {
            firstColumn = std::min(firstColumn, x);
            lastColumn = std::max(lastColumn, x + 1);
            sourceLeft = std::min(sourceLeft, int(column));
            sourceRight = std::max(sourceRight, int(column) + 1);
        }
    }
    if (firstColumn >= lastColumn)
        return;

    Bitmap copy;
    const Bitmap& from = unaliased(source, m_target, copy);
    // The part of each source row that the columns take is gathered once, so
    // that each pixel is found by its column alone.
    std::vector<std::uint32_t> sourceRow(std::size_t(sourceRight - sourceLeft));
    detail::PixelWriter writer(m_target, m_originals);
    Rect written;
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const int64_t row = detail::stretchSource(
            y - int64_t(destination.Top), destinationHeight, sourceRect.Top, sourceHeight);
        if (row < 0 || row >= from.height())
            continue;
        detail::copyRow(from, int(row), sourceLeft, sourceRight, sourceRow.data());
        const int* column = columns.data() + (firstColumn - visible.Left);
        writer.forEachRun(y, firstColumn, lastColumn, [&](std::uint32_t* pixels, int length) {
            for (int i = 0; i < length; ++i, ++column)
                if (*column >= 0)
                    pixels[i] = sourceRow[std::size_t(*column - sourceLeft)];
        });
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
    const QFontMetrics metrics = metricsFor(m_font, m_target);
    const int width = metrics.horizontalAdvance(text);
    const int left = m_textAlign == TextAlign::CenterTop ? x - width / 2 : x;
    const int baseline = y + metrics.ascent();
    // Glyphs may reach past their cell (and smoothing past their ink box by a
    // pixel), so the changed record takes in both.
    const QRect ink = metrics.boundingRect(text).translated(left, baseline).adjusted(-1, -1, 1, 1);
    const Rect cell { left, y, left + width, y + metrics.height() };
    const Rect inkRect { ink.x(), ink.y(), ink.x() + ink.width(), ink.y() + ink.height() };
    const Rect reach = cell.united(inkRect);

    // The glyphs are rendered on a copy of the pixels around them, with a
    // line's height of room on every side, and only the pixels they changed
    // go back, so that no tile is written that the text leaves as it was.
    const int room = metrics.height();
    const Rect area
        = Rect { reach.Left - room, reach.Top - room, reach.Right + room, reach.Bottom + room }.intersected(
            m_target.bounds());
    if (area.isEmpty())
        return;
    QImage work(area.width(), area.height(), QImage::Format_RGB32);
    for (int row = area.Top; row < area.Bottom; ++row)
        detail::copyRow(m_target, row, area.Left, area.Right,
            reinterpret_cast<std::uint32_t*>(work.scanLine(row - area.Top)));
    {
        QPainter painter(&work);
        painter.setFont(m_font);
        painter.setPen(toQColor(m_fontColor));
        painter.drawText(QPoint(left - area.Left, baseline - area.Top), text);
    }
    detail::PixelWriter writer(m_target, m_originals);
    for (int row = area.Top; row < area.Bottom; ++row) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(work.constScanLine(row - area.Top));
        for (int at = area.Left; at < area.Right;) {
            int length = 0;
            const std::uint32_t* pixels = detail::PixelAccess::run(m_target, at, row, length);
            length = std::min(length, area.Right - at);
            if (!std::equal(pixels, pixels + length, in)) {
                int runLength = 0;
                std::copy_n(in, length, writer.run(at, row, runLength));
            }
            in += length;
            at += length;
        }
    }
    m_changed.add(reach.intersected(m_target.bounds()));
}

TextSize Canvas::textExtent(const QString& text) const
{
    const QFontMetrics metrics = metricsFor(m_font, m_target);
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
