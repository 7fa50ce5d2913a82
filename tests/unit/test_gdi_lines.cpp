// One-pixel lines: which pixels Bresenham picks (as the Windows reference
// does, ties included), the end point left out, and the current position.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Point;
using gditest::RowName;

// Background of the pictures. A pixel counts as painted once it differs from this value, and
// R2_NOT turns it into 0, so inverted pixels can be counted as black ones.
constexpr gdi::Color white = 0xFFFFFF;

// The pixels a one-pixel black line from `from` to `to` paints on a white 12 x 12 bitmap.
std::vector<Point> linePixels(Point from, Point to, int penWidth = 1)
{
    // Coordinates 0..11 fit on this bitmap. A line leaving it would lose pixels from the result,
    // so callers keep both points in that range.
    Bitmap bitmap = gditest::filledBitmap(12, 12, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, penWidth);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
    // The scan goes row by row, so the result is ordered by y, then x, and not in drawing order. A
    // pixel painted twice appears once.
    std::vector<Point> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (bitmap.pixel(x, y) != white)
                pixels.push_back({ x, y });
    return pixels;
}

// Puts points into the order in which linePixels scans, y first, then x: (5, 3) comes before (4,
// 4). Duplicates stay, so a pixel listed twice in a table row makes the comparison fail.
std::vector<Point> sorted(std::vector<Point> points)
{
    std::sort(
        points.begin(), points.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

// `pixels` is written in drawing order from `from` onwards and leaves out `to`. For (2, 2) to (10,
// 6) the ideal y at x = 3 is 2.5, and the row expects y = 2.
struct LineCase {
    const char* name;
    Point from, to;
    std::vector<Point> pixels;
};

class LinePixels : public testing::TestWithParam<LineCase> { };

TEST_P(LinePixels, MatchTheReference)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(linePixels(c.from, c.to), sorted(c.pixels));
}

// Taken from the reference renderer. Where the ideal line passes exactly
// half-way between two pixels, the smaller minor coordinate wins.
const LineCase lineCases[] = {
    { "shallow_down_right_ties_take_the_upper_pixel", { 2, 2 }, { 10, 6 },
        { { 2, 2 }, { 3, 2 }, { 4, 3 }, { 5, 3 }, { 6, 4 }, { 7, 4 }, { 8, 5 }, { 9, 5 } } },
    { "shallow_up_right_ties_take_the_upper_pixel", { 2, 6 }, { 10, 2 },
        { { 2, 6 }, { 3, 5 }, { 4, 5 }, { 5, 4 }, { 6, 4 }, { 7, 3 }, { 8, 3 }, { 9, 2 } } },
    { "steep_down_right_ties_take_the_left_pixel", { 2, 2 }, { 6, 10 },
        { { 2, 2 }, { 2, 3 }, { 3, 4 }, { 3, 5 }, { 4, 6 }, { 4, 7 }, { 5, 8 }, { 5, 9 } } },
    { "steep_down_left_ties_take_the_left_pixel", { 6, 2 }, { 2, 10 },
        { { 6, 2 }, { 5, 3 }, { 5, 4 }, { 4, 5 }, { 4, 6 }, { 3, 7 }, { 3, 8 }, { 2, 9 } } },
    { "slope_one_third", { 2, 2 }, { 8, 4 }, { { 2, 2 }, { 3, 2 }, { 4, 3 }, { 5, 3 }, { 6, 3 }, { 7, 4 } } },
    { "horizontal_leftwards", { 9, 3 }, { 3, 3 },
        { { 9, 3 }, { 8, 3 }, { 7, 3 }, { 6, 3 }, { 5, 3 }, { 4, 3 } } },
    { "vertical_upwards", { 1, 9 }, { 1, 6 }, { { 1, 9 }, { 1, 8 }, { 1, 7 } } },
    { "diagonal", { 2, 2 }, { 6, 6 }, { { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 } } },
    { "one_step_draws_its_start_only", { 4, 4 }, { 5, 4 }, { { 4, 4 } } },
    { "one_diagonal_step", { 4, 4 }, { 3, 5 }, { { 4, 4 } } },
    { "zero_length_draws_nothing", { 4, 4 }, { 4, 4 }, {} },
};

// RowName turns each row's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, LinePixels, testing::ValuesIn(lineCases), RowName());

TEST(Line, PenWidthZeroDrawsLikeWidthOne)
{
    // Nine steps across and six down: a slanted line, so the two widths are compared on the choice
    // of minor steps too.
    EXPECT_EQ(linePixels({ 1, 1 }, { 10, 7 }, 0), linePixels({ 1, 1 }, { 10, 7 }, 1));
}

TEST(Line, LineToMovesTheCurrentPosition)
{
    Bitmap bitmap(10, 10);
    Canvas canvas(bitmap);
    canvas.MoveTo(2, 3);
    EXPECT_EQ(canvas.currentPosition(), (Point { 2, 3 }));
    canvas.LineTo(7, 5);
    EXPECT_EQ(canvas.currentPosition(), (Point { 7, 5 }));
    // A target far outside the 10 x 10 bitmap is stored as given. Clamping it would change the
    // slope of a line continued from there.
    canvas.LineTo(-50, 900);
    EXPECT_EQ(canvas.currentPosition(), (Point { -50, 900 }));
}

// For any line: the start is drawn, the end is not, it has one pixel per step
// of its longer axis, and the same line drawn backwards picks the same pixels.
TEST(LineProperty, EndLeftOutAndDirectionDoesNotMatter)
{
    // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    // Both limits are inclusive. End points on the bitmap keep the whole line on it, which the
    // pixel count below depends on.
    std::uniform_int_distribution<int> coordinate(0, 11);
    for (int round = 0; round < 300; ++round) {
        const Point a { coordinate(random), coordinate(random) };
        const Point b { coordinate(random), coordinate(random) };
        SCOPED_TRACE(testing::Message()
            << "line " << testing::PrintToString(a) << " to " << testing::PrintToString(b));
        std::vector<Point> forward = linePixels(a, b);
        std::vector<Point> backward = linePixels(b, a);
        const auto has = [](const std::vector<Point>& v, Point p) {
            return std::find(v.begin(), v.end(), p) != v.end();
        };
        // A zero-length line paints nothing, not even its start, so the checks below would not
        // hold for it.
        if (a == b) {
            EXPECT_TRUE(forward.empty());
            continue;
        }
        EXPECT_TRUE(has(forward, a));
        EXPECT_FALSE(has(forward, b));
        // From (2, 2) to (10, 6) this is max(8, 4) = 8 pixels.
        EXPECT_EQ(int(forward.size()), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
        // Each direction leaves out its own end point. With both put back, the two sets must be
        // equal.
        forward.push_back(b);
        backward.push_back(a);
        EXPECT_EQ(sorted(forward), sorted(backward));
    }
}

TEST(Polyline, OnePixelPenLeavesOutOnlyTheLastPoint)
{
    Bitmap bitmap = gditest::filledBitmap(12, 12, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, 1);
    canvas.setRasterOp(gdi::R2_NOT);
    // Three sides of seven steps. Each segment omits its end, which the next one draws as its
    // start; only (1, 8) has no successor.
    const Point points[] = { { 1, 1 }, { 8, 1 }, { 8, 8 }, { 1, 8 } };
    canvas.Polyline(points);
    // Joints inverted once, the last point not at all.
    EXPECT_EQ(bitmap.pixel(8, 1), 0u);
    EXPECT_EQ(bitmap.pixel(8, 8), 0u);
    EXPECT_EQ(bitmap.pixel(1, 8), white);
    EXPECT_EQ(gditest::countPixels(bitmap, 0), 7 + 7 + 7);
}

TEST(Polyline, PathOverItselfIsCoveredOnce)
{
    Bitmap bitmap = gditest::filledBitmap(12, 12, white);
    Canvas canvas(bitmap);
    canvas.setRasterOp(gdi::R2_NOT);
    // Inverting segment by segment would hit (1, 5) twice and turn it white again, leaving 9 black
    // pixels. Covering the path as one area gives all 10, from x = 1 to 10.
    const Point there_and_back[] = { { 1, 5 }, { 10, 5 }, { 1, 5 }, { 10, 5 } };
    canvas.Polyline(there_and_back);
    EXPECT_EQ(gditest::countPixels(bitmap, 0), 10);
}

TEST(Polyline, FewerThanTwoPointsDrawNothing)
{
    Bitmap bitmap = gditest::filledBitmap(12, 12, white);
    const Bitmap before = bitmap;
    Canvas canvas(bitmap);
    // With a wide pen, even a single dot would show clearly. A lone point paints none, unlike
    // LineTo to the current position.
    canvas.setPen(0, 13);
    const Point one[] = { { 5, 5 } };
    canvas.Polyline(one);
    canvas.Polyline({});
    EXPECT_EQ(bitmap, before);
}

} // namespace
