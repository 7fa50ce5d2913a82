// Clipping: drawing at and beyond every edge changes only pixels of the
// bitmap, exactly those the same drawing would give on a larger bitmap, and
// far-away or extreme coordinates are safe.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Point;
using gditest::RowName;

constexpr int W = 40;
constexpr int H = 30;
constexpr gdi::Color white = 0xFFFFFF;

// The window of a larger bitmap that stands for the small one.
Bitmap window(const Bitmap& large, Point at)
{
    // Pixels of the window that fall outside the large bitmap would keep the new bitmap's black,
    // so callers pass a position with W by H pixels available.
    Bitmap small(W, H);
    Canvas canvas(small);
    canvas.BitBlt(0, 0, W, H, large, at.x, at.y);
    return small;
}

// Clipping never changes which pixels a shape picks: a shape drawn on the
// small bitmap equals the matching window of it drawn on a bitmap with a
// margin wider than the widest pen around it.
TEST(ClipProperty, SmallBitmapEqualsWindowOfLargerOne)
{
    constexpr int margin = 64;
    std::mt19937 random(11);
    const gdi::RasterOp ops[] = { gdi::R2_NOT, gdi::R2_MASKPEN, gdi::R2_COPYPEN, gdi::R2_BLACK };
    for (int round = 0; round < 400; ++round) {
        const gditest::Shape shape = gditest::randomShape(random, W, H);
        const gdi::RasterOp op = ops[round % 4];
        SCOPED_TRACE(shape.describe() + " op " + std::to_string(int(op)));
        Bitmap large = gditest::patternBitmap(W + 2 * margin, H + 2 * margin, unsigned(round));
        // Cut out before either canvas draws, so both shapes start from the same pixels; the
        // raster operations that combine with the old colour would differ otherwise.
        Bitmap small = window(large, { margin, margin });
        Canvas smallCanvas(small);
        Canvas largeCanvas(large);
        shape.draw(smallCanvas, op);
        // The offset moves the shape by the margin, which puts its small-bitmap origin at the
        // window's corner.
        shape.draw(largeCanvas, op, { margin, margin });
        ASSERT_EQ(small, window(large, { margin, margin }));
    }
}

struct EdgeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; they can still use W
    // and H because those are constants.
    void (*draw)(Canvas&);
    int paintedPixels; // on a white bitmap drawn in black
};

class ClipEdges : public testing::TestWithParam<EdgeCase> { };

TEST_P(ClipEdges, PaintsOnlyWhatLiesInside)
{
    const EdgeCase& c = GetParam();
    Bitmap bitmap = gditest::filledBitmap(W, H, white);
    Canvas canvas(bitmap);
    // Defaults for the cases, set before draw runs so that a case can override the pen or brush.
    canvas.setPen(0, 1);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    c.draw(canvas);
    EXPECT_EQ(W * H - gditest::countPixels(bitmap, white), c.paintedPixels);
    // Black and white together must account for the whole bitmap, so a pixel of some third colour
    // fails here even if the count above fits.
    EXPECT_EQ(gditest::countPixels(bitmap, 0) + gditest::countPixels(bitmap, white), W * H);
}

// Right and bottom are exclusive, so the border of Rectangle(0, 0, W, H) lies on columns 0 and 39
// and rows 0 and 29: 2 * 40 + 2 * 28 = 136 pixels. One step further out it lies on -1, 40 and 30,
// and nothing shows.
const EdgeCase edgeCases[] = {
    { "border_on_outermost_pixels", [](Canvas& c) { c.Rectangle(0, 0, W, H); }, 2 * W + 2 * (H - 2) },
    { "border_one_beyond_every_edge", [](Canvas& c) { c.Rectangle(-1, -1, W + 1, H + 1); }, 0 },
    { "fill_beyond_every_edge_covers_all",
        [](Canvas& c) {
            c.setBrush(gdi::BrushStyle::Solid, 0);
            // The border falls just outside, so the 1200 pixels must come from the fill alone.
            c.Rectangle(-1, -1, W + 1, H + 1);
        },
        W* H },
    { "line_along_top_row",
        [](Canvas& c) {
            c.MoveTo(-10, 0);
            c.LineTo(W + 10, 0);
        },
        W },
    { "line_along_bottom_row",
        [](Canvas& c) {
            c.MoveTo(W + 10, H - 1);
            c.LineTo(-10, H - 1);
        },
        W },
    { "line_along_left_column",
        [](Canvas& c) {
            c.MoveTo(0, -5);
            c.LineTo(0, H + 5);
        },
        H },
    { "line_along_right_column",
        [](Canvas& c) {
            c.MoveTo(W - 1, H + 5);
            c.LineTo(W - 1, -5);
        },
        H },
    { "line_just_above",
        [](Canvas& c) {
            c.MoveTo(-10, -1);
            c.LineTo(W + 10, -1);
        },
        0 },
    { "line_just_below",
        [](Canvas& c) {
            c.MoveTo(-10, H);
            c.LineTo(W + 10, H);
        },
        0 },
    { "line_just_left",
        [](Canvas& c) {
            c.MoveTo(-1, -10);
            c.LineTo(-1, H + 10);
        },
        0 },
    { "line_just_right",
        [](Canvas& c) {
            c.MoveTo(W, -10);
            c.LineTo(W, H + 10);
        },
        0 },
    { "line_ending_on_the_bitmap_from_far",
        [](Canvas& c) {
            c.MoveTo(-1000000, 5);
            // The end point is left out, so columns 0 to 9 are painted: 10 pixels.
            c.LineTo(10, 5);
        },
        10 },
    { "extreme_horizontal_line",
        [](Canvas& c) {
            c.MoveTo(INT_MIN, 3);
            // The length of this line, 4294967295, does not fit in an int, so clipping has to work
            // with wider numbers.
            c.LineTo(INT_MAX, 3);
        },
        W },
    { "extreme_vertical_line",
        [](Canvas& c) {
            c.MoveTo(7, INT_MAX);
            c.LineTo(7, INT_MIN);
        },
        H },
    { "extreme_diagonal_misses",
        [](Canvas& c) {
            c.MoveTo(INT_MIN, INT_MIN);
            // Rises by just 5 rows over its whole length and so stays near INT_MIN, far above the
            // bitmap.
            c.LineTo(INT_MAX, INT_MIN + 5);
        },
        0 },
    { "wide_dot_at_corner_quarter_visible",
        [](Canvas& c) {
            c.setPen(0, 13);
            c.MoveTo(0, 0);
            // A line without length paints nothing with a one-pixel pen but a round dot with a
            // wide one, here centred on the corner pixel.
            c.LineTo(0, 0);
        },
        // Rows 0..6 of the 129-pixel dot from its centre column rightwards.
        3 + 4 + 5 + 6 + 7 + 7 + 7 },
    { "wide_line_beyond_the_edge_reaches_in",
        [](Canvas& c) {
            c.setPen(0, 21);
            c.MoveTo(-100, -5);
            // The 21-pixel pen reaches 10 rows either side of row -5, so it covers rows -15 to 5,
            // of which 0 to 5 are visible: 6 rows.
            c.LineTo(W + 100, -5);
        },
        W * 6 },
    { "huge_ellipse_border_crosses", [](Canvas& c) { c.Ellipse(-1000000, 10, 1000000, 2000010); }, W },
    { "extreme_ellipse_outside", [](Canvas& c) { c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, 0 },
    { "extreme_filled_ellipse_covers_all",
        [](Canvas& c) {
            c.setPen(0, 21);
            c.setBrush(gdi::BrushStyle::Solid, 0);
            // The bitmap sits at the middle of this box, far from the outline, so the fill covers
            // it and the wide border does not appear.
            c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        },
        W* H },
    { "extreme_rectangle_outside",
        [](Canvas& c) {
            c.setPen(0, 21);
            c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        },
        0 },
    { "extreme_polyline_through_the_bitmap",
        [](Canvas& c) {
            c.setPen(0, 3);
            // The first segment covers rows 14 to 16 across the bitmap, 3 * 40 pixels; the second
            // runs down at INT_MAX, out of sight.
            const Point points[] = { { INT_MIN, 15 }, { INT_MAX, 15 }, { INT_MAX, INT_MAX } };
            c.Polyline(points);
        },
        W * 3 },
};

INSTANTIATE_TEST_SUITE_P(Edges, ClipEdges, testing::ValuesIn(edgeCases), RowName());

TEST(Clip, ShapesWhollyOutsideChangeNothing)
{
    std::mt19937 random(5);
    Bitmap bitmap = gditest::patternBitmap(W, H);
    const Bitmap before = Bitmap::fromImage(bitmap.image().copy());
    Canvas canvas(bitmap);
    for (int round = 0; round < 200; ++round) {
        gditest::Shape shape = gditest::randomShape(random, W, H);
        // Push the shape past one edge by more than the widest pen's reach.
        const int side = round % 4;
        // One coordinate is enough to take the shape off the bitmap. A 21-pixel pen reaches 10
        // pixels from its centre, so from x = -11 it ends at -1 and from x = W + 10 it begins at
        // W. For p.x = 37, side 0 gives -48 and side 1 gives 87.
        for (Point& p : shape.points) {
            if (side == 0)
                p.x = -11 - std::abs(p.x % 1000);
            else if (side == 1)
                p.x = W + 10 + std::abs(p.x % 1000);
            else if (side == 2)
                p.y = -11 - std::abs(p.y % 1000);
            else
                p.y = H + 10 + std::abs(p.y % 1000);
        }
        // Inverting shows up on any background, so a single stray pixel fails the comparison in
        // the same round, before a later round could invert it back.
        shape.draw(canvas, gdi::R2_NOT);
        ASSERT_EQ(bitmap, before) << shape.describe();
    }
    // The record is not taken between rounds, so this covers the 200 shapes together.
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
}

TEST(Clip, DrawingOnAnEmptyBitmapIsSafe)
{
    // Has no pixels at all, so each primitive below must clip to nothing and leave the record
    // empty.
    Bitmap bitmap;
    Canvas canvas(bitmap);
    canvas.setPen(0, 13);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.Ellipse(0, 0, 10, 10);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, "Text");
    EXPECT_TRUE(bitmap.isEmpty());
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
}

} // namespace
