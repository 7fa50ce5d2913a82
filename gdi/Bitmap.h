#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

#include <cstdint>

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

// A picture of 32-bit pixels. Copies are cheap: the pixel memory is shared
// until one side writes to it, so copying a whole screen picture at a press
// costs nothing until the first stroke touches it.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const
    {
        return m_image.width();
    }
    int height() const
    {
        return m_image.height();
    }
    bool isEmpty() const
    {
        return m_image.isNull();
    }
    Rect bounds() const
    {
        return { 0, 0, width(), height() };
    }

    // Resizes to width x height; the contents become black. A size of 0 empties.
    void setSize(int width, int height);
    // Frees the pixel memory.
    void clear();
    // Gives this bitmap pixel memory of its own now, so that the next drawing
    // on it copies nothing (a picture about to be drawn on takes its copy
    // here, not during a pointer move).
    void detach()
    {
        m_image.detach();
    }

    // Reading outside the bitmap gives 0 (black); writing there does nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

    // Fills the whole bitmap.
    void fill(Color color);

    // The pixels as a Qt image in Format_RGB32 (shared, no copy), for display,
    // encoders and the clipboard.
    const QImage& image() const
    {
        return m_image;
    }
    // A bitmap with the pixels of any Qt image (converted to 32 bits).
    static Bitmap fromImage(const QImage& image);

    bool operator==(const Bitmap& other) const
    {
        return m_image == other.m_image;
    }

private:
    friend class Canvas;
    // Writable pixel memory for the canvas; detaches a shared copy once.
    QImage& writableImage()
    {
        return m_image;
    }

    QImage m_image;
};

} // namespace gdi
