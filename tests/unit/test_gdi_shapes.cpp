// Shapes: round wide pens, rectangles and ellipses with right and bottom
// exclusive, brushes, and each pixel of a primitive covered once.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>
#include <random>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Point;
using gdi::Rect;
using gditest::RowName;

constexpr gdi::Color white = 0xFFFFFF;

// The smallest rectangle holding every non-white pixel.
Rect inkBox(const Bitmap& bitmap)
{
    // Starts as the default Rect and stays so when nothing is painted, which is what the `{}` rows
    // of the box table expect. Each painted pixel is added as a half-open 1 x 1 box, so right and
    // bottom end up one past the last ink.
    Rect box;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) != white)
                box = box.united({ x, y, x + 1, y + 1 });
    return box;
}

struct DotCase {
    const char* name;
    int width;
    int pixels;
    Rect box; // around the centre (20, 20)
};

class WideDot : public testing::TestWithParam<DotCase> { };

TEST_P(WideDot, ZeroLengthLinePaintsARoundDot)
{
    const DotCase& c = GetParam();
    Bitmap bitmap = gditest::filledBitmap(40, 40, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, c.width);
    canvas.MoveTo(20, 20);
    // The same call with a one-pixel pen paints nothing; a wide pen leaves its round tip.
    canvas.LineTo(20, 20);
    // The box alone would accept a filled square: width 4 fills 12 of the 16 pixels in its box,
    // and width 3 fills 5 of 9.
    EXPECT_EQ(gditest::countPixels(bitmap, 0), c.pixels);
    EXPECT_EQ(inkBox(bitmap), c.box);
}

TEST_P(WideDot, OnePixelRectangleWithTheWidePenPaintsTheSameDot)
{
    const DotCase& c = GetParam();
    Bitmap line = gditest::filledBitmap(40, 40, white);
    Bitmap rectangle = line;
    Canvas lineCanvas(line);
    Canvas rectangleCanvas(rectangle);
    lineCanvas.setPen(0, c.width);
    rectangleCanvas.setPen(0, c.width);
    lineCanvas.MoveTo(20, 20);
    lineCanvas.LineTo(20, 20);
    // The half-open box holds only the pixel (20, 20), so the border shrinks to that point and the
    // pen paints one dot around it.
    rectangleCanvas.Rectangle(20, 20, 21, 21);
    EXPECT_EQ(rectangle, line);
}

// Counts as the reference renders them (fixtures/gdi/dots.ppm).
const DotCase dotCases[] = {
    { "width_2", 2, 4, { 19, 19, 21, 21 } },
    { "width_3", 3, 5, { 19, 19, 22, 22 } },
    { "width_4", 4, 12, { 18, 18, 22, 22 } },
    { "width_7", 7, 37, { 17, 17, 24, 24 } },
    { "width_12", 12, 112, { 14, 14, 26, 26 } },
    { "width_13", 13, 129, { 14, 14, 27, 27 } },
    { "width_21", 21, 349, { 10, 10, 31, 31 } },
};

// Each width runs through both WideDot tests, the line and the one-pixel rectangle.
INSTANTIATE_TEST_SUITE_P(Widths, WideDot, testing::ValuesIn(dotCases), RowName());

TEST(WideDot, MatchesTheGoldenDot)
{
    const Bitmap golden = Bitmap::fromImage(QImage(QString(SCRAWLPAD_FIXTURES) + "/gdi/dots.ppm"));
    // QImage yields a null image when the file cannot be read. Stopping here reports that directly
    // and not as a mass of pixel mismatches.
    ASSERT_FALSE(golden.isEmpty());
    Bitmap bitmap = gditest::filledBitmap(40, 40, white);
    Canvas canvas(bitmap);
    // A pen of 13 reaches 6 pixels from its centre. The window of 8 compared below also covers the
    // empty margin, so stray ink around the dot is noticed.
    canvas.setPen(0, 13);
    canvas.MoveTo(20, 20);
    canvas.LineTo(20, 20);
    // The golden's 13-pixel dot sits at (24, 22).
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            EXPECT_EQ(bitmap.pixel(20 + dx, 20 + dy) == 0, golden.pixel(24 + dx, 22 + dy) == 0)
                << dx << "," << dy;
}

// A wide line covers both end dots and the band between them.
TEST(WideLine, CoversBothRoundEnds)
{
    Bitmap line = gditest::filledBitmap(60, 40, white);
    Canvas canvas(line);
    canvas.setPen(0, 13);
    canvas.MoveTo(15, 20);
    canvas.LineTo(45, 20);
    // The pen reaches 6 pixels past both points: 15 - 6 = 9 to 45 + 6 + 1 = 52 across, 20 - 6 = 14
    // to 20 + 6 + 1 = 27 down. The end point is covered here, unlike with a one-pixel pen.
    EXPECT_EQ(inkBox(line), (Rect { 9, 14, 52, 27 }));
    for (const Point end : { Point { 15, 20 }, Point { 45, 20 } }) {
        Bitmap dot = gditest::filledBitmap(60, 40, white);
        Canvas dotCanvas(dot);
        dotCanvas.setPen(0, 13);
        dotCanvas.MoveTo(end.x, end.y);
        dotCanvas.LineTo(end.x, end.y);
        // The lone dot compared with an empty picture gives the pixels that the line must have
        // painted too. This catches a flat or clipped end, which the box above could miss.
        for (const Point p : gditest::differingPixels(dot, gditest::filledBitmap(60, 40, white)))
            EXPECT_EQ(line.pixel(p.x, p.y), 0u) << testing::PrintToString(p);
    }
}

// A wide polyline is the union of its segments' lines, each pixel inverted once.
TEST(WidePolyline, CoversTheUnionOfItsSegmentsOnce)
{
    // The first and third segments cross near the middle, so the path overlaps itself there as
    // well as at its joints.
    const Point points[] = { { 5, 5 }, { 50, 30 }, { 10, 32 }, { 45, 4 } };
    Bitmap united = gditest::filledBitmap(60, 40, white);
    Canvas unitedCanvas(united);
    // No raster operation is set, so the canvas's initial one must paint the pen colour. Black
    // painted twice stays black, so overlaps between the separate lines leave a plain union.
    unitedCanvas.setPen(0, 7);
    for (std::size_t i = 0; i + 1 < std::size(points); ++i) {
        unitedCanvas.MoveTo(points[i].x, points[i].y);
        unitedCanvas.LineTo(points[i + 1].x, points[i + 1].y);
    }
    Bitmap inverted = gditest::filledBitmap(60, 40, white);
    Canvas invertedCanvas(inverted);
    invertedCanvas.setPen(0, 7);
    // White inverted once is black and matches the union; a pixel inverted twice would be white
    // again and differ.
    invertedCanvas.setRasterOp(gdi::R2_NOT);
    invertedCanvas.Polyline(points);
    EXPECT_EQ(inverted, united);
}

// The four coordinates are passed to the drawing call as they stand, swapped ones included. `ink`
// is the expected inkBox, with `{}` for no ink at all.
struct BoxCase {
    const char* name;
    bool ellipse;
    int left, top, right, bottom;
    Rect ink;
};

class OnePixelOutline : public testing::TestWithParam<BoxCase> { };

// Right and bottom are exclusive: the outline lies on the outermost pixels
// of Left..Right-1, Top..Bottom-1; swapped corners are put in order.
TEST_P(OnePixelOutline, LiesOnTheOutermostPixelsOfTheHalfOpenBox)
{
    const BoxCase& c = GetParam();
    Bitmap bitmap = gditest::filledBitmap(40, 30, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, 1);
    // Without a fill, the measured box comes from the outline alone.
    canvas.setBrush(gdi::BrushStyle::Hollow);
    if (c.ellipse)
        canvas.Ellipse(c.left, c.top, c.right, c.bottom);
    else
        canvas.Rectangle(c.left, c.top, c.right, c.bottom);
    // For 2, 3, 7, 9 the outline runs through columns 2 to 6 and rows 3 to 8, and inkBox gives the
    // same four numbers back. Only the extremes are compared; the pixels between them are counted
    // in the Rectangle test below.
    EXPECT_EQ(inkBox(bitmap), c.ink);
}

// A 1 x 1 box draws nothing with this pen, just like a zero-length line, while a box one wide and
// five high still shows as a column.
const BoxCase boxCases[] = {
    { "rectangle", false, 2, 3, 7, 9, { 2, 3, 7, 9 } },
    { "rectangle_swapped_corners", false, 7, 9, 2, 3, { 2, 3, 7, 9 } },
    { "rectangle_two_by_two", false, 4, 4, 6, 6, { 4, 4, 6, 6 } },
    { "rectangle_one_by_one_draws_nothing", false, 4, 4, 5, 5, {} },
    { "rectangle_zero_width_draws_nothing", false, 4, 4, 4, 9, {} },
    { "rectangle_one_wide", false, 4, 4, 5, 9, { 4, 4, 5, 9 } },
    { "ellipse_odd", true, 3, 2, 16, 15, { 3, 2, 16, 15 } },
    { "ellipse_even", true, 3, 2, 17, 12, { 3, 2, 17, 12 } },
    { "ellipse_swapped_corners", true, 17, 12, 3, 2, { 3, 2, 17, 12 } },
    { "ellipse_three_by_three", true, 5, 5, 8, 8, { 5, 5, 8, 8 } },
    { "ellipse_two_high_is_a_rectangle", true, 5, 5, 12, 7, { 5, 5, 12, 7 } },
    { "ellipse_one_by_one_draws_nothing", true, 5, 5, 6, 6, {} },
};

INSTANTIATE_TEST_SUITE_P(Boxes, OnePixelOutline, testing::ValuesIn(boxCases), RowName());

TEST(Rectangle, OnePixelOutlineHasTheExpectedPixels)
{
    Bitmap bitmap = gditest::filledBitmap(10, 10, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, 1);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.Rectangle(2, 3, 7, 9);
    // 5 x 6 box: two rows of 5 and two columns of 4 between them.
    EXPECT_EQ(gditest::countPixels(bitmap, 0), 2 * 5 + 2 * 4);
    // The bottom right corner, the last pixel inside the exclusive edges 7 and 9.
    EXPECT_EQ(bitmap.pixel(6, 8), 0u);
    EXPECT_EQ(bitmap.pixel(4, 5), white);
}

TEST(Rectangle, WidePenIsCentredOnTheBorder)
{
    Bitmap bitmap = gditest::filledBitmap(40, 40, white);
    Canvas canvas(bitmap);
    canvas.setPen(0, 7);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.Rectangle(10, 10, 30, 25);
    // The border runs through 10..29 and 10..24; the pen reaches 3 pixels to either side.
    EXPECT_EQ(inkBox(bitmap), (Rect { 7, 7, 33, 28 }));
    // The left border is column 10, so the ink spans columns 7 to 13 and column 14 is the first
    // one left hollow.
    EXPECT_EQ(bitmap.pixel(13, 17), 0u);
    EXPECT_EQ(bitmap.pixel(14, 17), white);
    EXPECT_EQ(bitmap.pixel(7, 17), 0u);
}

struct BrushCase {
    const char* name;
    bool ellipse;
    int penWidth;
};

class Brush : public testing::TestWithParam<BrushCase> { };

TEST_P(Brush, HollowFillsNothingSolidFillsTheInside)
{
    const BrushCase& c = GetParam();
    const auto draw = [&](gdi::BrushStyle style) {
        Bitmap bitmap = gditest::filledBitmap(40, 30, white);
        Canvas canvas(bitmap);
        // Pen and brush have different colours, so outline and fill can be told apart in the
        // picture.
        canvas.setPen(0x0000FF, c.penWidth);
        canvas.setBrush(style, 0x00FF00);
        if (c.ellipse)
            canvas.Ellipse(5, 5, 35, 25);
        else
            canvas.Rectangle(5, 5, 35, 25);
        return bitmap;
    };
    const Bitmap hollow = draw(gdi::BrushStyle::Hollow);
    const Bitmap solid = draw(gdi::BrushStyle::Solid);
    // The centre must lie inside even the widest outline. For the ellipse with a pen of 13, the
    // ink there ends at row 11 above and starts again at row 18 below, so row 15 is free.
    EXPECT_EQ(hollow.pixel(20, 15), white);
    EXPECT_EQ(solid.pixel(20, 15), 0x00FF00u);
    // The hollow brush was also given green, and none of it may appear.
    EXPECT_EQ(gditest::countPixels(hollow, 0x00FF00), 0);
    // The outline is the same either way; the brush only adds the inside.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (hollow.pixel(x, y) == 0x0000FF) {
                EXPECT_EQ(solid.pixel(x, y), 0x0000FFu);
            }
    // The corner is beyond the reach of the pens: the rectangle's wide one starts at 5 - 3 = 2.
    EXPECT_EQ(solid.pixel(0, 0), white);
}

// Inverting with a solid brush inverts outline and inside once each: the
// covered area of the copy and of the inversion are the same pixels.
TEST_P(Brush, OutlineAndFillCoverEachPixelOnce)
{
    const BrushCase& c = GetParam();
    const auto draw = [&](gdi::RasterOp op) {
        Bitmap bitmap = gditest::filledBitmap(40, 30, white);
        Canvas canvas(bitmap);
        canvas.setRasterOp(op);
        canvas.setPen(0, c.penWidth);
        // Black pen and black brush make the copy paint 0, the same value as white inverted once.
        // Overlap between a wide outline and the fill would be harmless in the copy but white in
        // the inversion, so equality proves single coverage.
        canvas.setBrush(gdi::BrushStyle::Solid, 0);
        if (c.ellipse)
            canvas.Ellipse(5, 5, 35, 25);
        else
            canvas.Rectangle(5, 5, 35, 25);
        return bitmap;
    };
    EXPECT_EQ(draw(gdi::R2_NOT), draw(gdi::R2_COPYPEN));
}

// The wide pens matter most here, since half of their outline lies over the area that the brush
// fills.
const BrushCase brushCases[] = {
    { "rectangle_one_pixel_pen", false, 1 },
    { "rectangle_wide_pen", false, 7 },
    { "ellipse_one_pixel_pen", true, 1 },
    { "ellipse_wide_pen", true, 13 },
};

INSTANTIATE_TEST_SUITE_P(Shapes, Brush, testing::ValuesIn(brushCases), RowName());

// A filled transparent rectangle over white text on black leaves the text
// yellow and the black black.
TEST(Brush, TransparentFillOverTextOnBlack)
{
    Bitmap bitmap = gditest::filledBitmap(20, 10, 0);
    // Single white pixels at x = 3, 5, 7, 9, 11, 13 and 15 stand in for text, seven in all.
    for (int x = 3; x < 17; x += 2)
        bitmap.setPixel(x, 5, white);
    Canvas canvas(bitmap);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    canvas.setPen(0x00FFFF, 1);
    canvas.setBrush(gdi::BrushStyle::Solid, 0x00FFFF);
    // The box covers the whole bitmap, so outline and fill together touch each pixel. White AND
    // 0x00FFFF gives yellow, and black stays 0.
    canvas.Rectangle(0, 0, 20, 10);
    EXPECT_EQ(gditest::countPixels(bitmap, 0x00FFFF), 7);
    EXPECT_EQ(gditest::countPixels(bitmap, 0), 20 * 10 - 7);
}

TEST(Pen, WidthIsKeptWithinItsRange)
{
    Bitmap bitmap(4, 4);
    Canvas canvas(bitmap);
    // A negative width is raised to 0, and the colour given with it is still taken.
    canvas.setPen(0x123456, -5);
    EXPECT_EQ(canvas.penWidth(), 0);
    EXPECT_EQ(canvas.penColor(), 0x123456u);
    canvas.setPen(0, 1000000);
    EXPECT_EQ(canvas.penWidth(), 4096);
    // A width inside the range passes unchanged, also after a clamped one.
    canvas.setPen(0, 21);
    EXPECT_EQ(canvas.penWidth(), 21);
}

} // namespace
