#include "gdi/Bitmap.h"

#include "gdi/Pixels.h"

#include <algorithm>

namespace gdi {

Rect Rect::united(const Rect& other) const
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return { std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
        std::max(Bottom, other.Bottom) };
}

Rect Rect::intersected(const Rect& other) const
{
    const Rect overlap { std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
        std::min(Bottom, other.Bottom) };
    return overlap.isEmpty() ? Rect {} : overlap;
}

Bitmap::Bitmap(int width, int height)
{
    setSize(width, height);
}

void Bitmap::setSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        clear();
        return;
    }
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(detail::kOpaque);
}

void Bitmap::clear()
{
    m_image = QImage();
}

Color Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    return fromQRgb(reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y))[x]);
}

void Bitmap::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    reinterpret_cast<std::uint32_t*>(m_image.scanLine(y))[x] = toQRgb(color);
}

void Bitmap::fill(Color color)
{
    if (!isEmpty())
        m_image.fill(toQRgb(color));
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    Bitmap bitmap;
    if (image.isNull())
        return bitmap;
    bitmap.m_image = image.convertToFormat(QImage::Format_RGB32);
    // A bitmap is plain device pixels: a screen grab's pixel ratio must not
    // scale the text drawn on it.
    bitmap.m_image.setDevicePixelRatio(1.0);
    return bitmap;
}

} // namespace gdi
