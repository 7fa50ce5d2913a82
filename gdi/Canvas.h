#pragma once

#include "gdi/Bitmap.h"
#include "gdi/DirtyRegion.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

namespace detail {
class Coverage;
}
class TileOriginals;

// Raster operations with the numbers the Windows drawing calls give them.
enum RasterOp : std::uint8_t {
    R2_BLACK = 1,
    R2_NOT = 6,
    R2_MASKPEN = 9,
    R2_COPYPEN = 13,
};

enum class BrushStyle { Hollow, Solid };

// Where TextOut puts the text relative to the point it is given.
enum class TextAlign {
    LeftTop, // the point is the top-left corner of the text cell
    CenterTop, // the point is the middle of the cell's top edge
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// Draws on one bitmap with the rules of the Windows drawing calls: lines leave
// out their end point, rectangles and ellipses exclude right and bottom, wide
// pens are round, and each primitive covers each pixel once with the current
// raster operation. Everything is clipped to the bitmap.
//
// The canvas keeps the bitmap by reference; the bitmap must outlive it. The
// bitmap may be reassigned or resized meanwhile.
class Canvas {
public:
    explicit Canvas(Bitmap& target);

    Bitmap& bitmap()
    {
        return m_target;
    }

    // Pen: colour, width in pixels (0 and 1 both draw one-pixel lines), always
    // solid. Negative widths count as 0, widths above 4096 as 4096.
    void setPen(Color color, int width);
    Color penColor() const
    {
        return m_penColor;
    }
    int penWidth() const
    {
        return m_penWidth;
    }

    void setBrush(BrushStyle style, Color color = 0);
    BrushStyle brushStyle() const
    {
        return m_brushStyle;
    }

    void setRasterOp(RasterOp op);
    RasterOp rasterOp() const
    {
        return m_rop;
    }

    void MoveTo(int x, int y);
    Point currentPosition() const
    {
        return m_position;
    }
    // Line from the current position to (x, y), which is left out and becomes
    // the current position.
    void LineTo(int x, int y);
    // Lines through the points; each joint is drawn once.
    void Polyline(std::span<const Point> points);
    // Outline with the pen, inside with the brush; Right and Bottom exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);

    // Plain block copy (SRCCOPY) of width x height pixels from source at
    // (sx, sy) to (dx, dy); clipped against both bitmaps.
    void BitBlt(int dx, int dy, int width, int height, const Bitmap& source, int sx, int sy);
    // Nearest-neighbour stretch of the source rectangle onto the destination rectangle.
    void StretchBlt(const Rect& destination, const Bitmap& source, const Rect& sourceRect);

    Color pixel(int x, int y) const
    {
        return m_target.pixel(x, y);
    }
    void setPixel(int x, int y, Color color);

    // Text is drawn opaque in the font colour whatever the raster operation,
    // with no background (the brush plays no part).
    void setFont(const QFont& font);
    const QFont& font() const
    {
        return m_font;
    }
    void setFontColor(Color color);
    Color fontColor() const
    {
        return m_fontColor;
    }
    void setTextAlign(TextAlign align);
    TextAlign textAlign() const
    {
        return m_textAlign;
    }
    void TextOut(int x, int y, const QString& text);
    TextSize textExtent(const QString& text) const;

    // The rectangles changed since the last call, inside the bitmap (none when
    // nothing changed); the record starts afresh.
    std::vector<Rect> takeChanges();
    // The box around what changed since the last call; the record starts afresh.
    Rect takeChangedRect();
    // What changed since the last take, as recorded so far.
    const DirtyRegion& changes() const
    {
        return m_changed;
    }
    // Marks the whole bitmap changed, after it was replaced from outside.
    void markAllChanged();

    // While set, each shared tile the drawing copies before writing to it is
    // noted there with the tile it was copied from, and each tile it writes is
    // marked there; null stops the noting.
    void noteCopiesIn(TileOriginals* originals)
    {
        m_originals = originals;
    }

private:
    // Applies the raster operation with color to each covered pixel once and records the change.
    void paint(detail::Coverage& coverage, Color color);
    // The outline with the pen, then what the outline leaves of fill with the brush.
    void paintShape(detail::Coverage& outline, detail::Coverage& fill);

    Bitmap& m_target;
    Color m_penColor = 0;
    int m_penWidth = 1;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    Color m_brushColor = 0xFFFFFF;
    RasterOp m_rop = R2_COPYPEN;
    TileOriginals* m_originals = nullptr;
    Point m_position;
    QFont m_font;
    Color m_fontColor = 0;
    TextAlign m_textAlign = TextAlign::LeftTop;
    DirtyRegion m_changed;
};

} // namespace gdi
