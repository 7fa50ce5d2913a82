// Raster operations: R2_NOT undoes itself, R2_MASKPEN ANDs the pen colour with
// the picture (the transparent colours), R2_COPYPEN and R2_BLACK set.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gditest::RowName;

// Whatever the shape, pen, brush or place, drawing it twice with R2_NOT leaves
// every pixel as it was: each primitive inverts each pixel at most once.
TEST(InvertProperty, DrawingTwiceRestoresEveryPixel)
{
    std::mt19937 random(3);
    for (int round = 0; round < 1000; ++round) {
        const gditest::Shape shape = gditest::randomShape(random, 40, 30);
        SCOPED_TRACE(shape.describe());
        // The round number seeds the picture, so each round has other colours under its shape and
        // can still be repeated.
        Bitmap bitmap = gditest::patternBitmap(40, 30, unsigned(round));
        // QImage::copy() makes a separate pixel buffer, so drawing on the bitmap cannot change the
        // picture it is compared with.
        const Bitmap before = Bitmap::fromImage(bitmap.image().copy());
        Canvas canvas(bitmap);
        shape.draw(canvas, gdi::R2_NOT);
        shape.draw(canvas, gdi::R2_NOT);
        // ASSERT ends the test at the first bad round, and the trace above names the shape that
        // failed.
        ASSERT_EQ(bitmap, before);
    }
}

// And once drawn, every pixel it touched is exactly inverted.
TEST(InvertProperty, DrawingOnceInvertsEachCoveredPixelExactly)
{
    // A different seed from the test above, so that other shapes are tried.
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        const gditest::Shape shape = gditest::randomShape(random, 40, 30);
        SCOPED_TRACE(shape.describe());
        Bitmap picture = gditest::patternBitmap(40, 30, unsigned(round));
        const Bitmap before = Bitmap::fromImage(picture.image().copy());
        Canvas canvas(picture);
        shape.draw(canvas, gdi::R2_NOT);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (picture.pixel(x, y) != before.pixel(x, y)) {
                    // Flipping all 24 colour bits turns 0x123456 into 0xEDCBA9. An inverted pixel
                    // can never equal its old value, so the comparison above finds each one;
                    // untouched pixels are skipped.
                    ASSERT_EQ(picture.pixel(x, y), before.pixel(x, y) ^ 0xFFFFFFu) << x << "," << y;
                }
    }
}

// `result` is the bitwise AND of `below` and `pen`. Red is the low byte, so 0x806040 under the red
// pen 0x0000FF keeps only 0x000040.
struct MaskCase {
    const char* name;
    gdi::Color below;
    gdi::Color pen;
    gdi::Color result;
};

class MaskPen : public testing::TestWithParam<MaskCase> { };

// Every pixel under a wide line and under a filled rectangle becomes pen AND picture.
TEST_P(MaskPen, CoveredPixelsBecomePenAndPicture)
{
    const MaskCase& c = GetParam();
    Bitmap bitmap = gditest::filledBitmap(20, 20, c.below);
    Canvas canvas(bitmap);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    // A pen of 7 reaches 3 pixels to either side, rows 2 to 8 here, so the line stays clear of the
    // rectangle that starts at row 12.
    canvas.setPen(c.pen, 7);
    canvas.MoveTo(5, 5);
    canvas.LineTo(14, 5);
    // Back to one pixel, so that (2, 12) tests the outline and (9, 15) the fill. Pen and brush
    // share a colour, so one expected result serves both.
    canvas.setPen(c.pen, 1);
    canvas.setBrush(gdi::BrushStyle::Solid, c.pen);
    canvas.Rectangle(2, 12, 18, 18);
    EXPECT_EQ(bitmap.pixel(9, 5), c.result);
    EXPECT_EQ(bitmap.pixel(9, 15), c.result);
    EXPECT_EQ(bitmap.pixel(2, 12), c.result);
    // Neither shape reaches the corner, so it must keep the old colour.
    EXPECT_EQ(bitmap.pixel(0, 0), c.below);
}

const MaskCase maskCases[] = {
    { "yellow_over_white_gives_yellow", 0xFFFFFF, 0x00FFFF, 0x00FFFF },
    { "yellow_over_black_stays_black", 0x000000, 0x00FFFF, 0x000000 },
    { "yellow_over_yellow_stays_yellow", 0x00FFFF, 0x00FFFF, 0x00FFFF },
    { "red_over_green_gives_black", 0x00FF00, 0x0000FF, 0x000000 },
    { "red_keeps_the_red_channel", 0x806040, 0x0000FF, 0x000040 },
    { "white_changes_nothing", 0x123456, 0xFFFFFF, 0x123456 },
};

INSTANTIATE_TEST_SUITE_P(Cases, MaskPen, testing::ValuesIn(maskCases), RowName());

TEST(MaskPen, DrawnTwiceOverItselfChangesNothingMore)
{
    Bitmap bitmap = gditest::patternBitmap(30, 20);
    Canvas canvas(bitmap);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    canvas.setPen(0x00FFFF, 13);
    canvas.setBrush(gdi::BrushStyle::Solid, 0x00FFFF);
    canvas.Ellipse(3, 3, 27, 17);
    // Taken after the first ellipse and before the second. ANDing with the same colour again gives
    // the same value, (a & p) & p = a & p, whereas R2_NOT would undo the drawing.
    const Bitmap once = Bitmap::fromImage(bitmap.image().copy());
    canvas.Ellipse(3, 3, 27, 17);
    EXPECT_EQ(bitmap, once);
}

TEST(MaskPen, KeepsTheOpaqueStorage)
{
    Bitmap bitmap = gditest::filledBitmap(4, 4, 0xFFFFFF);
    Canvas canvas(bitmap);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    canvas.setPen(0x0000FF, 3);
    canvas.MoveTo(1, 1);
    // A zero-length line with a wide pen paints a dot, which covers (1, 1).
    canvas.LineTo(1, 1);
    // The raw QImage value is ARGB, so the pen's low red byte shows up in the third byte. The pen
    // colour has no top byte; ANDing it in unchanged would clear the alpha, which must stay FF.
    EXPECT_EQ(bitmap.image().pixel(1, 1), 0xFFFF0000u);
}

struct SetCase {
    const char* name;
    gdi::RasterOp op;
    gdi::Color pen;
    gdi::Color result;
};

class SettingOps : public testing::TestWithParam<SetCase> { };

TEST_P(SettingOps, SetTheCoveredPixels)
{
    const SetCase& c = GetParam();
    // The pixels below are random, so a result that depended on them would not be one colour along
    // the row.
    Bitmap bitmap = gditest::patternBitmap(10, 10);
    Canvas canvas(bitmap);
    canvas.setRasterOp(c.op);
    canvas.setPen(c.pen, 1);
    canvas.MoveTo(0, 4);
    // The end point is left out, so x = 10 is needed to cover the whole row, 0 to 9.
    canvas.LineTo(10, 4);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap.pixel(x, 4), c.result);
}

const SetCase settingCases[] = {
    { "copypen_sets_the_pen_colour", gdi::R2_COPYPEN, 0x123456, 0x123456 },
    { "copypen_white_over_anything_gives_white", gdi::R2_COPYPEN, 0xFFFFFF, 0xFFFFFF },
    { "black_ignores_the_pen_colour", gdi::R2_BLACK, 0x123456, 0x000000 },
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingOps, testing::ValuesIn(settingCases), RowName());

TEST(Invert, IgnoresThePenColour)
{
    Bitmap a = gditest::patternBitmap(10, 10);
    // Both canvases start from the same picture, so the pen colour is the only difference between
    // them.
    Bitmap b = a;
    Canvas ca(a);
    Canvas cb(b);
    ca.setRasterOp(gdi::R2_NOT);
    cb.setRasterOp(gdi::R2_NOT);
    // Black and white are the extremes: an operation that XORed the pen in would change nothing
    // for one and flip all bits for the other.
    ca.setPen(0x000000, 3);
    cb.setPen(0xFFFFFF, 3);
    ca.Ellipse(1, 1, 9, 9);
    cb.Ellipse(1, 1, 9, 9);
    EXPECT_EQ(a, b);
}

} // namespace
