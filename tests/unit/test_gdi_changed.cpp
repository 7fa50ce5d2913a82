// The changed-rectangle record that lets the picture control repaint only
// what a primitive touched.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Rect;

// Right and Bottom are exclusive, so an empty rectangle contains no point.
bool contains(const Rect& r, gdi::Point p)
{
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

// Every pixel a primitive changes lies inside the rectangle it reports, and
// the rectangle stays within the bitmap.
TEST(ChangedProperty, EveryChangedPixelLiesInsideTheRecord)
{
    std::mt19937 random(9);
    const gdi::RasterOp ops[] = { gdi::R2_NOT, gdi::R2_COPYPEN, gdi::R2_MASKPEN, gdi::R2_BLACK };
    for (int round = 0; round < 500; ++round) {
        const gditest::Shape shape = gditest::randomShape(random, 40, 30);
        SCOPED_TRACE(shape.describe());
        Bitmap bitmap = gditest::patternBitmap(40, 30, unsigned(round));
        // Taken before the canvas draws, as the baseline that differingPixels compares with.
        const Bitmap before = Bitmap::fromImage(bitmap.image().copy());
        Canvas canvas(bitmap);
        shape.draw(canvas, ops[round % 4]);
        const Rect changed = canvas.takeChangedRect();
        // Intersecting with the bounds leaves the record as it was just when no part of it sticks
        // out.
        EXPECT_EQ(changed.intersected(bitmap.bounds()), changed);
        // Checked in one direction: a primitive may write a colour the pixel already had, such as
        // black on black, so the record may hold more than the differing pixels.
        for (const gdi::Point p : gditest::differingPixels(bitmap, before))
            ASSERT_TRUE(contains(changed, p))
                << testing::PrintToString(p) << " outside " << testing::PrintToString(changed);
    }
}

// With R2_NOT every covered pixel changes, so the record is the tight box.
TEST(ChangedProperty, InvertingRecordsTheTightBox)
{
    std::mt19937 random(10);
    for (int round = 0; round < 300; ++round) {
        const gditest::Shape shape = gditest::randomShape(random, 40, 30);
        SCOPED_TRACE(shape.describe());
        Bitmap bitmap = gditest::patternBitmap(40, 30, unsigned(round));
        const Bitmap before = Bitmap::fromImage(bitmap.image().copy());
        Canvas canvas(bitmap);
        shape.draw(canvas, gdi::R2_NOT);
        // Starts empty and relies on united ignoring an empty operand; otherwise the box could be
        // stretched to the origin. If the shape shows no pixel, the record must equal this default
        // Rect.
        Rect tight;
        for (const gdi::Point p : gditest::differingPixels(bitmap, before))
            tight = tight.united({ p.x, p.y, p.x + 1, p.y + 1 });
        ASSERT_EQ(canvas.takeChangedRect(), tight);
    }
}

TEST(Changed, UnitesPrimitivesAndStartsAfreshWhenTaken)
{
    Bitmap bitmap(40, 30);
    Canvas canvas(bitmap);
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
    canvas.setPen(0xFFFFFF, 1);
    canvas.MoveTo(2, 3);
    // LineTo leaves out its end point, so this covers columns 2 to 5 of row 3. United with the
    // rectangle's { 20, 10, 25, 12 } it gives { 2, 3, 25, 12 }.
    canvas.LineTo(6, 3);
    canvas.Rectangle(20, 10, 25, 12);
    EXPECT_EQ(canvas.takeChangedRect(), (Rect { 2, 3, 25, 12 }));
    // The take above emptied the record, so a second one finds nothing.
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
    canvas.setPixel(39, 29, 0x123456);
    EXPECT_EQ(canvas.takeChangedRect(), (Rect { 39, 29, 40, 30 }));
}

// Each call is empty in its own way: a line that ends where it starts, a rectangle of one pixel,
// an ellipse without width, a pixel left of the bitmap, and a block whose destination starts at
// column 50 of 40.
TEST(Changed, NothingDrawnRecordsNothing)
{
    Bitmap bitmap(40, 30);
    Canvas canvas(bitmap);
    canvas.MoveTo(5, 5);
    canvas.LineTo(5, 5);
    canvas.Rectangle(5, 5, 6, 6);
    canvas.Ellipse(5, 5, 5, 20);
    canvas.setPixel(-1, 3, 0);
    canvas.BitBlt(50, 0, 10, 10, bitmap, 0, 0);
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
}

TEST(Changed, MarkAllChangedCoversTheBitmap)
{
    Bitmap bitmap(40, 30);
    Canvas canvas(bitmap);
    canvas.markAllChanged();
    EXPECT_EQ(canvas.takeChangedRect(), (Rect { 0, 0, 40, 30 }));
}

TEST(Changed, RecordIsClippedToABitmapThatShrankMeanwhile)
{
    Bitmap bitmap(40, 30);
    Canvas canvas(bitmap);
    canvas.markAllChanged();
    // The record still holds 40 by 30 when the bitmap shrinks, so the clipping has to use the size
    // at the time of the take.
    bitmap.setSize(10, 8);
    EXPECT_EQ(canvas.takeChangedRect(), (Rect { 0, 0, 10, 8 }));
}

} // namespace
