// The changed record as a set of rectangles: thin shapes across the bitmap
// record their own pixels, not their bounding box.

#include "gdi/Canvas.h"
#include "gdi/DirtyRegion.h"
#include "test_gdi_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::DirtyRegion;
using gdi::Rect;

// Overlaps count once per rectangle: crossing bands of 100 by 1 and 1 by 100 give 200, though they
// cover 199 pixels. The product is widened first so that it cannot overflow an int.
std::int64_t area(const std::vector<Rect>& rects)
{
    std::int64_t sum = 0;
    for (const Rect& r : rects)
        sum += std::int64_t(r.width()) * r.height();
    return sum;
}

// Right and Bottom are exclusive, and an empty list covers nothing.
bool covered(const std::vector<Rect>& rects, gdi::Point p)
{
    for (const Rect& r : rects) {
        if (p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom)
            return true;
    }
    return false;
}

struct MergeCase {
    const char* name;
    std::vector<Rect> added;
    // Compared as a vector, so the order of the rectangles matters as well as their values.
    std::vector<Rect> expected;
};

class DirtyRegionMerge : public testing::TestWithParam<MergeCase> { };

TEST_P(DirtyRegionMerge, KeepsTheExpectedRectangles)
{
    DirtyRegion region;
    for (const Rect& r : GetParam().added)
        region.add(r);
    EXPECT_EQ(region.rects(), GetParam().expected);
    EXPECT_EQ(region.isEmpty(), GetParam().expected.empty());
}

// Distance and area both decide. A gap of two pixels joins (box 220 for 200 added), while three
// keep the rectangles apart although the box would be just 230. Rows with a gap join at 300 for
// 200, but the edge and its side, 300 for 102, stay apart. Crossing lines stay apart even though
// they overlap, since their box would be 10000 for 200. Rectangles with no width, or with Right
// before Left, are dropped.
INSTANTIATE_TEST_SUITE_P(Rules, DirtyRegionMerge,
    testing::Values(MergeCase { "nothing", {}, {} },
        MergeCase { "emptyRectIgnored", { { 5, 5, 5, 9 }, { 3, 4, 2, 8 } }, {} },
        MergeCase { "overlappingJoin", { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } }, { { 0, 0, 15, 15 } } },
        MergeCase {
            "rowsOfAColumnJoin", { { 4, 0, 5, 1 }, { 4, 1, 5, 2 }, { 4, 2, 5, 3 } }, { { 4, 0, 5, 3 } } },
        MergeCase { "twoPixelGapJoins", { { 0, 0, 10, 10 }, { 12, 0, 22, 10 } }, { { 0, 0, 22, 10 } } },
        MergeCase { "threePixelGapStaysApart", { { 0, 0, 10, 10 }, { 13, 0, 23, 10 } },
            { { 0, 0, 10, 10 }, { 13, 0, 23, 10 } } },
        MergeCase { "crossingLinesStayApart", { { 0, 50, 100, 51 }, { 50, 0, 51, 100 } },
            { { 0, 50, 100, 51 }, { 50, 0, 51, 100 } } },
        MergeCase { "diagonalJoinsInPairs",
            { { 0, 0, 1, 1 }, { 1, 1, 2, 2 }, { 2, 2, 3, 3 }, { 3, 3, 4, 4 } },
            { { 0, 0, 2, 2 }, { 2, 2, 4, 4 } } },
        MergeCase {
            "smallBesideLargeJoins", { { 0, 0, 100, 100 }, { 100, 50, 101, 51 } }, { { 0, 0, 101, 100 } } },
        MergeCase { "rowsWithAGapJoinWithinTwiceTheirArea", { { 0, 0, 100, 1 }, { 0, 2, 100, 3 } },
            { { 0, 0, 100, 3 } } },
        MergeCase { "edgeAndSideStayApart", { { 0, 0, 100, 1 }, { 98, 1, 99, 3 } },
            { { 0, 0, 100, 1 }, { 98, 1, 99, 3 } } }),
    gditest::RowName());

struct ClipCase {
    const char* name;
    Rect added;
    std::vector<Rect> expected;
};

class DirtyRegionClip : public testing::TestWithParam<ClipCase> { };

TEST_P(DirtyRegionClip, TakeClipsToTheBitmapAndStartsAfresh)
{
    DirtyRegion region;
    region.add(GetParam().added);
    // Clipping happens here and not in add, which gets no bitmap size. Taking also empties the
    // region, as the next two checks demand.
    EXPECT_EQ(region.take({ 0, 0, 40, 30 }), GetParam().expected);
    EXPECT_TRUE(region.isEmpty());
    EXPECT_TRUE(region.take({ 0, 0, 40, 30 }).empty());
}

// The edges are exclusive: a rectangle that starts at column 40, or ends at row 0, only touches
// the 40 by 30 bitmap and yields no rectangle at all, rather than an empty one.
INSTANTIATE_TEST_SUITE_P(Rules, DirtyRegionClip,
    testing::Values(ClipCase { "inside", { 2, 3, 10, 12 }, { { 2, 3, 10, 12 } } },
        ClipCase { "overTheCorner", { -5, -5, 10, 12 }, { { 0, 0, 10, 12 } } },
        ClipCase { "pastTheRightAndBottom", { 35, 25, 50, 60 }, { { 35, 25, 40, 30 } } },
        ClipCase { "wholeBitmapAndMore", { -100, -100, 500, 500 }, { { 0, 0, 40, 30 } } },
        ClipCase { "outside", { 40, 0, 60, 30 }, {} }, ClipCase { "above", { 0, -10, 40, 0 }, {} }),
    gditest::RowName());

// Far more rectangles than the limit: the count stays within it and every
// added pixel stays covered.
TEST(DirtyRegionCap, ManyScatteredRectanglesStayWithinTheLimitAndCovered)
{
    DirtyRegion region;
    std::vector<gdi::Point> added;
    for (int i = 0; i < 3000; ++i) {
        // The columns repeat after 1000 steps and the rows after 700, so a pair first recurs after
        // 7000 and the 3000 points are all different.
        const gdi::Point p { (i * 37) % 1000, (i * 11) % 700 };
        region.add({ p.x, p.y, p.x + 1, p.y + 1 });
        added.push_back(p);
        // Checked after each add, so the region may not exceed the limit even for a moment.
        ASSERT_LE(region.count(), DirtyRegion::kMaxRects);
    }
    const std::vector<Rect> rects = region.rects();
    // Joining may cover extra pixels but must never lose one that was added.
    for (const gdi::Point p : added)
        ASSERT_TRUE(covered(rects, p)) << testing::PrintToString(p);
}

// A long diagonal joins its closest neighbours: far below its bounding box.
TEST(DirtyRegionCap, LongDiagonalStaysFarBelowItsBox)
{
    DirtyRegion region;
    for (int i = 0; i < 2000; ++i)
        region.add({ i, i, i + 1, i + 1 });
    EXPECT_LE(region.count(), DirtyRegion::kMaxRects);
    EXPECT_EQ(region.bounds(), (Rect { 0, 0, 2000, 2000 }));
    // The box is 4000000 pixels and the bound 80000. Covering the diagonal with k equal squares
    // costs 4000000 / k, so it takes more than 50 of them; joining distant pieces would soon break
    // the bound.
    EXPECT_LT(area(region.rects()), 2000 * 2000 / 50);
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(covered(region.rects(), { i, i })) << i;
}

// The pointer feedback and rubber bands, inverted as the surface draws them:
// the recorded rectangles hold every changed pixel and cost in proportion to
// it, as long as a diagonal needs no more rectangles than the limit.
struct FeedbackCase {
    const char* name;
    int penWidth;
    // Runs after the test has set pen, raster operation and hollow brush, so a case just issues
    // its primitives.
    std::function<void(Canvas&)> draw;
};

class ChangedRectangles : public testing::TestWithParam<FeedbackCase> { };

TEST_P(ChangedRectangles, CoverEveryChangedPixelAndStayProportional)
{
    Bitmap bitmap = gditest::patternBitmap(400, 300);
    const Bitmap before = Bitmap::fromImage(bitmap.image().copy());
    Canvas canvas(bitmap);
    canvas.setPen(0, GetParam().penWidth);
    // Inverting ignores the pen colour and alters each pixel it covers once, so the differing
    // pixels show what was drawn; a pixel covered by two primitives returns to its old colour.
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    GetParam().draw(canvas);
    const std::vector<Rect> rects = canvas.takeChanges();
    const std::vector<gdi::Point> changed = gditest::differingPixels(bitmap, before);
    // Without this, a case that drew nothing would pass the loop below unchecked.
    ASSERT_FALSE(changed.empty());
    for (const gdi::Point p : changed)
        ASSERT_TRUE(covered(rects, p)) << testing::PrintToString(p);
    for (const Rect& r : rects)
        EXPECT_EQ(r.intersected(bitmap.bounds()), r);
    // For the crosshair, 400 + 300 pixels less the crossing, which is inverted twice, leave 698
    // changed and a bound of 3 * 698 + 64 = 2158, against 120000 for its bounding box. The fixed
    // 64 gives small shapes some slack.
    EXPECT_LT(area(rects), 3 * std::int64_t(changed.size()) + 64) << rects.size() << " rectangles";
    EXPECT_LE(int(rects.size()), DirtyRegion::kMaxRects);
}

// The end point is not drawn, so a line to x = 400 stops on the bitmap's last column, 399.
void line(Canvas& c, int x0, int y0, int x1, int y1)
{
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
}

// The cases named Moved draw the old and the new position before one take, so a single record has
// to hold both without growing into their common box.
INSTANTIATE_TEST_SUITE_P(Feedback, ChangedRectangles,
    testing::Values(FeedbackCase { "crosshair", 1,
                        [](Canvas& c) {
                            line(c, 0, 120, 400, 120);
                            line(c, 170, 0, 170, 300);
                        } },
        FeedbackCase { "crosshairMoved", 1,
            [](Canvas& c) {
                line(c, 0, 120, 400, 120);
                line(c, 170, 0, 170, 300);
                line(c, 0, 131, 400, 131);
                line(c, 183, 0, 183, 300);
            } },
        FeedbackCase { "diagonalLineMoved", 1,
            [](Canvas& c) {
                line(c, 20, 20, 200, 150);
                line(c, 20, 20, 190, 160);
            } },
        FeedbackCase { "steepWideLine", 5, [](Canvas& c) { line(c, 200, 0, 240, 300); } },
        FeedbackCase { "shallowLine", 1, [](Canvas& c) { line(c, -20, 40, 420, 90); } },
        FeedbackCase { "rectangleMoved", 1,
            [](Canvas& c) {
                // Both rectangles start at (20, 30), so the shared parts of their top and left
                // edges are inverted twice: they add to the recorded area but not to the changed
                // pixels.
                c.Rectangle(20, 30, 380, 270);
                c.Rectangle(20, 30, 360, 250);
            } },
        FeedbackCase { "wideRectangle", 7, [](Canvas& c) { c.Rectangle(20, 30, 380, 270); } },
        FeedbackCase { "ellipseMoved", 1,
            [](Canvas& c) {
                c.Ellipse(20, 30, 380, 270);
                c.Ellipse(20, 30, 360, 250);
            } },
        FeedbackCase { "flatWideEllipse", 3, [](Canvas& c) { c.Ellipse(-50, 100, 450, 160); } },
        FeedbackCase { "eraserFrameMoved", 1,
            [](Canvas& c) {
                c.Rectangle(100, 100, 131, 121);
                c.Rectangle(104, 103, 135, 124);
            } },
        FeedbackCase { "areaFrameAndCrosshair", 1,
            [](Canvas& c) {
                // The frame ends on column 299 and row 219, so the crosshair at 300 and 220 runs
                // right beside it without covering it, and close parallel lines meet in one
                // record.
                c.Rectangle(50, 40, 300, 220);
                line(c, 0, 220, 400, 220);
                line(c, 300, 0, 300, 300);
            } }),
    gditest::RowName());

} // namespace
