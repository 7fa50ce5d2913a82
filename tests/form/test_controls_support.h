#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <utility>

// A font drawn without antialiasing, so that every text pixel has exactly
// the pen's colour.
inline QFont crispFont(int points = 10)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The widget as it paints itself over a background of one colour; its
// window background is left out.
inline QImage renderOver(QWidget& widget, QRgb background = qRgb(0, 0, 255))
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of one colour.
inline PixelSet pixelsOf(const QImage& image, QRgb colour)
{
    PixelSet result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                result.insert({ x, y });
        }
    }
    return result;
}

inline PixelSet shifted(const PixelSet& pixels, int dx, int dy)
{
    PixelSet result;
    for (const auto& [x, y] : pixels)
        result.insert({ x + dx, y + dy });
    return result;
}

// The smallest rectangle holding the pixels; empty for none.
inline QRect boundingBox(const PixelSet& pixels)
{
    QRect box;
    for (const auto& [x, y] : pixels)
        box |= QRect(x, y, 1, 1);
    return box;
}

// The first pixel that differs from what expected(x, y) gives, as text for a
// failure message; empty when all agree.
inline std::string firstMismatch(const QImage& image, const std::function<QRgb(int, int)>& expected)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != expected(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is "
                    + QColor(image.pixel(x, y)).name().toStdString() + ", expected "
                    + QColor(expected(x, y)).name().toStdString();
            }
        }
    }
    return {};
}
