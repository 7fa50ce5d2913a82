#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

// A colour value as the drawing code hands it around: 0x00BBGGRR.
using Color = std::uint32_t;

constexpr Color rgb(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}

// The one conversion between a colour value and Qt's colours. A QRgb is
// 0xAARRGGBB, as Format_RGB32 stores a pixel; colours are opaque, so the
// alpha of a QRgb or QColor handed in is dropped.
constexpr QRgb toQRgb(Color color)
{
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

constexpr Color fromQRgb(QRgb rgb)
{
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

inline QColor toQColor(Color color)
{
    return QColor::fromRgb(toQRgb(color));
}

inline Color fromQColor(const QColor& color)
{
    return fromQRgb(color.rgb());
}

// Half-open rectangle: covers Left <= x < Right, Top <= y < Bottom.
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t width() const
    {
        return Right - Left;
    }
    std::int32_t height() const
    {
        return Bottom - Top;
    }
    bool isEmpty() const
    {
        return Right <= Left || Bottom <= Top;
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    Rect united(const Rect& other) const;
    Rect intersected(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

namespace detail {
class PixelAccess;
class PixelWriter;
}
class TileOriginals;

// A picture of 32-bit pixels, kept in square tiles. Copies are cheap: a copy
// shares every tile with its original, and a write gives the written tile
// alone memory of its own, so that screen-sized pictures copied at every
// press cost only the tiles a stroke touches.
class Bitmap {
public:
    // Edge length of a tile in pixels.
    static constexpr int TileSize = 64;

    // One tile's pixels, TileSize x TileSize row by row, shared by the
    // bitmaps that show them.
    using Tile = std::shared_ptr<std::uint32_t[]>;

    Bitmap() = default;
    Bitmap(int width, int height);
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
    // A bitmap moved from is empty.
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    int width() const
    {
        return m_width;
    }
    int height() const
    {
        return m_height;
    }
    bool isEmpty() const
    {
        return m_tiles.empty();
    }
    Rect bounds() const
    {
        return { 0, 0, width(), height() };
    }

    // Resizes to width x height; the contents become black. A size of 0 empties.
    void setSize(int width, int height);
    // Frees the pixel memory.
    void clear();

    // Reading outside the bitmap gives 0 (black); writing there does nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

    // Fills the whole bitmap.
    void fill(Color color);

    // The pixels as one Qt image in Format_RGB32, for encoders, printing and
    // the clipboard: a new copy each call.
    QImage toImage() const;
    // The same image, made on first use and kept (shared by copies) until the
    // bitmap is written; it costs a flat copy of the picture while it lives.
    const QImage& image() const;
    // A bitmap with the pixels of any Qt image (converted to 32 bits).
    static Bitmap fromImage(const QImage& image);
    // A bitmap with a copy of width x height pixels of 0x??RRGGBB, row by row
    // `stride` pixels apart; the unused byte is made opaque.
    static Bitmap fromPixels(int width, int height, const std::uint32_t* pixels, std::ptrdiff_t stride);
    // A bitmap made of the given tiles, row by row of tiles, taken as they are:
    // they are shared, not copied, so their pixels must already be opaque, and
    // a write to the bitmap copies the tile first, as for any shared tile.
    static Bitmap fromTiles(int width, int height, std::vector<Tile> tiles);

    // Whether both hold the same memory for the tile at (column, row) of
    // TileSize x TileSize pixels; false where either has no such tile.
    bool sharesTile(const Bitmap& other, int column, int row) const;

    bool operator==(const Bitmap& other) const;

private:
    friend class detail::PixelAccess;
    friend class detail::PixelWriter;
    friend class TileOriginals;

    int tileColumns() const
    {
        return (m_width + TileSize - 1) / TileSize;
    }
    int tileRows() const
    {
        return (m_height + TileSize - 1) / TileSize;
    }
    // Gives the tile memory of this bitmap's own, with the same pixels.
    static void unshare(Tile& tile);

    // Before writing: the flat image, if one was made, no longer shows this bitmap.
    void forgetFlat()
    {
        if (m_flat.use_count() != 1 || !m_flat->isNull())
            newFlat();
    }
    void newFlat();

    int m_width = 0;
    int m_height = 0;
    std::vector<Tile> m_tiles; // row by row; TileSize x TileSize pixels each, edge tiles too
    // Where image() keeps its flat image; shared by copies until one is written.
    // Every bitmap with pixels has one, so that a copy finds the image its
    // original makes later.
    mutable std::shared_ptr<QImage> m_flat;
};

} // namespace gdi
