#pragma once

// Shared helpers of the raster layer's tests: pictures to draw on, pixel
// comparisons, and random shapes for the property tests.

#include "gdi/Canvas.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gdi {
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace gdi

namespace gditest {

// Names the rows of the parameterised tests.
struct RowName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// A picture whose pixels differ from their neighbours in every channel, so
// that any raster operation shows.
inline gdi::Bitmap patternBitmap(int width, int height, unsigned seed = 1)
{
    gdi::Bitmap bitmap(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, random() & 0xFFFFFF);
    return bitmap;
}

inline gdi::Bitmap filledBitmap(int width, int height, gdi::Color color)
{
    gdi::Bitmap bitmap(width, height);
    bitmap.fill(color);
    return bitmap;
}

inline std::vector<gdi::Point> differingPixels(const gdi::Bitmap& a, const gdi::Bitmap& b)
{
    std::vector<gdi::Point> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points.push_back({ x, y });
    return points;
}

inline int countPixels(const gdi::Bitmap& bitmap, gdi::Color color)
{
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            count += bitmap.pixel(x, y) == color ? 1 : 0;
    return count;
}

// One primitive with its pen, brush and place, drawn at an offset so that the
// same shape can be drawn on a bitmap and on a larger one around it.
struct Shape {
    enum Kind { Line, Polyline, Rectangle, Ellipse } kind = Line;
    int penWidth = 1;
    gdi::BrushStyle brush = gdi::BrushStyle::Hollow;
    std::vector<gdi::Point> points;

    void draw(gdi::Canvas& canvas, gdi::RasterOp op, gdi::Point offset = {}) const
    {
        canvas.setRasterOp(op);
        canvas.setPen(0x0000FF, penWidth);
        canvas.setBrush(brush, 0x00FF00);
        std::vector<gdi::Point> moved;
        for (const gdi::Point& p : points)
            moved.push_back({ p.x + offset.x, p.y + offset.y });
        switch (kind) {
        case Line:
            canvas.MoveTo(moved[0].x, moved[0].y);
            canvas.LineTo(moved[1].x, moved[1].y);
            break;
        case Polyline:
            canvas.Polyline(moved);
            break;
        case Rectangle:
            canvas.Rectangle(moved[0].x, moved[0].y, moved[1].x, moved[1].y);
            break;
        case Ellipse:
            canvas.Ellipse(moved[0].x, moved[0].y, moved[1].x, moved[1].y);
            break;
        }
    }

    std::string describe() const
    {
        static const char* const names[] = { "line", "polyline", "rectangle", "ellipse" };
        std::ostringstream text;
        text << names[kind] << " pen " << penWidth
             << (brush == gdi::BrushStyle::Solid ? " solid" : " hollow");
        for (const gdi::Point& p : points)
            text << " (" << p.x << "," << p.y << ")";
        return text.str();
    }
};

// A random shape for a bitmap of the given size: mostly near it, partly across
// or beyond its edges, sometimes with far-away corners.
inline Shape randomShape(std::mt19937& random, int width, int height)
{
    std::uniform_int_distribution<int> kindOf(0, 3);
    std::uniform_int_distribution<int> pick(0, 99);
    static const int widths[] = { 0, 1, 1, 2, 3, 4, 5, 7, 13, 21 };
    Shape shape;
    shape.kind = Shape::Kind(kindOf(random));
    shape.penWidth = widths[std::uniform_int_distribution<int>(0, 9)(random)];
    shape.brush = pick(random) < 50 ? gdi::BrushStyle::Solid : gdi::BrushStyle::Hollow;
    const auto coordinate = [&](int size) {
        const int roll = pick(random);
        if (roll < 5)
            return std::uniform_int_distribution<int>(-100000, 100000)(random);
        if (roll < 30)
            return std::uniform_int_distribution<int>(-2 * size, 3 * size)(random);
        return std::uniform_int_distribution<int>(-3, size + 3)(random);
    };
    const int count = shape.kind == Shape::Polyline ? std::uniform_int_distribution<int>(2, 6)(random) : 2;
    for (int i = 0; i < count; ++i)
        shape.points.push_back({ coordinate(width), coordinate(height) });
    return shape;
}

} // namespace gditest
