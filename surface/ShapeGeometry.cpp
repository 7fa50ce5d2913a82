#include "surface/ShapeGeometry.h"

#include "app/Allgemein.h"
#include "drawing/DrawingTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Half the angle between the two legs of an arrowhead, 20 degrees. It is the
// single-precision value on purpose: some leg ends round differently with
// the exact pi/9 (width 7, tip 157 right and 92 below the tail: 4.50000006
// rounds up, 4.49999981 would round down).
constexpr float legAngle = 0.34906584f;

// Moves pointer from start by sign(dx)*n and sign(dy)*n.
gdi::Point diagonalFrom(gdi::Point start, gdi::Point pointer, int n)
{
    return { start.x + Vorzeichen(pointer.x - start.x) * n, start.y + Vorzeichen(pointer.y - start.y) * n };
}

gdi::Point legEnd(gdi::Point tip, int length, double angle)
{
    return { tip.x - nearest(length * std::cos(angle)), tip.y - nearest(length * std::sin(angle)) };
}

} // namespace

gdi::Rect RechteckNormieren(int x1, int y1, int x2, int y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1 };
}

gdi::Point constrainLine(gdi::Point start, gdi::Point pointer)
{
    const int dx = std::abs(pointer.x - start.x);
    const int dy = std::abs(pointer.y - start.y);
    const double alpha = dx == 0 ? pi / 2 : std::atan(static_cast<double>(dy) / dx);
    if (std::abs(alpha - pi / 4) <= pi / 10)
        return diagonalFrom(start, pointer, nearest((dx + dy) / 2.0));
    if (dy > dx)
        return { start.x, pointer.y };
    return { pointer.x, start.y };
}

gdi::Point constrainSquare(gdi::Point start, gdi::Point pointer)
{
    return diagonalFrom(
        start, pointer, std::min(std::abs(pointer.x - start.x), std::abs(pointer.y - start.y)));
}

double arrowDirection(gdi::Point tail, gdi::Point tip)
{
    if (tail.x == tip.x)
        return tip.y > tail.y ? pi / 2 : 3 * pi / 2;
    const double theta = std::atan(static_cast<double>(tip.y - tail.y) / (tip.x - tail.x));
    if (tip.x < tail.x)
        return theta + pi;
    if (tip.y < tail.y)
        return theta + 2 * pi;
    return theta;
}

ArrowHead arrowHead(gdi::Point tail, gdi::Point tip, int width)
{
    const int length = arrowLegLength(width);
    const double theta = arrowDirection(tail, tip);
    return { legEnd(tip, length, theta - legAngle), legEnd(tip, length, theta + legAngle) };
}
