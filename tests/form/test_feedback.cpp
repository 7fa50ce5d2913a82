/*
 * Checks the pointer feedback that ScreenForm inverts straight into its picture, and the pen and
 * brush set-up for real drawing. The feedback tests start a pass with startWithWidth, copy the
 * picture, put the pointer position into AktX and AktY, call a routine and compare the live
 * picture with the copy. Inverting twice restores a pixel, so a second call at the same point
 * takes the feedback away, and tests use this to get a clean picture before the next shape. Tests
 * that go through several widths rebuild the forms for each one.
 */
#include "FormFixture.h"
#include "drawing/DrawingTables.h"

#include <QLineEdit>

#include <functional>

namespace {

// A drawing pass on a known picture with the given stroke width.
class Feedback : public FormFixture {
protected:
    // StartFertigBtnClick both starts and ends a pass, so this must be called only once on a set
    // of forms; a second call would end the pass.
    void startWithWidth(int strichdicke)
    {
        showPalette();
        ToolForm->drawing.Strichdicke = strichdicke;
        ToolForm->StartFertigBtnClick();
    }

    // Gives the live bitmap, not a snapshot. Tests keep their own copy in clean before they draw.
    gdi::Bitmap& picture()
    {
        return ScreenForm->Zeichenbitmap;
    }

    // The bounding box of the pixels that differ between two pictures.
    static gdi::Rect changedBox(const gdi::Bitmap& before, const gdi::Bitmap& after)
    {
        gdi::Rect box {};
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y))
                    box = box.united({ x, y, x + 1, y + 1 });
            }
        }
        return box;
    }

    // True when the pixel is the exact complement of its old colour, which also means it was
    // inverted an odd number of times. The mask drops the top byte, which holds no colour.
    bool inverted(const gdi::Bitmap& before, int x, int y)
    {
        return picture().pixel(x, y) == (~before.pixel(x, y) & 0xFFFFFF);
    }
};

struct RoutineCase {
    const char* name;
    // Reads the stroke width when called, not when the table is built, so one table serves all the
    // widths.
    std::function<void(TScreenForm&)> draw;
};

const RoutineCase routines[] = {
    { "penCircle",
        [](TScreenForm& f) { f.StiftKreisZeichnen(penCircleRadius(ToolForm->drawing.Strichdicke)); } },
    { "eraserBox",
        [](TScreenForm& f) {
            const EraserHalfSize h = eraserHalfSize(ToolForm->drawing.Strichdicke);
            f.RadierRahmenZeichnen(h.hx, h.hy);
        } },
    { "textCursor", [](TScreenForm& f) { f.TextCursorZeichnen(); } },
    { "crosshair", [](TScreenForm& f) { f.FadenkreuzZeichnen(); } },
    { "checkMarkOutline", [](TScreenForm& f) { f.HaekchenUmrissZeichnen(); } },
    { "crossOutline", [](TScreenForm& f) { f.KreuzUmrissZeichnen(); } },
};

TEST_F(Feedback, EveryRoutineDrawnTwiceRestoresEveryPixelAndDoesNothingWithoutAPoint)
{
    // The middle, two opposite corners, a point near the bottom left and one to the right of the
    // 320 by 200 picture, so that shapes are clipped at different edges.
    const struct {
        int x, y;
    } points[] = { { 160, 100 }, { 0, 0 }, { 319, 199 }, { 2, 197 }, { 400, 50 } };
    for (int width : { 3, 7, 13, 21 }) {
        FormenFreigeben();
        FormenErzeugen();
        startWithWidth(width);
        const gdi::Bitmap clean = picture();
        for (const RoutineCase& routine : routines) {
            for (const auto& p : points) {
                ScreenForm->AktX = p.x;
                ScreenForm->AktY = p.y;
                routine.draw(*ScreenForm);
                // Only at these two points must every routine leave a trace. At (0, 0), for
                // instance, the text cursor's bar lies wholly above the picture.
                const bool inside = (p.x == 160 && p.y == 100) || (p.x == 319 && p.y == 199);
                if (inside) {
                    EXPECT_NE(picture(), clean) << routine.name << " drew nothing at " << p.x << "," << p.y;
                }
                routine.draw(*ScreenForm);
                EXPECT_EQ(picture(), clean)
                    << routine.name << " width " << width << " at " << p.x << "," << p.y;
            }
            // A -1 in either coordinate means that there is no point. With (-1, 50) the
            // crosshair's horizontal line could still be drawn, and must not be.
            for (const auto& unset : { std::pair { -1, 50 }, std::pair { 50, -1 }, std::pair { -1, -1 } }) {
                ScreenForm->AktX = unset.first;
                ScreenForm->AktY = unset.second;
                routine.draw(*ScreenForm);
                EXPECT_EQ(picture(), clean) << routine.name << " drew at an unset point";
            }
        }
    }
}

TEST_F(Feedback, ThePenCircleAndTheEraserBoxHaveTheSizesOfTheWidth)
{
    const struct {
        int width;
        int circle;
        int boxWidth;
        int boxHeight;
    } cases[] = { { 3, 3, 29, 21 }, { 7, 7, 65, 49 }, { 13, 13, 121, 91 }, { 21, 21, 195, 147 } };
    for (const auto& c : cases) {
        FormenFreigeben();
        FormenErzeugen();
        startWithWidth(c.width);
        const gdi::Bitmap clean = picture();
        ScreenForm->AktX = 160;
        ScreenForm->AktY = 100;

        ScreenForm->StiftKreisZeichnen(penCircleRadius(c.width));
        // The circle spans r pixels to each side of the pointer's own: width 13 gives r = 6 and
        // columns 154 to 166, 13 in all.
        const int r = c.circle / 2;
        EXPECT_EQ(changedBox(clean, picture()), (gdi::Rect { 160 - r, 100 - r, 161 + r, 101 + r }))
            << "width " << c.width;
        // Takes the circle away again, so that the box below is measured against a clean picture.
        ScreenForm->StiftKreisZeichnen(penCircleRadius(c.width));

        const EraserHalfSize h = eraserHalfSize(c.width);
        ScreenForm->RadierRahmenZeichnen(h.hx, h.hy);
        const gdi::Rect box = changedBox(clean, picture());
        EXPECT_EQ(box.width(), c.boxWidth) << "width " << c.width;
        EXPECT_EQ(box.height(), c.boxHeight) << "width " << c.width;
        // Right is exclusive, so Right - 1 is the last column. For width 3 the box is 29 wide and
        // spans 146 to 174, and 146 + 174 = 320.
        EXPECT_EQ(box.Left + box.Right - 1, 2 * 160) << "the box is centred on the pointer";
        EXPECT_TRUE(inverted(clean, box.Left, box.Top));
        EXPECT_EQ(picture().pixel(160, 100), clean.pixel(160, 100)) << "the box is an outline";
    }
}

TEST_F(Feedback, TheTextCursorIsATwoPixelBarEndingAtThePointerAndHidesWhileTyping)
{
    startWithWidth(13);
    const gdi::Bitmap clean = picture();
    const int h = ScreenForm->Edit1->height();
    ScreenForm->AktX = 100;
    ScreenForm->AktY = 150;

    ScreenForm->TextCursorZeichnen();
    // The bar covers columns 100 and 101 and ends in row 149, just above the pointer's row; its
    // height is that of the input field.
    EXPECT_EQ(changedBox(clean, picture()), (gdi::Rect { 100, 150 - h, 102, 150 }));
    ScreenForm->TextCursorZeichnen();

    // A visible input field suppresses the cursor, so this call must leave the picture restored by
    // the previous one untouched.
    ScreenForm->Edit1->show();
    ScreenForm->TextCursorZeichnen();
    EXPECT_EQ(picture(), clean);
}

TEST_F(Feedback, TheCrosshairSpansTheSurfaceAndCrossesItselfOnThePointer)
{
    startWithWidth(13);
    const gdi::Bitmap clean = picture();
    ScreenForm->AktX = 40;
    ScreenForm->AktY = 30;

    ScreenForm->FadenkreuzZeichnen();

    // The samples take both ends of the line and the pixels right beside the crossing, where a gap
    // would show.
    for (int x : { 0, 39, 41, 319 })
        EXPECT_TRUE(inverted(clean, x, 30)) << x;
    for (int y : { 0, 29, 31, 199 })
        EXPECT_TRUE(inverted(clean, 40, y)) << y;
    EXPECT_EQ(picture().pixel(40, 30), clean.pixel(40, 30)) << "inverted by both lines";
    EXPECT_EQ(picture().pixel(41, 31), clean.pixel(41, 31));
}

TEST_F(Feedback, StampOutlinesFollowTheirUnits)
{
    startWithWidth(13);
    const gdi::Bitmap clean = picture();
    const int b = checkMarkUnit(13);
    const int c = crossHalfSize(13);
    ScreenForm->AktX = 160;
    ScreenForm->AktY = 100;

    ScreenForm->HaekchenUmrissZeichnen();
    EXPECT_TRUE(inverted(clean, 160 - 5 * b, 100));
    // The joint must be inverted exactly once; if both strokes drew it, it would look untouched.
    EXPECT_TRUE(inverted(clean, 160 - 3 * b, 100 + 3 * b)) << "the joint";
    EXPECT_EQ(picture().pixel(160 + 2 * b, 100 - 4 * b), clean.pixel(160 + 2 * b, 100 - 4 * b))
        << "the end point is left out";
    ScreenForm->HaekchenUmrissZeichnen();

    ScreenForm->KreuzUmrissZeichnen();
    // All four ends of the cross are drawn, unlike the end of the check mark, so the box is 2 * c
    // + 1 pixels wide and high.
    EXPECT_EQ(changedBox(clean, picture()), (gdi::Rect { 160 - c, 100 - c, 161 + c, 101 + c }));
    for (const auto& corner :
        { std::pair { -c, -c }, std::pair { c, c }, std::pair { -c, c }, std::pair { c, -c } })
        EXPECT_TRUE(inverted(clean, 160 + corner.first, 100 + corner.second));
}

TEST_F(Feedback, PenSetUpMasksTransparentColoursAndFillsFilledShapes)
{
    startWithWidth(13);
    auto& canvas = ScreenForm->pictureCanvas;
    gdi::Bitmap white(40, 30);
    white.fill(0xFFFFFF);
    ScreenForm->setPicture(white);
    // Set after setPicture, which would otherwise replace it, and right under the centre of the
    // dot to come.
    canvas.setPixel(20, 15, 0x000000);
    ToolForm->drawing.Farbe = 0x00FFFF;
    // R2_MASKPEN combines pen and picture with a bitwise AND: white under yellow becomes 0x00FFFF,
    // black stays 0.
    ToolForm->drawing.StiftModus = gdi::R2_MASKPEN;
    ToolForm->drawing.Strichdicke = 13;

    ScreenForm->StiftEinstellen();
    // A line to its own start leaves a single dot as wide as the pen.
    canvas.MoveTo(20, 15);
    canvas.LineTo(20, 15);
    int yellow = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            yellow += picture().pixel(x, y) == 0x00FFFF;
    EXPECT_EQ(yellow, 128) << "a 129-pixel dot, one pixel of it over black";
    EXPECT_EQ(picture().pixel(20, 15), 0x000000u) << "black stays black under a transparent colour";
    EXPECT_EQ(canvas.brushStyle(), gdi::BrushStyle::Hollow);

    ScreenForm->setPicture(white);
    ToolForm->drawing.StiftModus = gdi::R2_COPYPEN;
    ToolForm->drawing.Farbe = 0xFF0000;
    ScreenForm->FuellungEinstellen();
    // Right and bottom are exclusive, so columns 5 to 14 and rows 5 to 9 are filled. The stroke
    // width is still 13 here; a border that wide would spill over the box checked below.
    canvas.Rectangle(5, 5, 15, 10);
    EXPECT_EQ(changedBox(white, picture()), (gdi::Rect { 5, 5, 15, 10 }));
    EXPECT_EQ(picture().pixel(10, 7), 0xFF0000u) << "filled inside";
    EXPECT_EQ(picture().pixel(5, 5), 0xFF0000u) << "one-pixel border in the fill colour";
}

} // namespace
