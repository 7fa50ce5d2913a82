/*
 * Drives the drawing surface through its mouse and key handlers and checks the resulting bitmap
 * pixel by pixel. The palette form holds the tool, colour, width, undo picture and original
 * picture, while the surface form holds the shown bitmap and the gesture's coordinates. A typical
 * test selects a tool, sends press, move and release, removes the pointer feedback and then
 * compares the shown picture with the original or with a copy saved earlier. The order matters,
 * because feedback is painted into the same bitmap as the committed drawing. Colours are written
 * with red in the lowest byte, so 0x00FFFF is yellow.
 */
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "surface/PictureView.h"
#include "surface/Stamps.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// A drawing pass over a known picture, driven through the surface's handlers.
class DrawingTools : public FormFixture {
protected:
    // The base set-up has to run first, since the palette form is used right after it. The start
    // button's handler then puts the surface into drawing mode, so the tests can send gestures at
    // once.
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    // Returns a reference to the live bitmap, which the next handler call may change. Tests that
    // need a fixed state copy it into a gdi::Bitmap by value.
    gdi::Bitmap& picture()
    {
        return ScreenForm->Zeichenbitmap;
    }

    // The shift state carries ssLeft as well as the button argument, as in a real press; extra
    // adds further flags.
    void press(int x, int y, TShiftState extra = 0)
    {
        ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft | extra, x, y);
    }
    void dragTo(int x, int y, TShiftState extra = 0)
    {
        ScreenForm->Img1MouseMove(ssLeft | extra, x, y);
    }
    // The shift state is 0 here because the button is already up when a release is reported.
    void release(int x, int y)
    {
        ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, x, y);
    }
    // The last move and the release share one point, so the shape ends exactly at (x2, y2).
    void gesture(int x1, int y1, int x2, int y2)
    {
        press(x1, y1);
        dragTo(x2, y2);
        release(x2, y2);
    }

    // The picture as the committed drawing alone would leave it: the same
    // steps with the feedback switched off.
    void hideFeedback()
    {
        // Besides removing the pointer's feedback, this call commits a text field that is still
        // open, so a text test that expects nothing to be drawn must close the field first.
        ToolForm->ZeigerAusblenden();
    }

    // Counts differing pixels over the size of a, so b must be at least as large. Each comparison
    // adds 0 or 1.
    static int countDifferences(const gdi::Bitmap& a, const gdi::Bitmap& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    // Sets the original and the shown picture together. With only one of them replaced, a
    // comparison with OrigBmp would differ before anything was drawn, and the eraser would bring
    // back other pixels.
    void useWhitePicture()
    {
        gdi::Bitmap white(320, 200);
        white.fill(0xFFFFFF);
        ToolForm->drawing.OrigBmp = white;
        ScreenForm->setPicture(white);
    }
};

TEST_F(DrawingTools, PressAndReleaseOnOnePointCommitTheShapeOfThatPoint)
{
    const struct {
        const char* name;
        int tool;
    } cases[] = { { "line", Tool::Line }, { "rectangle", Tool::Rectangle } };
    for (const auto& c : cases) {
        useWhitePicture();
        ToolForm->selectTool(c.tool);
        ToolForm->selectColour(16);
        press(100, 100);
        release(100, 100);
        // A value of -1 means that no gesture is in progress, so the release must reset both the
        // current and the starting point.
        EXPECT_EQ(ScreenForm->AktX, -1) << c.name;
        EXPECT_EQ(ScreenForm->StartX, -1) << c.name;
        // The window of 40 by 40 pixels leaves ample room around the dot at (100, 100), so a
        // larger shape would raise the count and fail.
        int black = 0;
        for (int y = 80; y < 120; ++y)
            for (int x = 80; x < 120; ++x)
                black += picture().pixel(x, y) == 0;
        // A 13-pixel round pen on a one-pixel shape paints its dot.
        EXPECT_EQ(black, 129) << c.name;
    }
}

TEST_F(DrawingTools, TheRightButtonDuringADragCommitsTheShapeAtThatPoint)
{
    useWhitePicture();
    ToolForm->selectTool(Tool::Line);
    ToolForm->selectColour(16);
    ToolForm->selectWidth(1);
    press(20, 50);
    dragTo(60, 50);
    // The left button is still down, hence both flags. The line must end at x = 80 rather than at
    // the last move's x = 60, which is why pixel 78 is tested for black and 85 for white.
    ScreenForm->Img1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, 80, 50);
    EXPECT_EQ(ScreenForm->StartX, -1);
    hideFeedback();
    EXPECT_EQ(picture().pixel(78, 50), 0u) << "the line reaches the right button's point";
    EXPECT_EQ(picture().pixel(85, 50), 0xFFFFFFu);
}

TEST_F(DrawingTools, AStampDraggedWithTheButtonHeldIsStampedOnceAtThePress)
{
    for (int tool : { Tool::CheckMark, Tool::Cross }) {
        useWhitePicture();
        ToolForm->selectTool(tool);
        press(100, 100);
        release(100, 100);
        hideFeedback();
        // A copy by value, because the second half of the loop redraws the live bitmap and
        // compares it with this one.
        const gdi::Bitmap once = picture();
        EXPECT_GT(countDifferences(once, ToolForm->drawing.OrigBmp), 100) << "a stamp was drawn";

        useWhitePicture();
        press(100, 100);
        // Moves through x = 110, 130 and so on up to 230, away from the press. A stamp set at a
        // move or at the release would make the picture differ from the single stamp.
        for (int x = 110; x < 250; x += 20)
            dragTo(x, 120);
        release(240, 120);
        hideFeedback();
        EXPECT_EQ(picture(), once) << "tool " << tool;
    }
}

TEST_F(DrawingTools, ShiftSnapsALineAtOnceAndItsReleaseRestoresTheTruePoint)
{
    useWhitePicture();
    ToolForm->selectTool(Tool::Line);
    press(100, 100);
    // A key event carries no position, so the real cursor is put at the same point as the
    // simulated move before Shift is pressed.
    QCursor::setPos(ScreenForm->Img1->mapToGlobal(QPoint(200, 160)));
    dragTo(200, 160); // 31 degrees
    const gdi::Bitmap unsnapped = picture();

    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    ScreenForm->FormKeyDown(shiftDown);
    // The offset (100, 60) is nearer to 45 than to 0 degrees. Its projection on the diagonal is
    // (100 + 60) / 2 = 80 in both directions, which gives (180, 180).
    EXPECT_EQ(ScreenForm->AktX, 180);
    EXPECT_EQ(ScreenForm->AktY, 180);
    // The rubber band inverts what lies under it. The unsnapped line passes x = 150 at y = 130, so
    // the point (150, 150) belongs to the diagonal, and its colour there must be the complement of
    // the earlier one.
    EXPECT_EQ(picture().pixel(150, 150), (~unsnapped.pixel(150, 150)) & 0xFFFFFF)
        << "the rubber band runs on the diagonal";

    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    ScreenForm->FormKeyUp(shiftUp);
    EXPECT_EQ(ScreenForm->AktX, 200);
    EXPECT_EQ(ScreenForm->AktY, 160);
    // Equality of the whole picture shows that the snapped band was removed without a trace before
    // the free line was drawn again.
    EXPECT_EQ(picture(), unsnapped);
}

TEST_F(DrawingTools, AfterACommittedShapeTheNextMoveDrawsOnlyThePointerCircle)
{
    ToolForm->selectTool(Tool::Rectangle);
    gesture(20, 20, 80, 60);
    hideFeedback();
    const gdi::Bitmap committed = picture();
    // A move with no button held. If the finished gesture had left its starting point behind, a
    // rectangle would now appear outside the circle's bounding square.
    ScreenForm->Img1MouseMove(0, 150, 100);
    const int r = penCircleRadius(ToolForm->drawing.Strichdicke);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (picture().pixel(x, y) != committed.pixel(x, y)) {
                ASSERT_TRUE(std::abs(x - 150) <= r && std::abs(y - 100) <= r) << x << "," << y;
            }
}

TEST_F(DrawingTools, TheEraserBringsBackTheCapturedBoxAndStopsAtThePictureEdge)
{
    ToolForm->selectColour(16);
    ToolForm->selectWidth(4);
    // Strokes every 10 rows with the 21-pixel pen overlap, so the whole picture is covered and any
    // erased pixel shows up.
    for (int y = 0; y < 200; y += 10)
        gesture(0, y, 319, y);
    hideFeedback();
    ToolForm->selectTool(Tool::Eraser);
    // The argument 21 is the pen width that selectWidth(4) has set; the box size depends on it, so
    // both must change together.
    const EraserHalfSize h = eraserHalfSize(21);

    press(160, 100);
    release(160, 100);
    // This point lies 5 pixels from the left edge and 4 from the last row, so a box reaching
    // further than that has to be cut off at the picture's edge.
    press(5, 195);
    release(5, 195);
    hideFeedback();

    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Each box includes its centre and both limits, so it is 2 * hx + 1 pixels wide and 2
            // * hy + 1 high.
            const bool inBox = (std::abs(x - 160) <= h.hx && std::abs(y - 100) <= h.hy)
                || (std::abs(x - 5) <= h.hx && std::abs(y - 195) <= h.hy);
            if (inBox) {
                ASSERT_EQ(picture().pixel(x, y), ToolForm->drawing.OrigBmp.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Four pixels below the first box the stroke must still be there; otherwise a tool that erased
    // everything would pass the loop above.
    EXPECT_NE(picture().pixel(160, 100 + h.hy + 4), ToolForm->drawing.OrigBmp.pixel(160, 100 + h.hy + 4))
        << "outside the box the strokes stay";
}

// The fill combines its colour with the picture by a bitwise AND. White 0xFFFFFF & 0x00FFFF gives
// yellow, and black 0 & 0x00FFFF stays 0.
TEST_F(DrawingTools, ATransparentFillKeepsDarkTextAndColoursTheWhite)
{
    gdi::Bitmap text(320, 200);
    text.fill(0xFFFFFF);
    gdi::Canvas canvas(text);
    canvas.setPen(0, 1);
    canvas.setRasterOp(gdi::R2_COPYPEN);
    canvas.setBrush(gdi::BrushStyle::Solid, 0);
    canvas.Rectangle(40, 40, 60, 50);
    // Both pictures get the prepared text block, as in useWhitePicture.
    ToolForm->drawing.OrigBmp = text;
    ScreenForm->setPicture(text);
    ToolForm->selectTool(Tool::FilledRectangle);
    ToolForm->selectColour(2);

    gesture(30, 30, 90, 70);
    hideFeedback();

    EXPECT_EQ(picture().pixel(50, 45), 0x000000u) << "the black text stays black";
    EXPECT_EQ(picture().pixel(70, 60), 0x00FFFFu) << "white turns yellow";
    EXPECT_EQ(picture().pixel(30, 30), 0x00FFFFu) << "the one-pixel border in the fill colour";
    EXPECT_EQ(picture().pixel(91, 71), 0xFFFFFFu);
}

// One row of the shadow table: the width code decides the font size, and shadow tells whether
// black pixels are expected beside the coloured ones.
struct TextCase {
    const char* name;
    int widthCode;
    int colourCode;
    bool shadow;
};

class TextShadow : public DrawingTools, public ::testing::WithParamInterface<TextCase> { };

TEST_P(TextShadow, LargeTextsGetABlackShadowUnlessTheyAreBlack)
{
    const TextCase& c = GetParam();
    useWhitePicture();
    ToolForm->selectWidth(c.widthCode);
    ToolForm->selectColour(c.colourCode);
    ToolForm->selectTool(Tool::Text);
    press(20, 120);
    release(20, 120);
    ASSERT_TRUE(ScreenForm->Edit1->isVisible());
    ScreenForm->Edit1->setText(QStringLiteral("Hallo"));
    // Return commits the text, hides the field and empties it, so the next text starts from
    // nothing.
    QTest::keyClick(ScreenForm->Edit1, Qt::Key_Return);
    EXPECT_FALSE(ScreenForm->Edit1->isVisible());
    EXPECT_TRUE(ScreenForm->Edit1->text().isEmpty());

    int black = 0;
    int coloured = 0;
    // The lookup result is dereferenced unchecked, so each colour code in the table must exist.
    const gdi::Color colour = Farbtabelle[std::size_t(findColourCode(c.colourCode)->colourIndex)];
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            black += picture().pixel(x, y) == 0x000000;
            coloured += picture().pixel(x, y) == colour;
        }
    EXPECT_GT(coloured, 20) << "the text is drawn opaque in its pure colour";
    // With black text the glyphs and a shadow have the same colour, so counting black pixels says
    // nothing about a shadow.
    if (colour != 0) {
        EXPECT_EQ(black > 0, c.shadow);
    }
}

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TextShadow,
    ::testing::Values(TextCase { "width3_9pt_noShadow", 1, 11, false },
        TextCase { "width7_16pt_noShadow", 2, 11, false }, TextCase { "width13_24pt_shadow", 3, 11, true },
        TextCase { "width21_39pt_shadow", 4, 13, true },
        TextCase { "transparentRedIsDrawnOpaque", 3, 1, true },
        TextCase { "blackTextHasNoShadow", 4, 16, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingTools, TheTextFieldGrowsWithItsTextAndEscapeDropsIt)
{
    useWhitePicture();
    ToolForm->selectTool(Tool::Text);
    press(50, 100);
    release(50, 100);
    const QFontMetrics metrics(ScreenForm->Edit1->font());
    // The empty field is as wide as "xx", and that reserve stays behind any text: "Text" gives the
    // width of "Textxx".
    EXPECT_EQ(ScreenForm->Edit1->width(), metrics.horizontalAdvance(QStringLiteral("xx")));
    EXPECT_EQ(ScreenForm->Edit1->y() + ScreenForm->Edit1->height(), 100)
        << "its lower left corner is the press";
    QTest::keyClicks(ScreenForm->Edit1, QStringLiteral("Text"));
    EXPECT_EQ(ScreenForm->Edit1->width(), metrics.horizontalAdvance(QStringLiteral("Textxx")));

    QTest::keyClick(ScreenForm->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(ScreenForm->Edit1->isVisible());
    hideFeedback();
    EXPECT_EQ(picture(), ToolForm->drawing.OrigBmp) << "nothing was drawn";

    press(50, 100);
    // Return is sent to a field with no text, the other way besides Escape to leave it without a
    // drawing.
    QTest::keyClick(ScreenForm->Edit1, Qt::Key_Return);
    hideFeedback();
    EXPECT_EQ(picture(), ToolForm->drawing.OrigBmp) << "an empty field draws nothing";
}

TEST_F(DrawingTools, LeavingForThePaletteCommitsTheTextAndAColourCommandRecoloursIt)
{
    useWhitePicture();
    ToolForm->selectWidth(2);
    ToolForm->selectTool(Tool::Text);
    press(50, 100);
    ScreenForm->Edit1->setText(QStringLiteral("Gelb"));
    // Alt+2 goes to the field itself. It must act as a colour command and recolour the waiting
    // text without closing the field or typing a digit.
    QTest::keyClick(ScreenForm->Edit1, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(ScreenForm->Edit1->palette().color(QPalette::Text), QColor(255, 255, 0));
    EXPECT_TRUE(ScreenForm->Edit1->isVisible());

    ToolForm->ZeigerAusblenden();
    EXPECT_FALSE(ScreenForm->Edit1->isVisible());
    int yellow = 0;
    // The field's lower left corner is the press at (50, 100), so the text is looked for above row
    // 100 and right of column 50.
    for (int y = 60; y < 100; ++y)
        for (int x = 50; x < 150; ++x)
            yellow += picture().pixel(x, y) == 0x00FFFF;
    EXPECT_GT(yellow, 10);
}

TEST_F(DrawingTools, AMenuOpenedFromTheKeyboardDuringADragLeavesNoButtonHeld)
{
    ToolForm->selectTool(Tool::Line);
    press(20, 20);
    dragTo(60, 20);
    // The menu key while the button is held: the release goes to the menu.
    ToolForm->PopupMenu1Popup();
    // No release will reach the surface, so opening the menu has to clear the held state itself.
    EXPECT_FALSE(ScreenForm->LinksGedrueckt);

    // A command from the menu draws the feedback at the pointer; Shift there
    // and a move without a button must not draw a line.
    QCursor::setPos(ScreenForm->mapToGlobal(QPoint(80, 40)));
    // Choosing a width draws the feedback at the cursor, which was placed on the surface just
    // before; Shift and the move then run with no gesture open.
    ToolForm->selectWidth(2);
    ScreenForm->FormKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
    ScreenForm->FormKeyUp(QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
    ScreenForm->Img1MouseMove(0, 120, 60);
    hideFeedback();
    EXPECT_EQ(picture(), ToolForm->drawing.OrigBmp) << "no line was started by the menu";
}

TEST_F(DrawingTools, TheTextPressSnapshotHasNoCursorBar)
{
    ToolForm->selectTool(Tool::Text);
    ScreenForm->Img1MouseMove(0, 80, 80);
    EXPECT_NE(picture(), ToolForm->drawing.OrigBmp) << "the bar is shown";
    // The press must remove the bar before it saves the undo picture, or undo would bring the bar
    // back into the drawing.
    press(80, 80);
    EXPECT_EQ(ToolForm->drawing.undo.UndoBmp, ToolForm->drawing.OrigBmp);
}

TEST_F(DrawingTools, UndoTakesBackTheLastGestureOnlyAndCanBeRepeated)
{
    ToolForm->selectColour(16);
    const gdi::Bitmap clean = picture();
    gesture(10, 10, 100, 10);
    hideFeedback();
    const gdi::Bitmap first = picture();
    gesture(10, 50, 100, 50);
    // A move after the second stroke puts fresh feedback on the picture, which undo has to remove
    // together with the stroke.
    ScreenForm->Img1MouseMove(0, 200, 150);

    ToolForm->RueckgaengigBtnClick();
    EXPECT_EQ(picture(), first);
    ToolForm->RueckgaengigBtnClick();
    EXPECT_EQ(picture(), first) << "one level only, and undo does not consume it";
    // Guards the comparisons above: had the first stroke drawn nothing, undoing too much would go
    // unnoticed.
    EXPECT_NE(first, clean);
}

TEST_F(DrawingTools, UndoRightAfterStartGivesTheCleanCapture)
{
    ScreenForm->Img1MouseMove(0, 60, 60);
    ToolForm->RueckgaengigBtnClick();
    EXPECT_EQ(picture(), ToolForm->drawing.OrigBmp);
}

TEST_F(DrawingTools, ClearThenUndoReturnsToBeforeTheLastStroke)
{
    ToolForm->selectColour(16);
    gesture(10, 10, 100, 10);
    hideFeedback();
    const gdi::Bitmap first = picture();
    gesture(10, 50, 100, 50);
    hideFeedback();

    ToolForm->ClearBtnClick();
    EXPECT_EQ(picture(), ToolForm->drawing.OrigBmp);
    // The expected picture has the first stroke alone, not both: clearing does not count as an
    // undo step, so undo still goes back to the second press.
    ToolForm->RueckgaengigBtnClick();
    EXPECT_EQ(picture(), first);
}

TEST_F(DrawingTools, AWidthShortcutSelectsWidthButtonMenuItemAndTextSize)
{
    // Starts from another width, so the shortcut has to move the checked state from one button to
    // the other.
    ToolForm->selectWidth(1);
    QTest::keyClick(ScreenForm, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(ToolForm->drawing.Strichdicke, 13);
    EXPECT_TRUE(ToolForm->ToolBar1->Button(QStringLiteral("Dicke3Btn"))->isChecked());
    EXPECT_FALSE(ToolForm->ToolBar1->Button(QStringLiteral("Dicke1Btn"))->isChecked());
    EXPECT_TRUE(ToolForm->PopupMenu1->Item(QStringLiteral("Dicke3"))->isChecked());
    EXPECT_EQ(ScreenForm->Edit1->font().pointSize(), 24);
}

TEST_F(DrawingTools, OpaqueBlackCoversAndAFollowingTransparentColourMasksAgain)
{
    useWhitePicture();
    // Shift adds 10 to the digit, so Shift+Alt+6 is colour code 16 and Alt+2 is code 2.
    QTest::keyClick(ScreenForm, Qt::Key_6, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(settings().FarbMode, 16);
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_COPYPEN);
    QTest::keyClick(ScreenForm, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(settings().FarbMode, 2);
    // The opaque colour has switched the raster operation to plain copying; a transparent one must
    // switch it back to masking, or it would cover the picture.
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_MASKPEN);
    EXPECT_TRUE(ToolForm->PopupMenu1->Item(QStringLiteral("MarkCol2"))->isChecked());
}

TEST_F(DrawingTools, OnlyTheMagnifierAndTheZoomViewShowTheImageView)
{
    ToolForm->LupeBtnClick();
    EXPECT_TRUE(ScreenForm->Img2->isVisible());
    ToolForm->selectTool(Tool::Pen);
    EXPECT_FALSE(ScreenForm->Img2->isVisible());
}

} // namespace
