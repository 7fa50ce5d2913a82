// The bitmap: storage format, sizes, reading and writing at and beyond the
// edges, copies that share pixels until one side writes, and the half-open
// rectangle type.

#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

using gdi::Bitmap;
using gdi::Rect;
using gditest::RowName;

TEST(Bitmap, NewBitmapIsBlackAndStoredAsRgb32)
{
    const Bitmap bitmap(4, 3);
    EXPECT_EQ(bitmap.width(), 4);
    EXPECT_EQ(bitmap.height(), 3);
    EXPECT_EQ(bitmap.image().format(), QImage::Format_RGB32);
    // The alpha byte of the stored format does not appear in what pixel returns: opaque black
    // reads as 0, not 0xFF000000.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), 0u);
}

// Two byte orders meet here. rgb(0x12, 0x34, 0x56) is the colour value 0x563412 with red in the
// low byte, while the image stores 0xFF123456 with red in the third byte and alpha full. Checking
// the image as well as pixel() catches a swap that is missing in both directions, which a plain
// round trip would hide.
TEST(Bitmap, ColoursAreStoredAsOpaqueRgbAndReadBackAsBgr)
{
    Bitmap bitmap(2, 1);
    bitmap.setPixel(0, 0, gdi::rgb(0x12, 0x34, 0x56));
    bitmap.setPixel(1, 0, 0xFF0000); // blue in the 0x00BBGGRR layout
    EXPECT_EQ(bitmap.image().pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(bitmap.image().pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap.pixel(0, 0), 0x563412u);
    EXPECT_EQ(bitmap.pixel(1, 0), 0xFF0000u);
}

TEST(Colour, QtColoursSwapRedAndBlueAndAreOpaque)
{
    const struct {
        const char* name;
        gdi::Color color;
        QColor qt;
    } cases[] = {
        { "red is the low byte", 0x0000FF, QColor(255, 0, 0) },
        { "blue is the third byte", 0xFF0000, QColor(0, 0, 255) },
        { "mixed", gdi::rgb(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56) },
        { "white", 0xFFFFFF, QColor(255, 255, 255) },
        { "black", 0x000000, QColor(0, 0, 0) },
    };
    // Each row runs through both directions and both Qt types. The pure red and pure blue rows
    // would come out exchanged if a conversion forgot the swap; white and black could not show it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gdi::toQColor(c.color), c.qt);
        EXPECT_EQ(gdi::toQRgb(c.color), c.qt.rgb());
        EXPECT_EQ(gdi::fromQColor(c.qt), c.color);
        EXPECT_EQ(gdi::fromQRgb(c.qt.rgb()), c.color);
    }
    // A colour value has no alpha: a translucent Qt colour comes in opaque.
    EXPECT_EQ(gdi::fromQColor(QColor(0x12, 0x34, 0x56, 0x80)), 0x563412u);
    // Even alpha 0 leaves the colour channels as they are: nothing is premultiplied or turned
    // black.
    EXPECT_EQ(gdi::fromQRgb(qRgba(0x12, 0x34, 0x56, 0)), 0x563412u);
}

TEST(Bitmap, FillSetsEveryPixel)
{
    Bitmap bitmap(5, 4);
    bitmap.fill(0x00FFFF);
    EXPECT_EQ(gditest::countPixels(bitmap, 0x00FFFF), 20);
    // 0x00FFFF has red and green full, which is yellow, so Qt's order gives 0xFFFFFF00. The last
    // pixel is checked because a fill that stops short would miss it.
    EXPECT_EQ(bitmap.image().pixel(4, 3), 0xFFFFFF00u);
}

struct SizeCase {
    const char* name;
    int width, height;
    bool empty;
};

class BitmapSize : public testing::TestWithParam<SizeCase> { };

// A size with a zero or negative side gives a bitmap of 0 x 0; the other side is not kept, so
// setSize(0, 5) reports height 0 and not 5.
TEST_P(BitmapSize, SetSizeResizesToBlackOrEmpties)
{
    const SizeCase& c = GetParam();
    // White beforehand, so that black pixels afterwards must come from setSize and not from the
    // old contents.
    Bitmap bitmap = gditest::filledBitmap(3, 3, 0xFFFFFF);
    bitmap.setSize(c.width, c.height);
    EXPECT_EQ(bitmap.isEmpty(), c.empty);
    if (c.empty) {
        EXPECT_EQ(bitmap.width(), 0);
        EXPECT_EQ(bitmap.height(), 0);
        EXPECT_EQ(bitmap.bounds(), (Rect { 0, 0, 0, 0 }));
        return;
    }
    EXPECT_EQ(bitmap.bounds(), (Rect { 0, 0, c.width, c.height }));
    EXPECT_EQ(gditest::countPixels(bitmap, 0), c.width * c.height);
}

const SizeCase sizeCases[] = {
    { "larger", 7, 5, false },
    { "smaller", 2, 1, false },
    { "one_pixel", 1, 1, false },
    { "zero_width", 0, 5, true },
    { "zero_height", 5, 0, true },
    { "negative", -3, 4, true },
};

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapSize, testing::ValuesIn(sizeCases), RowName());

TEST(Bitmap, ClearFreesThePixels)
{
    Bitmap bitmap(3, 3);
    bitmap.clear();
    EXPECT_TRUE(bitmap.isEmpty());
    // Also checks the image itself, as a bitmap could report itself empty and still hold its
    // memory.
    EXPECT_TRUE(bitmap.image().isNull());
}

struct EdgeCase {
    const char* name;
    int x, y;
};

class BitmapOutside : public testing::TestWithParam<EdgeCase> { };

TEST_P(BitmapOutside, ReadsBlackAndIgnoresWrites)
{
    const EdgeCase& c = GetParam();
    // White throughout, so a black result cannot be a pixel read from inside the bitmap by
    // mistake.
    Bitmap bitmap = gditest::filledBitmap(4, 3, 0xFFFFFF);
    // Compared after the write, this catches a stray write that lands on another pixel, such as x
    // = 4 in row 0 wrapping to the start of row 1.
    const Bitmap before = bitmap;
    EXPECT_EQ(bitmap.pixel(c.x, c.y), 0u);
    bitmap.setPixel(c.x, c.y, 0x123456);
    EXPECT_EQ(bitmap, before);
}

// For a 4 x 3 bitmap the valid columns are 0 to 3 and the valid rows 0 to 2, so 4 and 3 are the
// first indexes outside. The last row is far out on both axes at once.
const EdgeCase outsideCases[] = {
    { "left_of_first_column", -1, 0 },
    { "right_of_last_column", 4, 0 },
    { "above_first_row", 0, -1 },
    { "below_last_row", 0, 3 },
    { "far_away", -100000, 1000000 },
};

INSTANTIATE_TEST_SUITE_P(Edges, BitmapOutside, testing::ValuesIn(outsideCases), RowName());

TEST(Bitmap, LastColumnAndRowAreInside)
{
    Bitmap bitmap(4, 3);
    bitmap.setPixel(3, 2, 0xABCDEF);
    EXPECT_EQ(bitmap.pixel(3, 2), 0xABCDEFu);
}

// With no pixels at all, reading, writing and filling must do nothing harmful, and filling must
// not give the bitmap a size.
TEST(Bitmap, EmptyBitmapReadsBlackAndIgnoresWrites)
{
    Bitmap bitmap;
    bitmap.setPixel(0, 0, 0xFFFFFF);
    bitmap.fill(0xFFFFFF);
    EXPECT_TRUE(bitmap.isEmpty());
    EXPECT_EQ(bitmap.pixel(0, 0), 0u);
}

TEST(Bitmap, FromImageConvertsAnyFormat)
{
    // In this format setPixel takes an index into the colour table, not a colour: pixel 0 is red
    // and pixel 1 is blue. The conversion has to look the colours up.
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(255, 0, 0), qRgb(0, 0, 255) });
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    const Bitmap bitmap = Bitmap::fromImage(indexed);
    EXPECT_EQ(bitmap.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap.pixel(1, 0), 0xFF0000u);
    // A null image becomes an empty bitmap, with no conversion to fail on.
    EXPECT_TRUE(Bitmap::fromImage(QImage()).isEmpty());
}

TEST(Bitmap, FromImageDropsAScreensPixelRatio)
{
    QImage grab(8, 4, QImage::Format_RGB32);
    grab.fill(Qt::white);
    // With a ratio of 2 Qt treats the 8 x 4 image as 4 x 2 when painting. The bitmap counts real
    // pixels, so the ratio must go back to 1 while width 8 and the last pixel (7, 3) remain.
    grab.setDevicePixelRatio(2.0);
    const Bitmap bitmap = Bitmap::fromImage(grab);
    EXPECT_EQ(bitmap.image().devicePixelRatio(), 1.0);
    EXPECT_EQ(bitmap.width(), 8);
    EXPECT_EQ(bitmap.pixel(7, 3), 0xFFFFFFu);
}

// Copy-on-write: a copy shares the pixel memory, and a write on either side
// leaves the other as it was.

TEST(BitmapCopy, SharesPixelsUntilWritten)
{
    const Bitmap original = gditest::patternBitmap(8, 6);
    const Bitmap copy = original;
    // constBits reads the address without detaching; bits() on a shared image would make a private
    // copy first and spoil the check.
    EXPECT_EQ(copy.image().constBits(), original.image().constBits());
}

TEST(BitmapCopy, WritingTheCopyLeavesTheOriginal)
{
    const Bitmap original = gditest::patternBitmap(8, 6);
    // QImage::copy() makes a deep copy. A plain Bitmap copy would share the memory, and a write
    // that failed to detach would change both sides of the comparison alike.
    const Bitmap snapshot = Bitmap::fromImage(original.image().copy());
    Bitmap copy = original;
    copy.setPixel(2, 2, 0x010203);
    EXPECT_EQ(copy.pixel(2, 2), 0x010203u);
    EXPECT_EQ(original, snapshot);
}

TEST(BitmapCopy, CanvasWritesDetachFromTheCopy)
{
    Bitmap drawn = gditest::patternBitmap(20, 10);
    const Bitmap kept = drawn;
    const Bitmap snapshot = Bitmap::fromImage(drawn.image().copy());
    // The canvas draws into the bitmap it is given, so it must detach from kept before its first
    // write just as setPixel does.
    gdi::Canvas canvas(drawn);
    canvas.setPen(0xFFFFFF, 3);
    canvas.MoveTo(1, 1);
    canvas.LineTo(18, 8);
    EXPECT_EQ(kept, snapshot);
    EXPECT_NE(drawn, kept);
    // Different addresses show that the drawing went into separate memory.
    EXPECT_NE(drawn.image().constBits(), kept.image().constBits());
}

TEST(BitmapCopy, WritingTheOriginalLeavesTheCopy)
{
    Bitmap original = gditest::patternBitmap(20, 10);
    const Bitmap copy = original;
    const Bitmap snapshot = Bitmap::fromImage(original.image().copy());
    gdi::Canvas canvas(original);
    // R2_NOT inverts what is already there, so this write also reads its target. The fill that
    // follows is a second way of writing, and neither may reach the copy.
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.Rectangle(0, 0, 20, 10);
    original.fill(0);
    EXPECT_EQ(copy, snapshot);
}

// Rect: half-open, so width = Right - Left and Right is not part of it.

struct UniteCase {
    const char* name;
    Rect a, b, united, intersected;
};

class RectOps : public testing::TestWithParam<UniteCase> { };

// Both operations are checked with the operands in either order, as the result must not depend on
// it.
TEST_P(RectOps, UniteAndIntersect)
{
    const UniteCase& c = GetParam();
    EXPECT_EQ(c.a.united(c.b), c.united);
    EXPECT_EQ(c.b.united(c.a), c.united);
    EXPECT_EQ(c.a.intersected(c.b), c.intersected);
    EXPECT_EQ(c.b.intersected(c.a), c.intersected);
}

// Intersecting takes the larger Left and Top and the smaller Right and Bottom: { 0, 0, 10, 10 }
// and { 5, 5, 15, 12 } give { 5, 5, 10, 10 }. Touching edges would give { 5, 0, 5, 5 }, which has
// no width, and an empty result is returned as all zeros. An empty operand must not stretch a
// union: { 100, 100, 100, 200 } has width 0, so the result stays { 3, 4, 6, 8 } and does not reach
// to 100 and 200.
const UniteCase rectCases[] = {
    { "overlapping", { 0, 0, 10, 10 }, { 5, 5, 15, 12 }, { 0, 0, 15, 12 }, { 5, 5, 10, 10 } },
    { "nested", { 0, 0, 10, 10 }, { 2, 3, 4, 5 }, { 0, 0, 10, 10 }, { 2, 3, 4, 5 } },
    { "touching_edges_share_nothing", { 0, 0, 5, 5 }, { 5, 0, 9, 5 }, { 0, 0, 9, 5 }, { 0, 0, 0, 0 } },
    { "apart", { 0, 0, 2, 2 }, { 8, 8, 9, 9 }, { 0, 0, 9, 9 }, { 0, 0, 0, 0 } },
    { "empty_operand_ignored", { 3, 4, 6, 8 }, { 100, 100, 100, 200 }, { 3, 4, 6, 8 }, { 0, 0, 0, 0 } },
    { "negative_coordinates", { -5, -5, 1, 1 }, { -2, -8, 3, 0 }, { -5, -8, 3, 1 }, { -2, -5, 1, 0 } },
};

INSTANTIATE_TEST_SUITE_P(Rects, RectOps, testing::ValuesIn(rectCases), RowName());

TEST(Rect, IsHalfOpen)
{
    // The width is 7 - 2 = 5 and the height 9 - 3 = 6, with no one added for the last column or
    // row.
    const Rect r { 2, 3, 7, 9 };
    EXPECT_EQ(r.width(), 5);
    EXPECT_EQ(r.height(), 6);
    EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE((Rect { 4, 4, 4, 9 }).isEmpty());
    // Bottom above Top counts as empty too, not as a rectangle of negative height.
    EXPECT_TRUE((Rect { 4, 4, 9, 3 }).isEmpty());
    // A 1 x 1 rectangle holds exactly its top-left pixel.
    EXPECT_EQ((Rect { 4, 4, 5, 5 }).intersected({ 0, 0, 5, 5 }), (Rect { 4, 4, 5, 5 }));
    // The other rectangle starts at 5, where this one ends, so they share no pixel.
    EXPECT_TRUE((Rect { 4, 4, 5, 5 }).intersected({ 5, 5, 9, 9 }).isEmpty());
}

TEST(Rect, UnitingTwoEmptyRectanglesStaysEmpty)
{
    // The second operand has a height of 4 but no width, so it is empty although its coordinates
    // are not zero.
    EXPECT_TRUE((Rect {}).united(Rect { 5, 5, 5, 9 }).isEmpty());
}

} // namespace
