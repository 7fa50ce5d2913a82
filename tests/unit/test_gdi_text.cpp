// Text on the canvas: drawn in the font colour whatever the raster operation
// or brush, placed by the alignment, measured by textExtent.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <gtest/gtest.h>

namespace {

using gdi::Bitmap;
using gdi::Canvas;
using gdi::Rect;
using gditest::RowName;

constexpr gdi::Color white = 0xFFFFFF;

// The size is in pixels, so it does not depend on the screen's resolution. Another family may be
// substituted for the named one, so the tests measure text and do not rely on fixed widths.
QFont testFont()
{
    QFont font("Arial");
    font.setPixelSize(20);
    font.setBold(true);
    return font;
}

// The bounding box of the pixels that differ, half-open like the other rectangles; it stays the
// default Rect when the pictures match. Both bitmaps must have the same size.
Rect changedBox(const Bitmap& a, const Bitmap& b)
{
    Rect box;
    for (const gdi::Point p : gditest::differingPixels(a, b))
        box = box.united({ p.x, p.y, p.x + 1, p.y + 1 });
    return box;
}

// `text` is UTF-8. `op` is set on the canvas before the text is drawn and must not influence it.
struct TextCase {
    const char* name;
    const char* text;
    gdi::TextAlign align;
    gdi::RasterOp op;
};

class TextOut : public testing::TestWithParam<TextCase> { };

TEST_P(TextOut, ChangesPixelsOnlyInsideTheMeasuredCell)
{
    const TextCase& c = GetParam();
    Bitmap bitmap = gditest::filledBitmap(160, 40, white);
    const Bitmap before = bitmap;
    Canvas canvas(bitmap);
    canvas.setFont(testFont());
    canvas.setFontColor(0);
    canvas.setTextAlign(c.align);
    canvas.setRasterOp(c.op);
    const QString text = QString::fromUtf8(c.text);
    // Measured after setFont, since the extent depends on the font then in use.
    const gdi::TextSize size = canvas.textExtent(text);
    canvas.TextOut(80, 8, text);
    // The halving is in whole pixels: a width of 101 starts the text at 80 - 50 = 30.
    const int left = c.align == gdi::TextAlign::CenterTop ? 80 - size.width / 2 : 80;
    const Rect cell { left, 8, left + size.width, 8 + size.height };
    const Rect changed = changedBox(bitmap, before);
    // An empty rectangle would pass the containment checks below without any text drawn.
    ASSERT_FALSE(changed.isEmpty());
    // An intersection equal to `changed` means that it lies wholly inside the cell.
    EXPECT_EQ(changed.intersected(cell), changed);
    // The canvas may report more than was changed, but not less.
    EXPECT_EQ(canvas.takeChangedRect().intersected(changed), changed);
}

const TextCase textCases[] = {
    { "left_top", "Hallo Welt", gdi::TextAlign::LeftTop, gdi::R2_COPYPEN },
    { "centre_top", "Hallo Welt", gdi::TextAlign::CenterTop, gdi::R2_COPYPEN },
    { "umlauts", "Größe", gdi::TextAlign::LeftTop, gdi::R2_COPYPEN },
    { "under_an_inverting_pen", "Text", gdi::TextAlign::CenterTop, gdi::R2_NOT },
};

INSTANTIATE_TEST_SUITE_P(Texts, TextOut, testing::ValuesIn(textCases), RowName());

TEST(Text, CentreTopPutsThePointAtTheMiddleOfTheTopEdge)
{
    const QString text = "Mitte";
    Bitmap left = gditest::filledBitmap(160, 40, white);
    Bitmap centred = left;
    Canvas leftCanvas(left);
    Canvas centredCanvas(centred);
    leftCanvas.setFont(testFont());
    centredCanvas.setFont(testFont());
    centredCanvas.setTextAlign(gdi::TextAlign::CenterTop);
    const int width = centredCanvas.textExtent(text).width;
    // With a width of 0 both texts would start at x = 80 and the comparison would prove nothing.
    ASSERT_GT(width, 0);
    centredCanvas.TextOut(80, 5, text);
    // Uses the same whole-pixel halving as the centred text. An odd width rounded differently
    // would shift one picture by a pixel.
    leftCanvas.TextOut(80 - width / 2, 5, text);
    EXPECT_EQ(centred, left);
}

// White text over black under R2_MASKPEN with a black pen: masking could
// only keep black, so white pixels prove the text is drawn opaque.
TEST(Text, IsOpaqueWhateverTheRasterOperationAndBrush)
{
    Bitmap bitmap = gditest::filledBitmap(160, 40, 0);
    Canvas canvas(bitmap);
    canvas.setFont(testFont());
    canvas.setFontColor(white);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    canvas.setPen(0, 13);
    canvas.setBrush(gdi::BrushStyle::Solid, 0x0000FF);
    canvas.TextOut(4, 4, "IIII");
    // The limit is kept loose because the number of fully white pixels depends on the font and its
    // smoothing.
    EXPECT_GT(gditest::countPixels(bitmap, white), 20);
    // No red means that the solid brush did not fill the cell behind the letters.
    EXPECT_EQ(gditest::countPixels(bitmap, 0x0000FF), 0);
}

TEST(Text, FullyCoveredPixelsHaveTheFontColour)
{
    Bitmap bitmap = gditest::filledBitmap(160, 40, white);
    Canvas canvas(bitmap);
    canvas.setFont(testFont());
    canvas.setFontColor(0x0000FF);
    canvas.TextOut(4, 4, "IIII");
    // Smoothed edges are blends of red and white and are not counted. Only pixels wholly inside
    // the strokes have the exact font colour.
    EXPECT_GT(gditest::countPixels(bitmap, 0x0000FF), 20);
}

TEST(Text, ExtentIsTheFontsAdvanceAndHeight)
{
    Bitmap bitmap(10, 10);
    Canvas canvas(bitmap);
    canvas.setFont(testFont());
    // Built for the bitmap's own image, so the metrics use the same resolution as the canvas that
    // draws on it.
    const QFontMetrics metrics(testFont(), &bitmap.image());
    const gdi::TextSize size = canvas.textExtent("Hallo");
    EXPECT_EQ(size.width, metrics.horizontalAdvance("Hallo"));
    EXPECT_EQ(size.height, metrics.height());
    EXPECT_GT(canvas.textExtent("Hallo Welt").width, size.width);
    EXPECT_EQ(canvas.textExtent("").width, 0);
    // Empty text still has the full line height, although its width is 0.
    EXPECT_EQ(canvas.textExtent("").height, metrics.height());
}

TEST(Text, EmptyTextDrawsNothing)
{
    Bitmap bitmap = gditest::filledBitmap(20, 20, white);
    const Bitmap before = bitmap;
    Canvas canvas(bitmap);
    canvas.TextOut(2, 2, "");
    EXPECT_EQ(bitmap, before);
    // Besides leaving the pixels alone, empty text must not report a changed area.
    EXPECT_TRUE(canvas.takeChangedRect().isEmpty());
}

TEST(Text, TextPartlyOutsideIsClipped)
{
    Bitmap bitmap = gditest::filledBitmap(30, 12, white);
    Canvas canvas(bitmap);
    canvas.setFont(testFont());
    // The text starts to the left of and above the bitmap, so its first part has no pixels to go
    // to.
    canvas.TextOut(-10, -6, "Hallo Welt");
    const Rect changed = canvas.takeChangedRect();
    // The reported area must lie within the bitmap, not cover the whole text cell.
    EXPECT_EQ(changed.intersected(bitmap.bounds()), changed);
    // An empty area would also pass the check above, so this proves that the visible part was
    // drawn. No font colour is set, so the initial one must differ from white.
    EXPECT_LT(gditest::countPixels(bitmap, white), 30 * 12);
}

} // namespace
