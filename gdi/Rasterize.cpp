#include "gdi/Rasterize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace gdi::detail {

namespace {

using std::int64_t;
// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Int128;

// ceil(num / den) for den > 0.
int64_t ceilDiv(Int128 num, int64_t den)
{
    Int128 quotient = num / den;
    if (num % den != 0 && num > 0)
        ++quotient;
    return int64_t(quotient);
}

// First i in [lo, hi) for which pred holds, or hi; pred must be false, then true.
template <typename Pred> int64_t firstWhere(int64_t lo, int64_t hi, Pred pred)
{
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

struct Point64 {
    int64_t x;
    int64_t y;
};

// Fills a polygon by the region rule: the pixel (x, y) belongs to it when the
// point (x, y) lies inside, left and top edges included, right and bottom excluded.
template <std::size_t N> void fillPolygon(Coverage& coverage, const std::array<Point64, N>& corners)
{
    int64_t top = corners[0].y;
    int64_t bottom = corners[0].y;
    for (const Point64& p : corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max<int64_t>(top, coverage.clip().Top);
    bottom = std::min<int64_t>(bottom, coverage.clip().Bottom);
    for (int64_t y = top; y < bottom; ++y) {
        std::array<int64_t, N> xs {};
        std::size_t count = 0;
        for (std::size_t i = 0; i < N; ++i) {
            Point64 upper = corners[i];
            Point64 lower = corners[(i + 1) % N];
            if (upper.y == lower.y)
                continue;
            if (upper.y > lower.y)
                std::swap(upper, lower);
            if (y >= upper.y && y < lower.y)
                xs[count++] = upper.x + ceilDiv(Int128(y - upper.y) * (lower.x - upper.x), lower.y - upper.y);
        }
        // A handful of crossings: insertion sort.
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = i; j > 0 && xs[j - 1] > xs[j]; --j)
                std::swap(xs[j - 1], xs[j]);
        for (std::size_t i = 0; i + 1 < count; i += 2)
            coverage.add(y, xs[i], xs[i + 1]);
    }
}

// A row of a shape relative to its centre: the pixels [x0, x1) of row dy.
struct RowOffset {
    int dy;
    int x0;
    int x1;
};

// The boundary points of the ellipse in box (at least 3 x 3 and within the
// exact limit) in drawing order: a midpoint walk over one quadrant, mirrored
// into the other three with the shared midpoints dropped.
std::vector<Point> ellipsePolygon(const Rect& box)
{
    const int width = box.width();
    const int height = box.height();
    const int64_t a = width - 1;
    const int64_t b = height - 1;
    const int64_t aStep = 8 * a * a;
    const int64_t bStep = 8 * b * b;
    int64_t dx = 4 * b * b * (1 - a);
    int64_t dy = 4 * a * a * (1 + b % 2);
    int64_t err = dx + dy + a * a * (b % 2);

    std::vector<Point> points;
    points.reserve(4 * std::size_t(width + height));
    int x = int(a);
    int y = height / 2;
    while (x >= width / 2) {
        const int64_t twice = 2 * err;
        points.push_back({ box.Left + x, box.Top + y });
        if (twice >= dx) {
            --x;
            dx += bStep;
            err += dx;
        }
        if (twice <= dy) {
            ++y;
            dy += aStep;
            err += dy;
        }
    }

    const auto mirror = [&points](bool oddSize, auto reflect) {
        const std::size_t count = points.size();
        const std::size_t last = 2 * count - 1 - (oddSize ? 1 : 0);
        points.resize(last + 1);
        for (std::size_t i = 0; i < count; ++i)
            points[last - i] = reflect(points[i]);
    };
    mirror(width % 2 != 0, [&box](Point p) { return Point { box.Left + box.Right - 1 - p.x, p.y }; });
    mirror(height % 2 != 0, [&box](Point p) { return Point { p.x, box.Top + box.Bottom - 1 - p.y }; });
    return points;
}

// Row extents [left, right) of the ellipse's boundary points, by row from box.Top.
std::vector<RowOffset> ellipseRows(const Rect& box)
{
    std::vector<RowOffset> rows(std::size_t(box.height()), RowOffset { 0, box.Right, box.Left });
    for (const Point& p : ellipsePolygon(box)) {
        RowOffset& row = rows[std::size_t(p.y - box.Top)];
        row.dy = p.y - box.Top;
        row.x0 = std::min(row.x0, p.x);
        row.x1 = std::max(row.x1, p.x + 1);
    }
    std::erase_if(rows, [](const RowOffset& row) { return row.x0 >= row.x1; });
    return rows;
}

std::vector<RowOffset> makeDot(int width)
{
    const int start = -(width / 2);
    std::vector<RowOffset> dot;
    if (width <= 2) {
        for (int dy = start; dy < start + width; ++dy)
            dot.push_back({ dy, start, start + width });
        return dot;
    }
    for (const RowOffset& row : ellipseRows({ start, start, start + width, start + width }))
        dot.push_back({ start + row.dy, row.x0, row.x1 });
    return dot;
}

// The dot of each pen width, worked out once.
const std::vector<RowOffset>& dotRows(int width)
{
    static std::mutex mutex;
    static std::map<int, std::vector<RowOffset>> dots;
    const std::lock_guard lock(mutex);
    auto found = dots.find(width);
    if (found == dots.end())
        found = dots.emplace(width, makeDot(width)).first;
    return found->second;
}

// Boxes up to this size are walked point by point, exactly as the reference
// draws them; bigger ones (only ever partly on the bitmap) are worked out row
// by row for the visible rows alone.
constexpr int kExactEllipseLimit = 1 << 15;

bool isExactEllipse(const Rect& box)
{
    return int64_t(box.Right) - box.Left <= kExactEllipseLimit
        && int64_t(box.Bottom) - box.Top <= kExactEllipseLimit;
}

// Inclusive pixel extent of row y of an ellipse given by its box: the pixels
// whose centres lie inside the ellipse that touches the box's outer edges.
// left > right when the row is outside.
struct Extent {
    int64_t left;
    int64_t right;
};

Extent analyticExtent(const Rect& box, int64_t y)
{
    const double centreX = (double(box.Left) + double(box.Right) - 1) / 2;
    const double centreY = (double(box.Top) + double(box.Bottom) - 1) / 2;
    const double radiusX = (double(box.Right) - double(box.Left)) / 2;
    const double radiusY = (double(box.Bottom) - double(box.Top)) / 2;
    const double t = (double(y) - centreY) / radiusY;
    if (y < box.Top || y >= box.Bottom || std::abs(t) > 1)
        return { 1, 0 };
    const double half = radiusX * std::sqrt(1 - t * t);
    return { int64_t(std::ceil(centreX - half)), int64_t(std::floor(centreX + half)) };
}

// Visible rows of a huge ellipse, with as many rows around the clip as a pen of the width reaches.
template <typename RowFn>
void forAnalyticRows(const Coverage& coverage, const Rect& box, int width, RowFn rowFn)
{
    const int64_t reach = width / 2 + 1;
    const int64_t top = std::max<int64_t>(box.Top, int64_t(coverage.clip().Top) - reach);
    const int64_t bottom = std::min<int64_t>(box.Bottom, int64_t(coverage.clip().Bottom) + reach);
    for (int64_t y = top; y < bottom; ++y)
        rowFn(y);
}

void addDotRows(Coverage& coverage, Point centre, const std::vector<RowOffset>& dot)
{
    const Rect& clip = coverage.clip();
    const int64_t reach = int64_t(dot.size()) / 2 + 1;
    if (int64_t(centre.y) + reach < clip.Top || int64_t(centre.y) - reach >= clip.Bottom
        || int64_t(centre.x) + reach < clip.Left || int64_t(centre.x) - reach >= clip.Right)
        return;
    for (const RowOffset& row : dot)
        coverage.add(int64_t(centre.y) + row.dy, int64_t(centre.x) + row.x0, int64_t(centre.x) + row.x1);
}

// Adds the pixels [x0, x1) of row y drawn with a pen of the given width.
void addRun(Coverage& coverage, int64_t y, int64_t x0, int64_t x1, int width)
{
    if (width <= 1) {
        coverage.add(y, x0, x1);
        return;
    }
    for (const RowOffset& row : dotRows(width))
        coverage.add(y + row.dy, x0 + row.x0, x1 - 1 + row.x1);
}

void addAnalyticOutline(Coverage& coverage, const Rect& box, int width)
{
    forAnalyticRows(coverage, box, width, [&](int64_t y) {
        const Extent row = analyticExtent(box, y);
        if (row.left > row.right)
            return;
        const Extent above = analyticExtent(box, y - 1);
        const Extent below = analyticExtent(box, y + 1);
        // A pixel is inside when its four neighbours belong to the ellipse too.
        const int64_t innerLeft = std::max({ row.left + 1, above.left, below.left });
        const int64_t innerRight = std::min({ row.right - 1, above.right, below.right });
        if (innerLeft > innerRight || above.left > above.right || below.left > below.right) {
            addRun(coverage, y, row.left, row.right + 1, width);
            return;
        }
        addRun(coverage, y, row.left, innerLeft, width);
        addRun(coverage, y, innerRight + 1, row.right + 1, width);
    });
}

} // namespace

void addThinLine(Coverage& coverage, Point from, Point to)
{
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
    if (steps == 0)
        return;
    const Rect& clip = coverage.clip();
    const int64_t major0 = xMajor ? from.x : from.y;
    const int64_t minor0 = xMajor ? from.y : from.x;
    const int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t majorLo = xMajor ? clip.Left : clip.Top;
    const int64_t majorHi = xMajor ? clip.Right : clip.Bottom;
    const int64_t minorLo = xMajor ? clip.Top : clip.Left;
    const int64_t minorHi = xMajor ? clip.Bottom : clip.Right;

    // Step i of the line sits at major0 + i * majorStep; keep the steps inside the clip's major range.
    int64_t first = majorStep > 0 ? majorLo - major0 : major0 - majorHi + 1;
    int64_t last = majorStep > 0 ? majorHi - major0 : major0 - majorLo + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, steps);
    if (first >= last)
        return;

    // The minor offset at step i is the ideal i * minorDelta / steps rounded,
    // a half going down: ceil((2 i minorDelta - steps) / (2 steps)).
    const int64_t den = 2 * steps;
    const auto numerator = [&](int64_t i) { return Int128(2) * i * minorDelta - steps; };
    const auto minorAt = [&](int64_t i) { return minor0 + ceilDiv(numerator(i), den); };
    // minorAt is monotonic, so the steps inside the clip's minor range are one interval.
    if (minorDelta >= 0) {
        first = firstWhere(first, last, [&](int64_t i) { return minorAt(i) >= minorLo; });
        last = firstWhere(first, last, [&](int64_t i) { return minorAt(i) >= minorHi; });
    } else {
        first = firstWhere(first, last, [&](int64_t i) { return minorAt(i) < minorHi; });
        last = firstWhere(first, last, [&](int64_t i) { return minorAt(i) < minorLo; });
    }
    if (first >= last)
        return;

    // Walk the visible steps incrementally: offset * den - remainder is the numerator.
    int64_t offset = ceilDiv(numerator(first), den);
    int64_t remainder = int64_t(Int128(offset) * den - numerator(first));
    int64_t runStart = 0;
    int64_t runEnd = 0;
    int64_t runMinor = 0;
    bool running = false;
    for (int64_t i = first; i < last; ++i) {
        const int64_t major = major0 + i * majorStep;
        const int64_t minor = minor0 + offset;
        if (!xMajor) {
            coverage.add(major, minor, minor + 1);
        } else if (running && minor == runMinor) {
            runStart = std::min(runStart, major);
            runEnd = std::max(runEnd, major);
        } else {
            if (running)
                coverage.add(runMinor, runStart, runEnd + 1);
            running = true;
            runStart = runEnd = major;
            runMinor = minor;
        }
        remainder -= 2 * minorDelta;
        if (remainder < 0) {
            remainder += den;
            ++offset;
        } else if (remainder >= den) {
            remainder -= den;
            --offset;
        }
    }
    if (running)
        coverage.add(runMinor, runStart, runEnd + 1);
}

void addDot(Coverage& coverage, Point centre, int width)
{
    addDotRows(coverage, centre, dotRows(width));
}

void addBand(Coverage& coverage, Point from, Point to, int width)
{
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    const int64_t half = width / 2;
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0) {
        coverage.addRect(
            std::min(from.x, to.x), from.y - half, std::max(from.x, to.x), from.y - half + width);
        return;
    }
    if (dx == 0) {
        coverage.addRect(
            from.x - half, std::min(from.y, to.y), from.x - half + width, std::max(from.y, to.y));
        return;
    }
    // The band's corners lie half the pen's width to either side of the ends,
    // split into a narrow and a wide half where the width is odd in a direction.
    const double length = std::hypot(double(dx), double(dy));
    const double spanX = double(width) * double(std::abs(dy)) / length;
    const double spanY = double(width) * double(std::abs(dx)) / length;
    const auto round = [](double v) { return int64_t(std::floor(v + 0.5)); };
    Point64 narrow { round(spanX / 2), round(spanY / 2) };
    Point64 wide { round((spanX + 1) / 2), round((spanY + 1) / 2) };
    if (dx < 0) {
        narrow.y = -narrow.y;
        wide.y = -wide.y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        narrow.x = -narrow.x;
        wide.x = -wide.x;
    }
    fillPolygon(coverage,
        std::array<Point64, 4> { {
            { from.x + wide.x, from.y - wide.y },
            { from.x - narrow.x, from.y + narrow.y },
            { to.x - narrow.x, to.y + narrow.y },
            { to.x + wide.x, to.y - wide.y },
        } });
}

void addPath(Coverage& coverage, std::span<const Point> points, int width, bool closed)
{
    const std::size_t count = points.size();
    if (count < 2)
        return;
    const std::size_t segments = closed ? count : count - 1;
    if (width <= 1) {
        for (std::size_t i = 0; i < segments; ++i)
            addThinLine(coverage, points[i], points[(i + 1) % count]);
        return;
    }
    const std::vector<RowOffset>& dot = dotRows(width);
    for (const Point& p : points)
        addDotRows(coverage, p, dot);
    for (std::size_t i = 0; i < segments; ++i)
        addBand(coverage, points[i], points[(i + 1) % count], width);
}

void addEllipseOutline(Coverage& coverage, const Rect& box, int width)
{
    if (!isExactEllipse(box)) {
        addAnalyticOutline(coverage, box, width);
        return;
    }
    const std::vector<Point> points = ellipsePolygon(box);
    if (width > 1) {
        addPath(coverage, points, width, true);
        return;
    }
    // Neighbouring boundary points touch, so the one-pixel outline is the points themselves.
    for (const Point& p : points)
        coverage.add(p.y, p.x, int64_t(p.x) + 1);
}

int64_t stretchSource(int64_t offset, int64_t destinationSize, int64_t sourceStart, int64_t sourceSize)
{
    const Int128 scaled = (Int128(2) * offset + 1) * sourceSize;
    return sourceStart + int64_t(scaled / (2 * Int128(destinationSize)));
}

void addEllipseInterior(Coverage& coverage, const Rect& box)
{
    if (!isExactEllipse(box)) {
        forAnalyticRows(coverage, box, 0, [&](int64_t y) {
            const Extent row = analyticExtent(box, y);
            coverage.add(y, row.left, row.right + 1);
        });
        return;
    }
    for (const RowOffset& row : ellipseRows(box))
        coverage.add(int64_t(box.Top) + row.dy, row.x0, row.x1);
}

} // namespace gdi::detail
